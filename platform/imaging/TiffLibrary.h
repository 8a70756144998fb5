#pragma once
// libtiff as the core uses it: loaded at the first TIFF read or write, not
// with the program, since it brings half a dozen codec libraries that every
// start of the designer and the fax client would otherwise map and relocate
// before a fax or an image is ever opened. The entry points keep libtiff's
// names, so a call reads as the library's own: tiff.TIFFOpen(path, "r").
// <tiffio.h> is included for its types and constants only.

#include <tiffio.h>

#include <memory>
#include <string>

namespace kwvd::imaging {

struct TiffLibrary
{
    decltype(&::TIFFOpen) TIFFOpen = nullptr;
    decltype(&::TIFFClientOpen) TIFFClientOpen = nullptr;
    decltype(&::TIFFClose) TIFFClose = nullptr;
    decltype(&::TIFFSetWarningHandler) TIFFSetWarningHandler = nullptr;
    decltype(&::TIFFSetErrorHandler) TIFFSetErrorHandler = nullptr;
    decltype(&::TIFFNumberOfDirectories) TIFFNumberOfDirectories = nullptr;
    decltype(&::TIFFSetDirectory) TIFFSetDirectory = nullptr;
    decltype(&::TIFFGetField) TIFFGetField = nullptr;
    decltype(&::TIFFGetFieldDefaulted) TIFFGetFieldDefaulted = nullptr;
    decltype(&::TIFFSetField) TIFFSetField = nullptr;
    decltype(&::TIFFScanlineSize) TIFFScanlineSize = nullptr;
    decltype(&::TIFFReadScanline) TIFFReadScanline = nullptr;
    decltype(&::TIFFReadRGBAImageOriented) TIFFReadRGBAImageOriented = nullptr;
    decltype(&::TIFFWriteScanline) TIFFWriteScanline = nullptr;
    decltype(&::TIFFWriteDirectory) TIFFWriteDirectory = nullptr;
    decltype(&::TIFFRawStripSize) TIFFRawStripSize = nullptr;
    decltype(&::TIFFReadRawStrip) TIFFReadRawStrip = nullptr;
};

// The library's entry points, loaded once for the life of the process (its
// warnings and errors silenced: a failed call is reported by its result);
// null when the library or one of the entry points cannot be found.
// KWVD_TIFF_LIBRARY names another file to load instead, which tests use.
const TiffLibrary* Tiff();

// Why Tiff() is null, naming the library; empty while it loads.
std::string TiffUnavailable();
// The same text, held for the life of the process.
const char* TiffUnavailableText();

// Closes a file Tiff() opened.
struct TiffCloser
{
    void operator()(TIFF* tif) const { Tiff()->TIFFClose(tif); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

} // namespace kwvd::imaging
