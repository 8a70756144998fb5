#pragma once
// A library loaded by name at run time: found beside our own code (the
// program's or library's folder), then in $KWVD_LIBRARY_PATH, or by the
// dynamic linker, its entry points bound to pointers of their own types, and
// closed when the handle goes. A library that is missing or lacks an entry
// point is reported, not fatal: the feature it serves is off. Every name
// opened comes from kLibrariesByName.

#include "platform/framework/LibrariesByName.h"
#include "platform/framework/LibrarySymbol.h"

#include <string>
#include <utility>
#include <vector>

namespace kwvd {

class LibraryHandle
{
public:
    LibraryHandle() = default;
    ~LibraryHandle() { Close(); }
    LibraryHandle(LibraryHandle&& other) noexcept : m_native(std::exchange(other.m_native, nullptr)) {}
    LibraryHandle& operator=(LibraryHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_native = std::exchange(other.m_native, nullptr);
        }
        return *this;
    }
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;

    // The library at path. Its own symbols stay its own (RTLD_LOCAL). On
    // failure the handle is closed and error, when given, says why.
    static LibraryHandle Open(const std::string& path, std::string* error = nullptr);

    // The library by its name, where the dynamic linker finds it: an
    // installed program's run path names the folders of our own libraries.
    static LibraryHandle Open(ByName library, std::string* error = nullptr)
    {
        return Open(std::string(Library(library).file), error);
    }

    // fileName in the first of folders where it opens; a name that is not in
    // kLibrariesByName is not looked for.
    static LibraryHandle OpenInFolders(const std::string& fileName, const std::vector<std::string>& folders,
                                       std::string* error = nullptr);

    // Where a library of ours is looked for: the folder of the module that
    // holds anchor (a function of the caller's), then $KWVD_LIBRARY_PATH.
    static std::vector<std::string> SearchFolders(const void* anchor);

    // fileName in SearchFolders(anchor).
    static LibraryHandle OpenByName(const std::string& fileName, const void* anchor, std::string* error = nullptr)
    {
        return OpenInFolders(fileName, SearchFolders(anchor), error);
    }

    // The module that holds address, already loaded (nothing is loaded), held
    // while the handle lives.
    static LibraryHandle Containing(const void* address);

    // The folder of the module that holds address; empty when unknown.
    static std::string FolderOf(const void* address);

    bool IsOpen() const { return m_native != nullptr; }

    // The entry point, or null.
    void* Symbol(const char* name) const { return m_native ? dlsym(m_native, name) : nullptr; }
    // The entry point when this library defines it itself, not one of the
    // libraries it depends on; else null.
    void* OwnSymbol(const char* name) const;

    // False, the pointer null, when the library has no such entry point.
    template <typename T>
    bool Bind(const char* name, T* entry) const
    {
        *entry = reinterpret_cast<T>(Symbol(name));
        return *entry != nullptr;
    }

    // The loader's handle, for a plug-in interface that passes it on.
    void* Native() const { return m_native; }
    // Kept loaded for the rest of the process.
    void* Release() { return std::exchange(m_native, nullptr); }
    void Close();

private:
    explicit LibraryHandle(void* native) : m_native(native) {}

    void* m_native = nullptr;
};

} // namespace kwvd
