#pragma once
// An icon of one of our SVG pictures, read and parsed once when it is made
// and drawn at each size and mode when first asked for. A picture of our
// resources drawn when the program was built (SvgDrawing.h) starts with
// those drawings, and its SVG is read only for another size. The icon engine Qt
// finds for a ".svg" file parses the file again for every size, mode and
// question about its size; a tool bar asks all three of every button before
// its first paint.
//
// The picture of a mode other than Normal is the style's, made from the
// normal one (QStyle::generatedIconPixmap), as for Qt's own icons.

#include <QIcon>
#include <QString>

// The icon of the SVG file or resource at `path`; a null icon when the file
// cannot be read or is not an SVG picture.
QIcon SvgPicture(const QString& path);
