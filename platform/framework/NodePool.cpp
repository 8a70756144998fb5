#include "platform/framework/NodePool.h"

#include <algorithm>
#include <cstdlib>

namespace kwvd {

namespace {

// A short list costs little; a long one takes few blocks, each small
// enough to come from the heap rather than a mapping of its own.
constexpr size_t kFirstBlockNodes = 8;
constexpr size_t kLargestBlockNodes = 1024;

} // namespace

void NodePool::AddBlock(size_t bytes)
{
    if (m_nodeBytes == 0) {
        const size_t atLeast = std::max(bytes, sizeof(FreeNode));
        m_nodeBytes = (atLeast + alignof(void*) - 1) / alignof(void*) * alignof(void*);
    }
    m_blockNodes = m_blockNodes == 0 ? kFirstBlockNodes : std::min(2 * m_blockNodes, kLargestBlockNodes);
    void* memory = std::malloc(sizeof(Block) + m_blockNodes * m_nodeBytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    auto* block = ::new (memory) Block{m_blocks};
    m_blocks = block;
    m_next = reinterpret_cast<std::byte*>(block + 1);
    m_end = m_next + m_blockNodes * m_nodeBytes;
}

void NodePool::Release()
{
    while (m_blocks != nullptr) {
        Block* next = m_blocks->next;
        std::free(m_blocks);
        m_blocks = next;
    }
    m_free = nullptr;
    m_next = m_end = nullptr;
    m_blockNodes = 0;
}

} // namespace kwvd
