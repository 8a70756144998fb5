// The fax view's display of a 1728 x 2222 page: the 1-bit scaler that keeps
// black pixels where rows and columns merge, fitted to a window 900 pixels
// wide (a resize in fit mode redraws through it) and at 25 per cent, each
// beside Qt's sampling scaler of the same bitmap (which drops what falls
// between its samples: the least a reduction can cost). And a page turn in a
// three-page G4 TIFF through the toolkit wrapper (the core reads the file
// again and makes the display copy) beside libtiff decoding that page alone.

#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"
#include "faxclient/ui/FaxViewBitmap.h"
#include "platform/app/imaging/ImagingToolkit.h"
#include "platform/app/imaging/ToolkitImage.h"
#include "tests/support/FaxStreams.h"

#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace {

constexpr int kWidth = 1728;
constexpr int kHeight = 2222;

QImage PageBitmap(unsigned seed)
{
    const faxtest::Bitmap text = faxtest::TextPage(kWidth, kHeight, seed);
    QImage page = faxbitmap::NewMonoBitmap(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(page.scanLine(y), text.bits.data() + static_cast<std::size_t>(y) * text.Stride(),
                    static_cast<std::size_t>(text.Stride()));
    return page;
}

const QImage& ThePage()
{
    static const QImage page = PageBitmap(7);
    return page;
}

void Display(benchmark::State& state, QSize size)
{
    const QImage& page = ThePage();
    bench::RunPaired(
        state, [&] { return !faxbitmap::StretchMono(page, size).isNull(); },
        [&] { return !page.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation).isNull(); });
}

// Fit to a window 900 pixels wide, the aspect kept: 900 x 1157.
void BM_DisplayFitToWindow(benchmark::State& state)
{
    Display(state, faxbitmap::DisplaySize({kWidth, kHeight}, 0, true, 0, 900));
}
BENCHMARK(BM_DisplayFitToWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayQuarter(benchmark::State& state)
{
    Display(state, faxbitmap::DisplaySize({kWidth, kHeight}, 25, true, 0, 900));
}
BENCHMARK(BM_DisplayQuarter)->UseManualTime()->Unit(benchmark::kMillisecond);

// The display turned a quarter through the core, then fitted.
void BM_DisplayTurnedFit(benchmark::State& state)
{
    ImagingToolkit toolkit(24);
    const QImage& page = ThePage();
    const QSize size = faxbitmap::DisplaySize({kWidth, kHeight}, 0, true, 270, 900);
    bench::RunPaired(
        state, [&] { return !faxbitmap::StretchMono(faxbitmap::RotateMono(page, 270), size).isNull(); },
        [&] {
            QImage turned = page.transformed(QTransform().rotate(90));
            return !turned.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation).isNull();
        });
}
BENCHMARK(BM_DisplayTurnedFit)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PageTurnInG4Tiff(benchmark::State& state)
{
    ImagingToolkit toolkit(24);
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("fax.tif")).toStdString();
    std::vector<faxtest::Bitmap> pages;
    for (unsigned p = 0; p < 3; ++p)
        pages.push_back(faxtest::TextPage(kWidth, kHeight, 11 + p));
    if (!faxtest::WriteG4Tiff(path, pages, 200.0, 200.0)) {
        state.SkipWithError("the TIFF file could not be written");
        return;
    }
    std::unique_ptr<ToolkitImage, ToolkitImage::Deleter> image(
        ToolkitImage::LoadFromFile(QString::fromStdString(path)));
    if (!image || image->PageCount() != 3) {
        state.SkipWithError("the core did not open the TIFF file's three pages");
        return;
    }
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    std::vector<std::uint8_t> row(static_cast<std::size_t>(kWidth / 8));
    int page = 0;
    bench::RunPaired(
        state, [&] { return image->SetPage((page + 1) % 3) != FALSE; },
        [&] {
            if (TIFFSetDirectory(tif, static_cast<tdir_t>((page + 1) % 3)) != 1)
                return false;
            for (std::uint32_t y = 0; y < kHeight; ++y)
                if (TIFFReadScanline(tif, row.data(), y, 0) != 1)
                    return false;
            return true;
        },
        [&] { page = (page + 1) % 3; });
    TIFFClose(tif);
}
BENCHMARK(BM_PageTurnInG4Tiff)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithQApplication(argc, argv);
}
