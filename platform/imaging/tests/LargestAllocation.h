#pragma once
// The largest single block the process asks for while a scope is open. Every
// malloc, calloc and realloc of the test program passes through the recorder
// (under AddressSanitizer, through its allocation hook), the codecs' inside
// the core included, so a reader that allocates for a length it was told
// rather than one it has shows here, whether or not the allocation succeeds.

#include <cstddef>

class LargestAllocationScope
{
public:
    LargestAllocationScope();
    ~LargestAllocationScope();
    LargestAllocationScope(const LargestAllocationScope&) = delete;
    LargestAllocationScope& operator=(const LargestAllocationScope&) = delete;

    std::size_t Largest() const;
};
