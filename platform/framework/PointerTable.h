#pragma once
// A map from object addresses to small values for the loops that go over a
// whole document (the archive's ids, an element's place in a list): one
// block with open addressing, so adding an entry allocates nothing until
// the table grows, and nothing is freed entry by entry. A removal moves the
// entries after it back, so a search never meets a tombstone. The null
// address cannot be a key. Values are copied as they stand (iterators,
// numbers).
//
// KeyObjectBytes is the size of the smallest object whose address is a key.
// Tables of objects of 64 bytes or more keep the keys of one memory page in
// neighbouring slots, in address order: objects made one after another are
// mostly visited again in that order, and such a walk then stays within a
// few of the table's cache lines instead of missing the cache at every entry
// once the table outgrows it. Smaller objects (the archive's) would crowd
// those slots, so their addresses are spread over the whole table. Any
// address may be a key either way; the size only decides the speed.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace kwvd {

template <class Value, size_t KeyObjectBytes = 1>
class PointerTable
{
    static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_destructible_v<Value>,
                  "entries are moved as plain bytes");

public:
    PointerTable() = default;
    PointerTable(const PointerTable&) = delete;
    PointerTable& operator=(const PointerTable&) = delete;

    size_t Size() const { return m_count; }
    bool Contains(const void* key) const { return Find(key) != nullptr; }

    // Room for count entries without growing.
    void Reserve(size_t count)
    {
        if (count > m_count && SlotsFor(count) > m_capacity)
            Rehash(SlotsFor(count));
    }

    // The value kept for key; null when there is none.
    const Value* Find(const void* key) const { return const_cast<PointerTable*>(this)->Find(key); }
    Value* Find(const void* key)
    {
        if (m_count == 0 || key == nullptr)
            return nullptr;
        for (size_t i = SlotOf(key);; i = Next(i)) {
            Slot& slot = m_slots[i];
            if (slot.key == key)
                return &slot.value;
            if (slot.key == nullptr)
                return nullptr;
        }
    }

    // Adds key with value unless key is there already; true when added.
    bool Insert(const void* key, Value value) { return Put(key, value, false); }
    // Adds key with value, or gives key this value when it is there.
    void Set(const void* key, Value value) { Put(key, value, true); }

    // True when key was there.
    bool Erase(const void* key)
    {
        if (m_count == 0 || key == nullptr)
            return false;
        size_t hole = SlotOf(key);
        while (m_slots[hole].key != key) {
            if (m_slots[hole].key == nullptr)
                return false;
            hole = Next(hole);
        }
        // Each entry after the hole whose own slot does not lie between the
        // hole and where it stands moves into the hole, so every search
        // still reaches it without crossing an empty slot.
        for (size_t i = Next(hole); m_slots[i].key != nullptr; i = Next(i)) {
            const size_t home = SlotOf(m_slots[i].key);
            if (((i - home) & (m_capacity - 1)) >= ((i - hole) & (m_capacity - 1))) {
                m_slots[hole] = m_slots[i];
                hole = i;
            }
        }
        m_slots[hole].key = nullptr;
        --m_count;
        return true;
    }

    // Empties the table and frees its block, no slot written.
    void Release()
    {
        m_slots.reset();
        m_capacity = 0;
        m_count = 0;
    }

    // Empties the table and keeps its block for as many entries again.
    void Clear()
    {
        if (m_count == 0)
            return;
        for (size_t i = 0; i < m_capacity; ++i)
            m_slots[i].key = nullptr;
        m_count = 0;
    }

private:
    // No initialisers: a new block only needs its keys cleared, and a value
    // is written with its key.
    struct Slot
    {
        const void* key;
        Value value;
    };

    // At most half the slots are used, so a search ends soon.
    static size_t SlotsFor(size_t count) { return std::bit_ceil(std::max<size_t>(2 * count, 16)); }

    size_t Next(size_t slot) const { return (slot + 1) & (m_capacity - 1); }

    static constexpr std::uint64_t Mix(std::uint64_t bits)
    {
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        bits ^= bits >> 33;
        return bits;
    }

    static constexpr unsigned kPageBits = 12;
    // One slot for each half of the smallest object: at most half the
    // slots of a page's stretch are taken, however tightly the objects lie.
    static constexpr unsigned kSlotBits =
        std::min<unsigned>(std::bit_width(std::max<size_t>(KeyObjectBytes / 2, 1)) - 1, kPageBits);
    static constexpr bool kPageLocal = KeyObjectBytes >= 64;

    size_t SlotOf(const void* key) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        if constexpr (kPageLocal) {
            // Each page's stretch starts at a slot mixed from the page's
            // number, so pages far apart do not line up.
            const std::uint64_t offset = (bits & ((std::uint64_t{1} << kPageBits) - 1)) >> kSlotBits;
            return static_cast<size_t>(Mix(bits >> kPageBits) + offset) & (m_capacity - 1);
        } else {
            // Addresses of objects share their low bits: mix before masking.
            return static_cast<size_t>(Mix(bits)) & (m_capacity - 1);
        }
    }

    bool Put(const void* key, Value value, bool replace)
    {
        if (key == nullptr)
            return false;
        if (SlotsFor(m_count + 1) > m_capacity)
            Rehash(SlotsFor(m_count + 1));
        for (size_t i = SlotOf(key);; i = Next(i)) {
            Slot& slot = m_slots[i];
            if (slot.key == key) {
                if (replace)
                    slot.value = value;
                return false;
            }
            if (slot.key == nullptr) {
                slot.key = key;
                slot.value = value;
                ++m_count;
                return true;
            }
        }
    }

    void Rehash(size_t capacity)
    {
        std::unique_ptr<Slot[]> old = std::move(m_slots);
        const size_t oldCapacity = m_capacity;
        m_slots = std::make_unique_for_overwrite<Slot[]>(capacity);
        m_capacity = capacity;
        for (size_t i = 0; i < capacity; ++i)
            m_slots[i].key = nullptr;
        for (size_t i = 0; i < oldCapacity; ++i) {
            if (old[i].key == nullptr)
                continue;
            size_t at = SlotOf(old[i].key);
            while (m_slots[at].key != nullptr)
                at = Next(at);
            m_slots[at] = old[i];
        }
    }

    std::unique_ptr<Slot[]> m_slots;
    size_t m_capacity = 0;
    size_t m_count = 0;
};

} // namespace kwvd
