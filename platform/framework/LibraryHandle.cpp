#include "platform/framework/LibraryHandle.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

namespace kwvd {

LibraryHandle LibraryHandle::Open(const std::string& path, std::string* error)
{
    void* native = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (native == nullptr && error != nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : path + ": no reason given";
    }
    return LibraryHandle(native);
}

LibraryHandle LibraryHandle::OpenInFolders(const std::string& fileName, const std::vector<std::string>& folders,
                                           std::string* error)
{
    std::string reason = fileName + " not found";
    if (FindLibraryByName(fileName) == nullptr) {
        if (error != nullptr)
            *error = fileName + " is not a library this program opens";
        return {};
    }
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        LibraryHandle library = Open(folder + '/' + fileName, &reason);
        if (library.IsOpen())
            return library;
    }
    if (error != nullptr)
        *error = reason;
    return {};
}

std::string LibraryHandle::FolderOf(const void* address)
{
    Dl_info where{};
    if (dladdr(address, &where) == 0 || where.dli_fname == nullptr)
        return {};
    const std::string path = where.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::vector<std::string> LibraryHandle::SearchFolders(const void* anchor)
{
    std::vector<std::string> folders;
    if (std::string own = FolderOf(anchor); !own.empty())
        folders.push_back(std::move(own));
    if (const char* configured = std::getenv("KWVD_LIBRARY_PATH"); configured != nullptr && *configured != '\0')
        folders.emplace_back(configured);
    return folders;
}

LibraryHandle LibraryHandle::Containing(const void* address)
{
    Dl_info where{};
    if (dladdr(address, &where) == 0 || where.dli_fname == nullptr)
        return {};
    return LibraryHandle(dlopen(where.dli_fname, RTLD_NOW | RTLD_NOLOAD));
}

void* LibraryHandle::OwnSymbol(const char* name) const
{
    void* symbol = Symbol(name);
    if (symbol == nullptr)
        return nullptr;
    link_map* map = nullptr;
    Dl_info info{};
    if (dlinfo(m_native, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || dladdr(symbol, &info) == 0
        || info.dli_fname == nullptr || std::strcmp(info.dli_fname, map->l_name) != 0)
        return nullptr;
    return symbol;
}

void LibraryHandle::Close()
{
    if (m_native != nullptr)
        dlclose(m_native);
    m_native = nullptr;
}

} // namespace kwvd
