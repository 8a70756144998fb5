#pragma once
// One of our SVG pictures drawn at one size, and the form of a picture drawn
// when the program is built (at toolbar size, and whole for a picture shown
// whole). The build's tool and the program draw with this one function, so
// a picture drawn beforehand is the one the program would draw.
//
// A drawn picture: the 8 bytes "KWVDPIC1", then the SVG's own width and
// height and the number of drawings (32-bit, little-endian), then for each
// drawing its width and height and its pixels, premultiplied ARGB32, row
// after row with no padding.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <vector>

namespace kwvd::svgdrawing {

// The side at which pictures are drawn when the program is built: the
// tool bars' and menus'.
inline constexpr int kDrawnSide = 16;
inline constexpr char kMagic[8] = {'K', 'W', 'V', 'D', 'P', 'I', 'C', '1'};
inline constexpr qsizetype kHeaderSize = 8 + 3 * 4;

// The picture's own size scaled to fit `box`, as Qt's SVG icons are.
inline QSize Fitted(QSize own, QSize box)
{
    if (!own.isNull())
        own.scale(box, Qt::KeepAspectRatio);
    return own;
}

inline QImage Draw(QSvgRenderer& renderer, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

inline void AppendInt(QByteArray& bytes, int value)
{
    const qint32 little = qToLittleEndian(qint32(value));
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

inline QByteArray Encode(QSize own, const std::vector<QImage>& drawings)
{
    QByteArray bytes(kMagic, sizeof kMagic);
    AppendInt(bytes, own.width());
    AppendInt(bytes, own.height());
    AppendInt(bytes, int(drawings.size()));
    for (const QImage& drawn : drawings) {
        AppendInt(bytes, drawn.width());
        AppendInt(bytes, drawn.height());
        const qsizetype row = qsizetype(drawn.width()) * 4;
        for (int y = 0; y < drawn.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(drawn.constScanLine(y)), row);
    }
    return bytes;
}

struct Decoded
{
    QSize own;
    std::vector<QImage> drawings;
};

// Where one drawing's pixels lie in the bytes of a drawn picture.
struct DrawingAt
{
    QSize size;
    qsizetype at = 0;
};

struct Layout
{
    QSize own;
    std::vector<DrawingAt> drawings;
};

// Nothing for bytes that are not a whole drawn picture.
inline std::optional<Layout> Read(const QByteArray& bytes)
{
    constexpr int kLargest = 4096;
    qsizetype at = sizeof kMagic;
    const auto next = [&bytes, &at](int* value) {
        if (bytes.size() - at < 4)
            return false;
        *value = qFromLittleEndian<qint32>(bytes.constData() + at);
        at += 4;
        return true;
    };
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    int width = 0;
    int height = 0;
    int count = 0;
    next(&width);
    next(&height);
    next(&count);
    Layout layout{QSize(width, height), {}};
    if (layout.own.isEmpty() || count < 1 || count > 8)
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        if (!next(&width) || !next(&height) || width <= 0 || height <= 0 || width > kLargest || height > kLargest)
            return std::nullopt;
        const qsizetype row = qsizetype(width) * 4;
        if (bytes.size() - at < row * height)
            return std::nullopt;
        layout.drawings.push_back({QSize(width, height), at});
        at += row * height;
    }
    if (at != bytes.size())
        return std::nullopt;
    return layout;
}

// Nothing for bytes that are not a whole drawn picture.
inline std::optional<Decoded> Decode(const QByteArray& bytes)
{
    const std::optional<Layout> layout = Read(bytes);
    if (!layout)
        return std::nullopt;
    Decoded decoded{layout->own, {}};
    for (const DrawingAt& drawing : layout->drawings) {
        QImage drawn(drawing.size, QImage::Format_ARGB32_Premultiplied);
        const qsizetype row = qsizetype(drawing.size.width()) * 4;
        for (int y = 0; y < drawing.size.height(); ++y)
            std::memcpy(drawn.scanLine(y), bytes.constData() + drawing.at + y * row, size_t(row));
        decoded.drawings.push_back(std::move(drawn));
    }
    return decoded;
}

// The only drawing of bytes that outlive every use of the image (a resource
// compiled into the program), as an image over those bytes: a large picture
// shown once is not copied. `format` is a 32-bit one whose pixels the
// drawing holds as they are (RGB32 for a picture drawn opaque). Nothing when
// the bytes are not a whole picture of one drawing, or its pixels do not lie
// on the 4-byte boundary QImage reads them on.
inline std::optional<QImage> SoleDrawingOver(const QByteArray& bytes, QImage::Format format)
{
    const std::optional<Layout> layout = Read(bytes);
    if (!layout || layout->drawings.size() != 1)
        return std::nullopt;
    const DrawingAt& drawing = layout->drawings.front();
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.constData() + drawing.at);
    if (reinterpret_cast<quintptr>(pixels) % 4 != 0)
        return std::nullopt;
    return QImage(pixels, drawing.size.width(), drawing.size.height(), qsizetype(drawing.size.width()) * 4, format);
}

} // namespace kwvd::svgdrawing
