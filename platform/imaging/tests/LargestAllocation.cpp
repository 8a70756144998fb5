#include "LargestAllocation.h"

#include <atomic>

namespace {

std::atomic<bool> g_recording{false};
std::atomic<std::size_t> g_largest{0};

void Note(std::size_t size)
{
    if (!g_recording.load(std::memory_order_relaxed))
        return;
    std::size_t largest = g_largest.load(std::memory_order_relaxed);
    while (size > largest && !g_largest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
    }
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

void MallocHook(const volatile void*, std::size_t size)
{
    Note(size);
}

void InstallHooks()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(MallocHook, nullptr) != 0;
    (void)installed;
}

} // namespace

#else

// The C library's own allocator under the names the program's calls reach.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

extern "C" void* malloc(std::size_t size)
{
    Note(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    Note(size != 0 && count > static_cast<std::size_t>(-1) / size ? static_cast<std::size_t>(-1) : count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size)
{
    Note(size);
    return __libc_realloc(block, size);
}

namespace {

void InstallHooks() {}

} // namespace

#endif

LargestAllocationScope::LargestAllocationScope()
{
    InstallHooks();
    g_largest = 0;
    g_recording = true;
}

LargestAllocationScope::~LargestAllocationScope()
{
    g_recording = false;
}

std::size_t LargestAllocationScope::Largest() const
{
    return g_largest.load();
}
