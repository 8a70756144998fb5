#pragma once
// The imaging toolkit core's entry points, bound when an image is first
// read, made, drawn or written: a start that shows no image never maps the
// core. Every call of ours into the core goes through here.

#include "platform/imaging/Pictra.h"

#include <QString>

struct ImagingCore
{
    decltype(&::PtStartup) startup = nullptr;
    decltype(&::PtShutdown) shutdown = nullptr;
    decltype(&::PtSetProgressCallback) setProgressCallback = nullptr;
    decltype(&::PtImportFilterList) importFilterList = nullptr;
    decltype(&::PtExportFormatList) exportFormatList = nullptr;
    decltype(&::PtFreeBlock) freeBlock = nullptr;
    decltype(&::PtTiffUnavailable) tiffUnavailable = nullptr;
    decltype(&::PtOpenImage) openImage = nullptr;
    decltype(&::PtImageFromBitmap) imageFromBitmap = nullptr;
    decltype(&::PtFreeImage) freeImage = nullptr;
    decltype(&::PtImageInfo) imageInfo = nullptr;
    decltype(&::PtPageCount) pageCount = nullptr;
    decltype(&::PtSetPage) setPage = nullptr;
    decltype(&::PtGetPage) getPage = nullptr;
    decltype(&::PtPalette) palette = nullptr;
    decltype(&::PtReduceColours) reduceColours = nullptr;
    decltype(&::PtResize) resize = nullptr;
    decltype(&::PtRotate) rotate = nullptr;
    decltype(&::PtDrawImage) drawImage = nullptr;
    decltype(&::PtOptionBlockFromText) optionBlockFromText = nullptr;
    decltype(&::PtFreeOptionBlock) freeOptionBlock = nullptr;
    decltype(&::PtSaveImage) saveImage = nullptr;
};

// The core, opened and started at the first call and kept; null when it
// cannot be opened or lacks an entry point, ImagingCoreUnavailable() then
// saying why. Image files then cannot be read or written: the rest of the
// program is unchanged.
const ImagingCore* Imaging();

// Whether Imaging() has opened the core already (nothing is opened).
bool ImagingCoreOpened();

// Why no image can be read, shown or written, naming the library; empty
// when the core is there. Opens the core when it was not tried yet.
QString ImagingCoreUnavailable();

// Why an image file that is there cannot be read: the core's absence, else
// the TIFF library's (ImagingCoreUnavailable, PtTiffUnavailable); empty
// when neither is missing.
QString ImageFilesUnavailable();
