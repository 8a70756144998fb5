#include "platform/clientaccess/byname/ByNameForward.h"

#include "platform/clientaccess/Faults.h"

#include "platform/framework/LibraryHandle.h"

namespace kwvd::clientaccess::byname {

void* Implementation(const char* name)
{
    // kwvd_clientaccess, found through a function only it defines; it is
    // loaded already, as this library needs it, and held until this library
    // goes.
    static const LibraryHandle library =
        LibraryHandle::Containing(reinterpret_cast<const void*>(&kwvd::clientaccess::InjectedFault));
    return library.Symbol(name);
}

} // namespace kwvd::clientaccess::byname
