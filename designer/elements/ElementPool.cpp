#include "designer/elements/ElementPool.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace kwvd {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = ElementPool::kLargestSlot / kGrain + 2;

// A slab's header, at its start; the slots follow 64 bytes in. Each slot is
// preceded by its slab's address, which is all a free reads beside the
// slot.
struct Slab
{
    Slab* next = nullptr; // among the slabs of its size with a free slot
    Slab* prev = nullptr;
    void* freeSlots = nullptr; // freed slots, each holding the next
    char* unused = nullptr;    // slots never handed out start here
    char* end = nullptr;
    std::size_t stride = 0; // a slot with its slab's address before it
    std::size_t live = 0;
    bool withRoom = false;
};
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kPrefixBytes = sizeof(Slab*);
static_assert(sizeof(Slab) <= kHeaderBytes);
static_assert(kHeaderBytes % kGrain == 0 && kPrefixBytes < kGrain);

struct Pool
{
    std::mutex lock;
    // By size class: the slabs with a free slot, the newest first.
    std::array<Slab*, kClasses> withRoom{};
    std::size_t slabs = 0;
    std::size_t slotsInUse = 0;
};

constinit Pool g_pool;
// Set while this thread holds the pool (ElementPool::Hold).
constinit thread_local bool t_holding = false;

Slab* SlabOf(void* slot)
{
    Slab* slab;
    std::memcpy(&slab, static_cast<char*>(slot) - kPrefixBytes, sizeof slab);
    return slab;
}

std::size_t SlotBytes(const Slab* slab)
{
    return slab->stride - kPrefixBytes;
}

bool HasRoom(const Slab* slab)
{
    return slab->freeSlots != nullptr || slab->unused + slab->stride <= slab->end;
}

void List(Slab*& head, Slab* slab)
{
    slab->prev = nullptr;
    slab->next = head;
    if (head != nullptr)
        head->prev = slab;
    head = slab;
    slab->withRoom = true;
}

void Unlist(Slab*& head, Slab* slab)
{
    if (slab->prev != nullptr)
        slab->prev->next = slab->next;
    else
        head = slab->next;
    if (slab->next != nullptr)
        slab->next->prev = slab->prev;
    slab->next = slab->prev = nullptr;
    slab->withRoom = false;
}

// Slots start on the grain, their prefixes just before.
Slab* NewSlab(std::size_t stride)
{
    void* memory = std::malloc(ElementPool::kSlabBytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    auto* slab = new (memory) Slab;
    char* first = static_cast<char*>(memory) + kHeaderBytes + kGrain - kPrefixBytes;
    slab->unused = first;
    slab->end = static_cast<char*>(memory) + ElementPool::kSlabBytes;
    slab->stride = stride;
    ASAN_POISON_MEMORY_REGION(first, slab->end - first);
    ++g_pool.slabs;
    return slab;
}

void* Take(std::size_t bytes)
{
    const std::size_t index = (bytes + kPrefixBytes + kGrain - 1) / kGrain;
    Slab*& head = g_pool.withRoom[index];
    if (head == nullptr)
        List(head, NewSlab(index * kGrain));
    Slab* slab = head;
    void* slot;
    if (slab->freeSlots != nullptr) {
        slot = slab->freeSlots;
        ASAN_UNPOISON_MEMORY_REGION(slot, SlotBytes(slab));
        slab->freeSlots = *static_cast<void**>(slot);
    } else {
        char* prefix = slab->unused;
        slab->unused += slab->stride;
        ASAN_UNPOISON_MEMORY_REGION(prefix, slab->stride);
        std::memcpy(prefix, &slab, sizeof slab);
        slot = prefix + kPrefixBytes;
    }
    ++slab->live;
    ++g_pool.slotsInUse;
    if (!HasRoom(slab))
        Unlist(head, slab);
    return slot;
}

void Give(void* slot)
{
    Slab* slab = SlabOf(slot);
    const std::size_t index = slab->stride / kGrain;
    --g_pool.slotsInUse;
    if (--slab->live == 0) {
        // Its last slot: the slab goes back to the heap.
        if (slab->withRoom)
            Unlist(g_pool.withRoom[index], slab);
        ASAN_UNPOISON_MEMORY_REGION(slab, ElementPool::kSlabBytes);
        slab->~Slab();
        std::free(slab);
        --g_pool.slabs;
        return;
    }
    *static_cast<void**>(slot) = slab->freeSlots;
    slab->freeSlots = slot;
    ASAN_POISON_MEMORY_REGION(slot, SlotBytes(slab));
    if (!slab->withRoom)
        List(g_pool.withRoom[index], slab);
}

} // namespace

void* ElementPool::Allocate(std::size_t bytes)
{
    if (bytes > kLargestSlot)
        return ::operator new(bytes);
    if (bytes == 0)
        bytes = 1;
    if (t_holding)
        return Take(bytes);
    std::lock_guard guard(g_pool.lock);
    return Take(bytes);
}

void ElementPool::Free(void* slot, std::size_t bytes) noexcept
{
    if (slot == nullptr)
        return;
    if (bytes > kLargestSlot) {
        ::operator delete(slot);
        return;
    }
    if (t_holding) {
        Give(slot);
        return;
    }
    std::lock_guard guard(g_pool.lock);
    Give(slot);
}

ElementPool::Usage ElementPool::CurrentUsage()
{
    const Hold hold;
    return {g_pool.slabs, g_pool.slotsInUse};
}

ElementPool::Hold::Hold() : m_took(!t_holding)
{
    if (m_took) {
        g_pool.lock.lock();
        t_holding = true;
    }
}

ElementPool::Hold::~Hold()
{
    if (m_took) {
        t_holding = false;
        g_pool.lock.unlock();
    }
}

} // namespace kwvd
