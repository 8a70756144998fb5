#pragma once
// How a program outside the system finds a library of ours by name: beside
// the program first, then in $KWVD_LIBRARY_PATH, as the test programs that
// play such callers do. Plain C++ and dlopen only, so those programs link
// nothing of ours.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

// The folder of the running program.
inline std::string ProgramFolder()
{
    char path[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string folder(path, static_cast<std::size_t>(length));
    return folder.substr(0, folder.rfind('/'));
}

// given, when not empty; else fileName beside the program, then in
// $KWVD_LIBRARY_PATH. Null when none loads (dlerror() tells why).
inline void* LoadLibraryByName(const std::string& fileName, const std::string& given = {})
{
    if (!given.empty())
        return ::dlopen(given.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::vector<std::string> folders{ProgramFolder()};
    if (const char* env = std::getenv("KWVD_LIBRARY_PATH"); env && *env)
        folders.emplace_back(env);
    for (const std::string& folder : folders) {
        if (void* library = ::dlopen((folder + '/' + fileName).c_str(), RTLD_NOW | RTLD_LOCAL))
            return library;
    }
    return nullptr;
}
