#include "platform/app/imaging/ImagingCore.h"

#include "platform/app/imaging/ImagingToolkit.h"

#include "platform/framework/LibraryHandle.h"

#include <atomic>
#include <string>
#include <string_view>

namespace {

struct OpenedCore
{
    ImagingCore core;
    bool whole = false;
    QString error;
};

std::atomic<bool> g_opened{false};

QString CoreFileName()
{
    const std::string_view file = kwvd::Library(kwvd::ByName::Pictra).file;
    return QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size()));
}

OpenedCore OpenCore()
{
    OpenedCore opened;
    std::string reason;
    // Looked for beside this library first: the build tree's lib folder, or
    // an installed tree's private library folder.
    kwvd::LibraryHandle module = kwvd::LibraryHandle::OpenByName(std::string(kwvd::Library(kwvd::ByName::Pictra).file),
                                                                 reinterpret_cast<const void*>(&Imaging), &reason);
    if (!module.IsOpen()) {
        opened.error = QStringLiteral("The imaging library %1 could not be loaded: %2")
                           .arg(CoreFileName(), QString::fromStdString(reason));
        return opened;
    }
    ImagingCore& c = opened.core;
    const bool whole =
        module.Bind("PtStartup", &c.startup) && module.Bind("PtShutdown", &c.shutdown)
        && module.Bind("PtSetProgressCallback", &c.setProgressCallback)
        && module.Bind("PtImportFilterList", &c.importFilterList)
        && module.Bind("PtExportFormatList", &c.exportFormatList) && module.Bind("PtFreeBlock", &c.freeBlock)
        && module.Bind("PtTiffUnavailable", &c.tiffUnavailable) && module.Bind("PtOpenImage", &c.openImage)
        && module.Bind("PtImageFromBitmap", &c.imageFromBitmap) && module.Bind("PtFreeImage", &c.freeImage)
        && module.Bind("PtImageInfo", &c.imageInfo) && module.Bind("PtPageCount", &c.pageCount)
        && module.Bind("PtSetPage", &c.setPage) && module.Bind("PtGetPage", &c.getPage)
        && module.Bind("PtPalette", &c.palette) && module.Bind("PtReduceColours", &c.reduceColours)
        && module.Bind("PtResize", &c.resize) && module.Bind("PtRotate", &c.rotate)
        && module.Bind("PtDrawImage", &c.drawImage) && module.Bind("PtOptionBlockFromText", &c.optionBlockFromText)
        && module.Bind("PtFreeOptionBlock", &c.freeOptionBlock) && module.Bind("PtSaveImage", &c.saveImage);
    if (!whole) {
        opened.error =
            QStringLiteral("The imaging library %1 lacks an entry point this program needs").arg(CoreFileName());
        return opened;
    }
    if (c.startup() == 0) {
        opened.error = QStringLiteral("The imaging library %1 could not be started").arg(CoreFileName());
        return opened;
    }
    if (const ImagingToolkit* toolkit = ImagingToolkit::Instance(); toolkit && toolkit->ProgressCallback())
        c.setProgressCallback(toolkit->ProgressCallback(), ImagingToolkit::kProgressStep, nullptr);
    opened.whole = true;
    // Images made through it may live as long as the process.
    module.Release();
    return opened;
}

const OpenedCore& Opened()
{
    static const OpenedCore opened = [] {
        OpenedCore core = OpenCore();
        g_opened = true;
        return core;
    }();
    return opened;
}

} // namespace

const ImagingCore* Imaging()
{
    const OpenedCore& opened = Opened();
    return opened.whole ? &opened.core : nullptr;
}

bool ImagingCoreOpened()
{
    return g_opened && Opened().whole;
}

QString ImagingCoreUnavailable()
{
    return Opened().error;
}

QString ImageFilesUnavailable()
{
    const ImagingCore* core = Imaging();
    if (core == nullptr)
        return ImagingCoreUnavailable();
    const char* tiff = core->tiffUnavailable();
    return tiff != nullptr ? QString::fromLocal8Bit(tiff) : QString();
}
