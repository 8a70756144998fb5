#pragma once
// The elements that use one shared entry (a page's font, a barcode
// definition), in the order they joined. A form's elements mostly share a
// handful of entries, so one entry may have every element of a document as
// users: joining, leaving and asking cost the same at any count. A search
// of the list on each made a document of 100,000 elements on one font take
// over a second to close and to open. Not owned.

#include "platform/framework/PointerTable.h"

#include <cstddef>
#include <vector>

class CFormElement;

class OrderedUsers
{
public:
    OrderedUsers() = default;
    OrderedUsers(const OrderedUsers&) = delete;
    OrderedUsers& operator=(const OrderedUsers&) = delete;

    bool Has(const CFormElement* element) const { return m_at.Contains(element); }
    bool IsEmpty() const { return m_count == 0; }
    size_t Count() const { return m_count; }

    // Joins at the end; false for null or an element already a user.
    bool Add(CFormElement* element)
    {
        if (element == nullptr || !m_at.Insert(element, m_slots.size()))
            return false;
        m_slots.push_back(element);
        ++m_count;
        return true;
    }

    // False when the element was not a user.
    bool Remove(const CFormElement* element)
    {
        const size_t* at = m_at.Find(element);
        if (at == nullptr)
            return false;
        m_slots[*at] = nullptr;
        m_at.Erase(element);
        --m_count;
        while (m_first < m_slots.size() && m_slots[m_first] == nullptr)
            ++m_first;
        // The slots of users who left are given back once they outnumber
        // the users, so a walk never crosses more of them than users.
        if (m_slots.size() - m_first > 2 * m_count + 16)
            Compact();
        return true;
    }

    // The user that joined first of those still there; null when none.
    CFormElement* First() const { return m_first < m_slots.size() ? m_slots[m_first] : nullptr; }

    // Every user, in the order they joined.
    std::vector<CFormElement*> List() const
    {
        std::vector<CFormElement*> users;
        users.reserve(m_count);
        for (size_t i = m_first; i < m_slots.size(); ++i)
            if (m_slots[i] != nullptr)
                users.push_back(m_slots[i]);
        return users;
    }

    void Clear()
    {
        m_slots.clear();
        m_at.Release();
        m_first = 0;
        m_count = 0;
    }

private:
    void Compact()
    {
        std::vector<CFormElement*> users = List();
        for (size_t i = 0; i < users.size(); ++i)
            m_at.Set(users[i], i);
        m_slots = std::move(users);
        m_first = 0;
    }

    // Null where a user left.
    std::vector<CFormElement*> m_slots;
    // Where each user stands in m_slots.
    kwvd::PointerTable<size_t, 64> m_at;
    // No user stands before this slot.
    size_t m_first = 0;
    size_t m_count = 0;
};
