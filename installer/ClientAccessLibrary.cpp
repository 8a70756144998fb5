#include "installer/ClientAccessLibrary.h"

#include <string>

namespace kwvd::installer {

namespace {

// A function of the library this code is in (libKelpin.so, or a program
// that holds its parts): the group libraries lie beside it.
void Anchor() {}

} // namespace

ClientAccessLibrary::ClientAccessLibrary(const char* group)
    : m_library(LibraryHandle::OpenByName(std::string("lib") + group + ".so", reinterpret_cast<const void*>(&Anchor)))
{}

} // namespace kwvd::installer
