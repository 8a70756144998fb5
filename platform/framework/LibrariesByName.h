#pragma once
// Every library the family opens by name at run time instead of linking it,
// and the Debian package that holds it ("kwvd" for our own). A system
// library's soname must be the one its headers were built against: the
// configure step checks that, makes the package's Depends from this table
// (cmake/LibrariesByName.cmake reads each KWVD_BY_NAME line) and the package
// test holds the package against it, so one entry a line.

#include <array>
#include <cstddef>
#include <string_view>

namespace kwvd {

enum class ByName {
    Curl,        // the designer's HTTP requests
    Tiff,        // TIFF and MMR images, at the first read or write
    Merrow2,     // host access, loaded by the designer
    DarvelSend,  // fax addressing, loaded by other programs
    Kelpin,      // the installer library, loaded by other programs
    ExportPng,   // image export plug-ins, loaded by the imaging core
    ExportQdx,   //
    ImportMmr,   // the MMR import plug-in
    CwbSystem,   // the Client Access groups Kelpin loads
    CwbServices, //
    CwbComms,    //
    Minizip,     // zip archives, at the first mail that sends one
    Printing,    // Qt's printing and its dialogs, at the first print or page setup
    Xml2,        // the designer's XML files and answers, at the first read
    Pictra,      // the imaging toolkit core, at the first image read, drawn or written
};

struct LibraryByName
{
    ByName id;
    std::string_view file;          // what the loader is given
    std::string_view debianPackage; // the package that holds it
};

// clang-format off
inline constexpr std::array kLibrariesByName{
    LibraryByName{ByName::Curl,        "libcurl.so.4",        "libcurl4"}, // KWVD_BY_NAME
    LibraryByName{ByName::Tiff,        "libtiff.so.6",        "libtiff6"}, // KWVD_BY_NAME
    LibraryByName{ByName::Merrow2,     "libMerrow2.so.1",     "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::DarvelSend,  "libDarvel_Send.so.1", "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::Kelpin,      "libKelpin.so.1",      "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::ExportPng,   "PT31XPNG.so",         "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::ExportQdx,   "PT31XQDX.so",         "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::ImportMmr,   "PT31MMR.so",          "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::CwbSystem,   "libCWBSY.so",         "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::CwbServices, "libCWBSV.so",         "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::CwbComms,    "libCWBCO.so",         "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::Minizip,     "libminizip.so.1",     "libminizip1"}, // KWVD_BY_NAME
    LibraryByName{ByName::Printing,    "libkwvd_printing.so", "kwvd"},     // KWVD_BY_NAME
    LibraryByName{ByName::Xml2,        "libxml2.so.2",        "libxml2"},  // KWVD_BY_NAME
    LibraryByName{ByName::Pictra,      "libPICTRA31.so",      "kwvd"},     // KWVD_BY_NAME
};
// clang-format on

// Each entry at its id's place, so Library() is an index.
constexpr bool EntriesInOrder()
{
    for (std::size_t i = 0; i < kLibrariesByName.size(); ++i)
        if (static_cast<std::size_t>(kLibrariesByName[i].id) != i)
            return false;
    return true;
}
static_assert(EntriesInOrder(), "kLibrariesByName must list the libraries in ByName's order");
static_assert(kLibrariesByName.size() == static_cast<std::size_t>(ByName::Pictra) + 1, "every ByName needs its entry");

constexpr const LibraryByName& Library(ByName id)
{
    return kLibrariesByName[static_cast<std::size_t>(id)];
}

// The entry whose file is fileName, or null: names built at run time (a
// plug-in for an image type, a Client Access group) are looked up here.
constexpr const LibraryByName* FindLibraryByName(std::string_view fileName)
{
    for (const LibraryByName& library : kLibrariesByName)
        if (library.file == fileName)
            return &library;
    return nullptr;
}

} // namespace kwvd
