// The fax view's display of a 1728 x 2222 page: the 1-bit scaler that keeps
// black pixels where rows and columns merge, fitted to a window 900 pixels
// wide (a resize in fit mode redraws through it) and at 25 per cent, each
// beside Qt's sampling scaler of the same bitmap (which drops what falls
// between its samples: the least a reduction can cost). And a 100-page G4
// fax opened and paged through by the toolkit wrapper (the core decodes the
// page and makes the display copy) beside libtiff doing the same decoding.

#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"
#include "faxclient/ui/FaxViewBitmap.h"
#include "platform/app/imaging/ImagingToolkit.h"
#include "platform/app/imaging/ToolkitImage.h"
#include "platform/imaging/PictraImage.h"
#include "tests/support/FaxStreams.h"

#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

constexpr int kFaxPages = 100;

// A 100-page G4 fax written once; empty when it could not be.
const std::string& HundredPageFax()
{
    static QTemporaryDir folder;
    static const std::string path = [] {
        const std::string file = folder.filePath(QStringLiteral("fax100.tif")).toStdString();
        std::vector<faxtest::Bitmap> pages;
        for (unsigned p = 0; p < kFaxPages; ++p)
            pages.push_back(faxtest::TextPage(kWidth, kHeight, 11 + p));
        return faxtest::WriteG4Tiff(file, pages, 200.0, 200.0) ? file : std::string();
    }();
    return path;
}

using Image = std::unique_ptr<ToolkitImage, ToolkitImage::Deleter>;
using Tiff = std::unique_ptr<TIFF, void (*)(TIFF*)>;

// libtiff's decode of the directory it stands on, row by row, into rows.
bool DecodeDirectory(TIFF* tif, std::vector<std::uint8_t>& rows)
{
    const std::size_t stride = static_cast<std::size_t>(kWidth / 8);
    rows.resize(stride * kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        if (TIFFReadScanline(tif, rows.data() + y * stride, y, 0) != 1)
            return false;
    return true;
}

// The page the core holds, pixel for pixel the rows libtiff decoded (a set
// bit is black in a G4 fax).
bool SamePixels(const ToolkitImage& image, const std::vector<std::uint8_t>& rows)
{
    const QImage& pixels = image.Handle()->pixels;
    if (pixels.width() != kWidth || pixels.height() != kHeight)
        return false;
    const std::size_t stride = static_cast<std::size_t>(kWidth / 8);
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* theirs = rows.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < kWidth; ++x) {
            const bool black = (theirs[x / 8] >> (7 - x % 8)) & 1;
            if (black != (qGray(pixels.pixel(x, y)) < 128))
                return false;
        }
    }
    return true;
}

// Opening the fax (its first page shown) beside libtiff opening it, counting
// its pages and decoding the first.
void BM_OpenHundredPageG4Fax(benchmark::State& state)
{
    ImagingToolkit toolkit(24);
    const std::string& path = HundredPageFax();
    if (path.empty()) {
        state.SkipWithError("the TIFF file could not be written");
        return;
    }
    std::vector<std::uint8_t> rows;
    const auto open = [&] {
        Image image(ToolkitImage::LoadFromFile(QString::fromStdString(path)));
        return image && image->PageCount() == kFaxPages;
    };
    // Once untimed, so that the core's first start (its filters loaded) is
    // no pair's.
    if (!open()) {
        state.SkipWithError("the core did not open the fax's hundred pages");
        return;
    }
    bench::RunPaired(state, open, [&] {
        Tiff tif(TIFFOpen(path.c_str(), "r"), TIFFClose);
        return tif && TIFFNumberOfDirectories(tif.get()) == kFaxPages && DecodeDirectory(tif.get(), rows);
    });
}
BENCHMARK(BM_OpenHundredPageG4Fax)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// Paging through every page of the open fax, beside libtiff walking its
// directories and decoding each. The first, untimed walk checks every page's
// pixels against libtiff's.
void BM_PageThroughHundredPageG4Fax(benchmark::State& state)
{
    ImagingToolkit toolkit(24);
    const std::string& path = HundredPageFax();
    Image image(path.empty() ? nullptr : ToolkitImage::LoadFromFile(QString::fromStdString(path)));
    Tiff tif(path.empty() ? nullptr : TIFFOpen(path.c_str(), "r"), TIFFClose);
    if (!image || image->PageCount() != kFaxPages || !tif) {
        state.SkipWithError("the core or libtiff did not open the fax's hundred pages");
        return;
    }
    std::vector<std::uint8_t> rows;
    for (int page = 0; page < kFaxPages; ++page) {
        if (!image->SetPage(page) || !TIFFSetDirectory(tif.get(), static_cast<tdir_t>(page))
            || !DecodeDirectory(tif.get(), rows) || !SamePixels(*image, rows)) {
            state.SkipWithError(("page " + std::to_string(page + 1) + " differs from libtiff's").c_str());
            return;
        }
    }
    bench::RunPaired(
        state,
        [&] {
            // From the last page round to it again.
            for (int page = 0; page < kFaxPages; ++page)
                if (!image->SetPage(page))
                    return false;
            return true;
        },
        [&] {
            if (!TIFFSetDirectory(tif.get(), 0))
                return false;
            for (int page = 0; page < kFaxPages; ++page)
                if ((page > 0 && !TIFFReadDirectory(tif.get())) || !DecodeDirectory(tif.get(), rows))
                    return false;
            return true;
        });
}
BENCHMARK(BM_PageThroughHundredPageG4Fax)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithQApplication(argc, argv);
}
