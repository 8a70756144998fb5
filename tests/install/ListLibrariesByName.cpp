// Prints the table of libraries the code opens by name, one a line: the
// file the loader is given and the Debian package that holds it. The
// package test holds the packages against it.

#include "platform/framework/LibrariesByName.h"

#include <cstdio>

int main()
{
    for (const kwvd::LibraryByName& library : kwvd::kLibrariesByName)
        std::printf("%.*s %.*s\n", static_cast<int>(library.file.size()), library.file.data(),
                    static_cast<int>(library.debianPackage.size()), library.debianPackage.data());
    return 0;
}
