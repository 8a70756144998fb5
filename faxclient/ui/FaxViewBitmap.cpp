#include "faxclient/ui/FaxViewBitmap.h"

#include "platform/app/imaging/ToolkitImage.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace faxbitmap {

namespace {

int RoundedRatio(qint64 value, qint64 numerator, qint64 denominator)
{
    if (denominator <= 0)
        return 0;
    const qint64 rounded = (value * numerator * 2 + denominator) / (denominator * 2);
    return static_cast<int>(std::clamp<qint64>(rounded, 0, INT_MAX));
}

// For each target index, the first source index it covers and one past the
// last: every source index belongs to one target when reducing; each target
// takes its nearest source when enlarging.
std::vector<std::pair<int, int>> Spans(int source, int target)
{
    std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(target));
    for (int t = 0; t < target; ++t) {
        const int first = static_cast<int>(qint64(t) * source / target);
        const int end = static_cast<int>(qint64(t + 1) * source / target);
        spans[static_cast<std::size_t>(t)] = {first, std::max(end, first + 1)};
    }
    return spans;
}

} // namespace

QImage NewMonoBitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    const qint64 bytes = qint64((width + 31) / 32) * 4 * height;
    if (bytes > kMostBitmapBytes)
        return {};
    QImage bitmap(width, height, QImage::Format_Mono);
    if (bitmap.isNull())
        return {};
    bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bitmap.fill(0);
    return bitmap;
}

bool IsBlack(const QImage& bitmap, int x, int y)
{
    return bitmap.pixelIndex(x, y) == 1;
}

QImage ThresholdToMono(const QImage& picture)
{
    const QImage grey =
        picture.format() == QImage::Format_Grayscale8 ? picture : picture.convertToFormat(QImage::Format_Grayscale8);
    QImage bitmap = NewMonoBitmap(grey.width(), grey.height());
    if (bitmap.isNull())
        return {};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = bitmap.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (in[x] < 128)
                out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
    return bitmap;
}

QImage StretchMono(const QImage& source, QSize size)
{
    if (source.isNull())
        return {};
    const QImage mono =
        source.format() == QImage::Format_Mono && source.colorTable().size() == 2 && source.color(1) == qRgb(0, 0, 0)
            ? source
            : ThresholdToMono(source);
    QImage target = NewMonoBitmap(size.width(), size.height());
    if (target.isNull() || mono.isNull())
        return {};
    const int sourceBytes = (mono.width() + 7) / 8;
    const auto rows = Spans(mono.height(), target.height());
    const auto columns = Spans(mono.width(), target.width());
    // Rows first, merged a byte at a time; then the columns of the merged row.
    std::vector<uchar> merged(static_cast<std::size_t>(sourceBytes));
    const bool sameWidth = mono.width() == target.width();
    for (int y = 0; y < target.height(); ++y) {
        const auto [first, end] = rows[static_cast<std::size_t>(y)];
        std::memcpy(merged.data(), mono.constScanLine(first), merged.size());
        for (int r = first + 1; r < end; ++r) {
            const uchar* row = mono.constScanLine(r);
            for (int b = 0; b < sourceBytes; ++b)
                merged[static_cast<std::size_t>(b)] |= row[b];
        }
        uchar* out = target.scanLine(y);
        if (sameWidth) {
            std::memcpy(out, merged.data(), merged.size());
            continue;
        }
        for (int x = 0; x < target.width(); ++x) {
            const auto [left, right] = columns[static_cast<std::size_t>(x)];
            bool black = false;
            for (int s = left; s < right && !black; ++s)
                black = (merged[static_cast<std::size_t>(s >> 3)] & (0x80 >> (s & 7))) != 0;
            if (black)
                out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    return target;
}

QImage RotateMono(const QImage& page, int degrees)
{
    ToolkitImagePtr image(ToolkitImage::FromBitmap(page));
    if (!image || !image->Handle())
        return {};
    ToolkitImagePtr turned(image->Rotate(degrees));
    image.reset();
    if (!turned || !turned->Handle())
        return {};
    const int width = turned->Width();
    const int height = turned->Height();
    if (qint64(width) * height > kMostBitmapBytes)
        return {};
    QImage grey(width, height, QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    grey.fill(255);
    {
        QPainter painter(&grey);
        turned->Draw(&painter, QRect(0, 0, width, height));
    }
    return ThresholdToMono(grey);
}

QSize DisplaySize(QSize page, int magnification, bool retainAspect, int rotation, int clientWidth)
{
    qint64 width = page.width();
    qint64 height = page.height();
    if (rotation == 90 || rotation == 270)
        std::swap(width, height);
    if (magnification != 0) {
        const int shownWidth = RoundedRatio(width, magnification, 100);
        const int shownHeight = retainAspect ? RoundedRatio(height, magnification, 100)
                                             : static_cast<int>(std::min<qint64>(height, INT_MAX));
        return {shownWidth, shownHeight};
    }
    const int shownWidth = std::max(clientWidth, 0);
    const int shownHeight =
        retainAspect ? RoundedRatio(height, shownWidth, width) : static_cast<int>(std::min<qint64>(height, INT_MAX));
    return {shownWidth, shownHeight};
}

} // namespace faxbitmap
