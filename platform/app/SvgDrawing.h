#pragma once
// One of our SVG pictures drawn at one size, and the form of a picture drawn
// at toolbar size when the program is built. The build's tool and the
// program draw with this one function, so the picture drawn beforehand is
// the one the program would draw.
//
// A drawn picture: the 8 bytes "KWVDPIC1", then the SVG's own width and
// height and the drawn width and height (32-bit, little-endian), then the
// drawn pixels, premultiplied ARGB32, row after row with no padding.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace kwvd::svgdrawing {

// The side at which pictures are drawn when the program is built: the
// tool bars' and menus'.
inline constexpr int kDrawnSide = 16;
inline constexpr char kMagic[8] = {'K', 'W', 'V', 'D', 'P', 'I', 'C', '1'};
inline constexpr qsizetype kHeaderSize = 8 + 4 * 4;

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

inline QByteArray Encode(QSize own, const QImage& drawn)
{
    QByteArray bytes(kMagic, sizeof kMagic);
    for (const int value : {own.width(), own.height(), drawn.width(), drawn.height()}) {
        const qint32 little = qToLittleEndian(qint32(value));
        bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
    }
    const qsizetype row = qsizetype(drawn.width()) * 4;
    for (int y = 0; y < drawn.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(drawn.constScanLine(y)), row);
    return bytes;
}

struct Decoded
{
    QSize own;
    QImage drawn;
};

// Nothing for bytes that are not a whole drawn picture.
inline std::optional<Decoded> Decode(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    qint32 values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = qFromLittleEndian<qint32>(bytes.constData() + sizeof kMagic + 4 * i);
    const QSize own(values[0], values[1]);
    const QSize size(values[2], values[3]);
    if (own.isEmpty() || size.isEmpty() || size.width() > 4096 || size.height() > 4096)
        return std::nullopt;
    const qsizetype row = qsizetype(size.width()) * 4;
    if (bytes.size() != kHeaderSize + row * size.height())
        return std::nullopt;
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(drawn.scanLine(y), bytes.constData() + kHeaderSize + row * y, size_t(row));
    return Decoded{own, drawn};
}

} // namespace kwvd::svgdrawing
