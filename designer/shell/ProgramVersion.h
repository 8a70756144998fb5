#pragma once
// The program's version and the text the about box and the splash show.

#include "platform/framework/Types.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

struct ProductVersion
{
    WORD major = 0;
    WORD minor = 0;
    WORD build = 0;
    WORD revision = 0;
};

// 6.27.59.28.
ProductVersion GetProductVersion();

// "Version 6  (build 27)" from the two numbers of the most significant half;
// without a version the fixed text of string 243.
QString GetVersionText(const std::optional<ProductVersion>& version);
QString GetVersionText();

// The picture behind the splash and at the top of the about box, drawn from
// the painter's origin; the splash draws it straight into its window.
QSize BrandPictureSize();
void DrawBrandPicture(QPainter& painter);
QPixmap DrawBrandBitmap();
// The face of the title written over the brand picture.
QFont BrandTitleFont();

// The splash as it shows: the brand picture with the version text over its
// bottom right.
QImage DrawSplashPicture(const QString& versionText);
// What the splash's look depends on here: its texts, the screen's
// resolution and colours, the faces asked for and those Qt gives for them.
QString SplashPictureKey(const QString& versionText);
// Whether a splash drawn under `key` is the one this start would draw with
// that version text and those faces installed.
bool SplashKeyFits(const QString& key, const QString& versionText, const QStringList& installedFaces);
// The splash as drawn when the program was built, when it is the one
// DrawSplashPicture would draw here (same texts, resolution and colours,
// and the faces it was drawn in installed); else a null image. It spares
// the start the splash's two faces and their text.
QImage BuiltSplashPicture(const QString& versionText);
