/* The library as the threads and order callers load it: from
   $KWVD_LIBRARY_PATH when set (the build tree), else by its name through
   the dynamic linker (an installed system). */
#pragma once

#include "faxsend/api/Darvel_Send.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

static inline void* LoadDarvel(void)
{
    const char* folder = getenv("KWVD_LIBRARY_PATH");
    char path[PATH_MAX];
    if (folder && *folder && snprintf(path, sizeof path, "%s/%s", folder, DARVEL_SEND_LIBRARY) < (int)sizeof path)
        return dlopen(path, RTLD_NOW | RTLD_LOCAL);
    return dlopen(DARVEL_SEND_LIBRARY, RTLD_NOW | RTLD_LOCAL);
}
