#include "platform/imaging/TiffLibrary.h"

#include <QtGlobal>

#include "platform/framework/LibraryHandle.h"

#include <cstdlib>

namespace kwvd::imaging {

namespace {

struct Loaded
{
    TiffLibrary api;
    bool whole = false;
    std::string failure;
};

Loaded Load()
{
    const char* configured = std::getenv("KWVD_TIFF_LIBRARY");
    const std::string name = configured != nullptr && *configured != '\0' ? std::string(configured)
                                                                          : std::string(Library(ByName::Tiff).file);
    Loaded loaded;
    std::string reason;
    LibraryHandle library = LibraryHandle::Open(name, &reason);
    if (!library.IsOpen()) {
        loaded.failure = "TIFF files cannot be read or written: " + name + " cannot be loaded (" + reason + ")";
        return loaded;
    }
    TiffLibrary& api = loaded.api;
    std::string missing;
    const auto Bind = [&missing](const LibraryHandle& from, const char* symbol, auto* entry) {
        if (!from.Bind(symbol, entry))
            missing = symbol;
        return missing.empty();
    };
    loaded.whole =
        Bind(library, "TIFFOpen", &api.TIFFOpen) && Bind(library, "TIFFClientOpen", &api.TIFFClientOpen)
        && Bind(library, "TIFFClose", &api.TIFFClose)
        && Bind(library, "TIFFSetWarningHandler", &api.TIFFSetWarningHandler)
        && Bind(library, "TIFFSetErrorHandler", &api.TIFFSetErrorHandler)
        && Bind(library, "TIFFNumberOfDirectories", &api.TIFFNumberOfDirectories)
        && Bind(library, "TIFFSetDirectory", &api.TIFFSetDirectory) && Bind(library, "TIFFGetField", &api.TIFFGetField)
        && Bind(library, "TIFFGetFieldDefaulted", &api.TIFFGetFieldDefaulted)
        && Bind(library, "TIFFSetField", &api.TIFFSetField) && Bind(library, "TIFFScanlineSize", &api.TIFFScanlineSize)
        && Bind(library, "TIFFReadScanline", &api.TIFFReadScanline)
        && Bind(library, "TIFFReadRGBAImageOriented", &api.TIFFReadRGBAImageOriented)
        && Bind(library, "TIFFWriteScanline", &api.TIFFWriteScanline)
        && Bind(library, "TIFFWriteDirectory", &api.TIFFWriteDirectory)
        && Bind(library, "TIFFRawStripSize", &api.TIFFRawStripSize)
        && Bind(library, "TIFFReadRawStrip", &api.TIFFReadRawStrip);
    if (!loaded.whole) {
        loaded.failure = "TIFF files cannot be read or written: " + name + " has no " + missing;
        return loaded;
    }
    // A damaged file is reported by the failed call; libtiff would also
    // print its own account on stderr.
    api.TIFFSetWarningHandler(nullptr);
    api.TIFFSetErrorHandler(nullptr);
    // Bound for the life of the process.
    library.Release();
    return loaded;
}

const Loaded& Library()
{
    static const Loaded loaded = [] {
        Loaded result = Load();
        // Said once, where the program's other warnings go: every TIFF
        // open and save after this fails the way an unreadable file does.
        if (!result.whole)
            qWarning("%s", result.failure.c_str());
        return result;
    }();
    return loaded;
}

} // namespace

const TiffLibrary* Tiff()
{
    const Loaded& loaded = Library();
    return loaded.whole ? &loaded.api : nullptr;
}

std::string TiffUnavailable()
{
    return Library().failure;
}

const char* TiffUnavailableText()
{
    return Library().failure.c_str();
}

} // namespace kwvd::imaging
