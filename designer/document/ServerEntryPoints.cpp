#include "designer/document/ServerEntryPoints.h"

#include "designer/document/DesignerServices.h"
#include "designer/document/HostLibrary.h"

void* FindServerEntryPoint(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return DesignerServices().HostLibrary().FindEntryPoint(name);
}
