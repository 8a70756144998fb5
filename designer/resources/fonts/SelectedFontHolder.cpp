#include "designer/resources/fonts/SelectedFontHolder.h"

#include "designer/elements/FormElement.h"

KWVD_IMPLEMENT_SERIAL(CSelectedFontHolder, CObject, VERSIONABLE_SCHEMA | 0)

BOOL CSelectedFontHolder::HasUser(const CFormElement* element) const
{
    return m_userAt.Contains(element) ? TRUE : FALSE;
}

void CSelectedFontHolder::AddUser(CFormElement* element)
{
    if (element != nullptr && m_userAt.Insert(element, m_users.size()))
        m_users.push_back(element);
}

void CSelectedFontHolder::RemoveUser(const CFormElement* element)
{
    const size_t* at = m_userAt.Find(element);
    if (at == nullptr)
        return;
    const size_t index = *at;
    m_userAt.Erase(element);
    if (index + 1 != m_users.size()) {
        CFormElement* last = m_users.back();
        m_users[index] = last;
        m_userAt.Set(last, index);
    }
    m_users.pop_back();
}

void CSelectedFontHolder::RevalidateUsers()
{
    // The walk runs over a copy: the last user to leave deletes this holder.
    const std::vector<CFormElement*> users = m_users;
    for (CFormElement* user : users) {
        if (user != nullptr)
            user->Revalidate(0);
    }
}
