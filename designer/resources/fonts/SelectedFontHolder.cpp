#include "designer/resources/fonts/SelectedFontHolder.h"

#include "designer/elements/FormElement.h"

KWVD_IMPLEMENT_SERIAL(CSelectedFontHolder, CObject, VERSIONABLE_SCHEMA | 0)

BOOL CSelectedFontHolder::HasUser(const CFormElement* element) const
{
    return m_users.Has(element) ? TRUE : FALSE;
}

void CSelectedFontHolder::AddUser(CFormElement* element)
{
    m_users.Add(element);
}

void CSelectedFontHolder::RemoveUser(const CFormElement* element)
{
    m_users.Remove(element);
}

void CSelectedFontHolder::RevalidateUsers()
{
    // The walk runs over a copy: the last user to leave deletes this holder.
    const std::vector<CFormElement*> users = m_users.List();
    for (CFormElement* user : users) {
        if (user != nullptr)
            user->Revalidate(0);
    }
}
