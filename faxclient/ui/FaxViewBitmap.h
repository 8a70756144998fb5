#pragma once
// The fax view's bitmaps: 1 bit per pixel (Format_Mono, index 1 black),
// turned through the imaging toolkit core and scaled by a scaler of our own
// that keeps every black pixel of the rows and columns it merges, so a
// one-pixel stroke survives any reduction. Qt paints on no 1-bit image:
// pages are painted in grey and reduced by a threshold.

#include <QImage>
#include <QSize>

namespace faxbitmap {

// A display bitmap above this size is not made (a long page at a large
// magnification): the view stays blank and usable instead.
inline constexpr qint64 kMostBitmapBytes = qint64(256) * 1024 * 1024;

// A white 1-bit bitmap; null when either side is not positive or it would
// pass kMostBitmapBytes.
QImage NewMonoBitmap(int width, int height);
bool IsBlack(const QImage& bitmap, int x, int y);

// The grey picture as 1 bit: darker than the middle grey is black.
QImage ThresholdToMono(const QImage& grey);

// source stretched to size; a pixel is black when any source pixel it
// covers is. Null when the bitmap cannot be made.
QImage StretchMono(const QImage& source, QSize size);

// Turned counter-clockwise by degrees (90, 180, 270) through the core's
// turned copy; null when the core cannot turn it.
QImage RotateMono(const QImage& page, int degrees);

// The display size of a page: the sides exchanged for 90 and 270, then
// magnification per cent of them (the height only with retainAspect), or, at
// magnification 0, clientWidth wide and the height to keep the aspect when
// asked. Rounded to the nearest pixel; never more than the largest int.
QSize DisplaySize(QSize page, int magnification, bool retainAspect, int rotation, int clientWidth);

} // namespace faxbitmap
