#pragma once
// Where form elements live in memory. Elements are made and freed by the
// thousand (an open, a close, an undo's rereads, a paste), so they come from
// slabs of like-sized slots rather than one heap block each: a freed slot
// goes back to its slab without reading its neighbours, and a slab whose
// slots are all free goes back to the heap at once, so an emptied document
// keeps no memory. The pool is one for the process, not one per document:
// an element may move to another document (a drag, a paste) and outlive the
// one that made it. Freed slots are poisoned for AddressSanitizer, so a use
// after free still shows.

#include <cstddef>
#include <cstdint>

namespace kwvd {

class ElementPool
{
public:
    // Slabs are this large: a heap block each, below the size the heap maps
    // on its own.
    static constexpr std::size_t kSlabBytes = 16 * 1024;
    // Larger objects come from the heap as usual.
    static constexpr std::size_t kLargestSlot = 2048;

    static void* Allocate(std::size_t bytes);
    static void Free(void* slot, std::size_t bytes) noexcept;

    // What the pool holds, for tests: slabs held and slots in use.
    struct Usage
    {
        std::size_t slabs = 0;
        std::size_t slotsInUse = 0;
    };
    static Usage CurrentUsage();

    // Holds the pool for the calling thread while it frees or makes many
    // elements: the pool's lock is taken once instead of once an element.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        bool m_took;
    };
};

} // namespace kwvd
