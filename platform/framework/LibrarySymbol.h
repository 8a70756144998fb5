#pragma once
// An entry point of a library loaded by name (dlopen), bound to a pointer of
// its own type.

#include <dlfcn.h>

namespace kwvd {

// False, the pointer null, when the library has no such entry point.
template <typename T>
bool BindSymbol(void* library, const char* name, T* entry)
{
    *entry = reinterpret_cast<T>(dlsym(library, name));
    return *entry != nullptr;
}

} // namespace kwvd
