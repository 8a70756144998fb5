#pragma once
// The nodes of one linked list, carved from blocks that the list owns. A
// document's lists hold an entry per element: one heap block per node would
// scatter them over the heap and hand the allocator hundreds of thousands
// of small blocks to sort out again when the document goes. Here a node
// comes from the current block (or one given back), a node given back is
// kept for the next, and the blocks go all at once when the list is
// emptied or destroyed.
//
// Every node of a pool has one size (the first asked for). The pool is
// neither copied nor moved: its allocator points at it.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace kwvd {

class NodePool
{
public:
    NodePool() = default;
    ~NodePool() { Release(); }

    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void* Take(size_t bytes)
    {
        if (m_free != nullptr) {
            FreeNode* node = m_free;
            m_free = node->next;
            return node;
        }
        if (m_next == m_end)
            AddBlock(bytes);
        void* node = m_next;
        m_next += m_nodeBytes;
        return node;
    }

    void Give(void* node)
    {
        auto* freed = ::new (node) FreeNode{m_free};
        m_free = freed;
    }

    // Frees every block: only when no node taken is still in use.
    void Release();

private:
    struct FreeNode
    {
        FreeNode* next;
    };
    // Heads each block, chaining them for Release.
    struct alignas(std::max_align_t) Block
    {
        Block* next;
    };

    void AddBlock(size_t bytes);

    FreeNode* m_free = nullptr;
    Block* m_blocks = nullptr;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    size_t m_nodeBytes = 0;
    size_t m_blockNodes = 0;
};

// A standard allocator over one pool, for a node-based container whose
// every allocation is one node.
template <class T>
class NodePoolAllocator
{
public:
    using value_type = T;
    // Each container keeps its own pool's allocator.
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;

    explicit NodePoolAllocator(NodePool* pool) noexcept : m_pool(pool) {}
    template <class U>
    NodePoolAllocator(const NodePoolAllocator<U>& other) noexcept : m_pool(other.Pool())
    {}

    T* allocate(size_t count)
    {
        static_assert(alignof(T) <= alignof(void*), "nodes are laid end to end at pointer alignment");
        if (count != 1)
            return std::allocator<T>().allocate(count);
        return static_cast<T*>(m_pool->Take(sizeof(T)));
    }

    void deallocate(T* node, size_t count) noexcept
    {
        if (count != 1) {
            std::allocator<T>().deallocate(node, count);
            return;
        }
        m_pool->Give(node);
    }

    NodePool* Pool() const noexcept { return m_pool; }

    template <class U>
    bool operator==(const NodePoolAllocator<U>& other) const noexcept
    {
        return m_pool == other.Pool();
    }

private:
    NodePool* m_pool;
};

} // namespace kwvd
