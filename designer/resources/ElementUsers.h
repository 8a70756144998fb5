#pragma once
// The elements that show one document image or resource. Not owned: an
// element joins when it takes the image and leaves when it is deleted or
// takes another.

#include "designer/resources/OrderedUsers.h"
#include "platform/framework/Types.h"

#include <vector>

class CFormElement;

class ElementUsers
{
public:
    // An element already in the list, or null, is not added again.
    void Add(CFormElement* element) { m_users.Add(element); }
    // FALSE when the element was not a user.
    BOOL Remove(CFormElement* element) { return m_users.Remove(element) ? TRUE : FALSE; }
    BOOL Has(const CFormElement* element) const { return m_users.Has(element) ? TRUE : FALSE; }
    BOOL IsEmpty() const { return m_users.IsEmpty() ? TRUE : FALSE; }
    void Clear() { m_users.Clear(); }
    // In the order they joined.
    std::vector<CFormElement*> List() const { return m_users.List(); }

    // Revalidate(0) of each user still in the list; a user may leave it
    // while this runs.
    void RevalidateAll();

private:
    OrderedUsers m_users;
};
