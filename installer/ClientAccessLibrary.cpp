#include "installer/ClientAccessLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kwvd::installer {

namespace {

// The folder of the library this code is in (libKelpin.so, or a program
// that holds its parts).
std::string OwnFolder()
{
    Dl_info where{};
    if (::dladdr(reinterpret_cast<void*>(&OwnFolder), &where) == 0 || !where.dli_fname)
        return {};
    const std::string path = where.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

ClientAccessLibrary::ClientAccessLibrary(const char* group)
{
    const std::string file = std::string("lib") + group + ".so";
    std::vector<std::string> folders;
    // Beside the library in the build tree; installed, the library lies in
    // lib/<arch> and the Client Access libraries in the private kwvd folder.
    if (std::string own = OwnFolder(); !own.empty()) {
        folders.push_back(own + "/kwvd");
        folders.push_back(own + "/../kwvd");
        folders.push_back(std::move(own));
    }
    if (const char* env = std::getenv("KWVD_LIBRARY_PATH"); env && *env)
        folders.emplace_back(env);
    for (const std::string& folder : folders) {
        const std::string path = folder + '/' + file;
        if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            m_handle = handle;
            return;
        }
    }
}

ClientAccessLibrary::~ClientAccessLibrary()
{
    if (m_handle)
        ::dlclose(m_handle);
}

void* ClientAccessLibrary::Find(const char* name) const
{
    if (!m_handle)
        return nullptr;
    void* symbol = ::dlsym(m_handle, name);
    if (!symbol)
        return nullptr;
    link_map* map = nullptr;
    Dl_info info{};
    if (::dlinfo(m_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || ::dladdr(symbol, &info) == 0 || !info.dli_fname
        || std::strcmp(info.dli_fname, map->l_name) != 0)
        return nullptr;
    return symbol;
}

} // namespace kwvd::installer
