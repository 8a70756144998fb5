#pragma once
// What a paste or drop brings along for one of the document's shared lists
// (barcode definitions, image resources, page fonts): the entries the
// copied elements' document held, by the place they had there. Elements
// name their entry by place only, which means nothing in another document,
// or here once the place was emptied. An element read meanwhile gets the
// place of an equal entry here, or of the carried one taken in, the first
// time its place is asked for.

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

template <class Entry>
class CarriedEntries
{
public:
    static constexpr int kNotCarried = -2;

    void Clear() { m_items.clear(); }
    // False when the place was carried already.
    bool Add(int place, std::unique_ptr<Entry> entry) { return m_items.emplace(place, Item{std::move(entry)}).second; }

    // The format of one list: a count, then each held place from first
    // below end, with what write puts down for it.
    static void Store(CArchive& ar, int first, int end, const std::function<bool(int place)>& held,
                      const std::function<void(int place)>& write)
    {
        DWORD count = 0;
        for (int place = first; place < end; ++place)
            count += held(place) ? 1 : 0;
        ar.WriteCount(count);
        for (int place = first; place < end; ++place) {
            if (!held(place))
                continue;
            ar << static_cast<LONG>(place);
            write(place);
        }
    }

    // Reads what Store wrote, places from first below end, in place of what
    // was carried before; a place outside them, twice, or without its entry
    // is refused whole.
    void Read(CArchive& ar, int first, int end, const std::function<std::unique_ptr<Entry>()>& read)
    {
        m_items.clear();
        CarriedEntries carried;
        const DWORD count = ar.ReadCount();
        ar.EnsureAvailable(static_cast<ULONGLONG>(count) * 6);
        for (DWORD i = 0; i < count; ++i) {
            LONG place = -1;
            ar >> place;
            std::unique_ptr<Entry> entry = read();
            if (place < first || place >= end || entry == nullptr
                || !carried.Add(static_cast<int>(place), std::move(entry)))
                AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        }
        m_items = std::move(carried.m_items);
    }

    // The place here for the place named; kNotCarried when nothing was
    // carried for it. takeIn gives the place here (negative when the list
    // is full) and is asked once per place.
    int Translate(int place, const std::function<int(Entry&, int wanted)>& takeIn)
    {
        const auto found = m_items.find(place);
        if (found == m_items.end())
            return kNotCarried;
        Item& item = found->second;
        if (!item.taken) {
            item.here = takeIn(*item.entry, place);
            item.taken = true;
        }
        return item.here;
    }

private:
    struct Item
    {
        std::unique_ptr<Entry> entry;
        bool taken = false;
        int here = -1;
    };
    std::map<int, Item> m_items;
};
