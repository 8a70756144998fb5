#include "installer/ClientAccessLibrary.h"

#include <string>
#include <vector>

namespace kwvd::installer {

namespace {

// A function of the library this code is in (libKelpin.so, or a program
// that holds its parts): the group libraries lie beside it.
void Anchor() {}

// Beside the library in the build tree; installed, the library lies in
// lib/<arch> and the Client Access libraries in the private kwvd folder.
std::vector<std::string> GroupFolders()
{
    std::vector<std::string> folders;
    if (const std::string own = LibraryHandle::FolderOf(reinterpret_cast<const void*>(&Anchor)); !own.empty()) {
        folders.push_back(own + "/kwvd");
        folders.push_back(own + "/../kwvd");
    }
    for (std::string& folder : LibraryHandle::SearchFolders(reinterpret_cast<const void*>(&Anchor)))
        folders.push_back(std::move(folder));
    return folders;
}

} // namespace

ClientAccessLibrary::ClientAccessLibrary(const char* group)
    : m_library(LibraryHandle::OpenInFolders(std::string("lib") + group + ".so", GroupFolders()))
{}

} // namespace kwvd::installer
