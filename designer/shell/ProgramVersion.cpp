#include "designer/shell/ProgramVersion.h"

#include "designer/shell/AppStrings.h"
#include "designer/shell/SplashScreenEx.h"
#include "platform/app/CommandPictures.h"
#include "platform/app/SvgDrawing.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/StringTable.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QResource>
#include <QScreen>

#include <algorithm>

ProductVersion GetProductVersion()
{
    return ProductVersion{6, 27, 59, 28};
}

QString GetVersionText(const std::optional<ProductVersion>& version)
{
    if (!version)
        return LoadResString(AppString::DefaultVersion);
    return FormatResMessage(AppString::VersionFormat, int(version->major), int(version->minor));
}

QString GetVersionText()
{
    return GetVersionText(GetProductVersion());
}

QSize BrandPictureSize()
{
    return {420, 240};
}

// The picture is ours (designer-brand in designer/commands/pictures); the
// title over it is the string table's, so a language library's title shows.
void DrawBrandPicture(QPainter& painter)
{
    const QRect area(QPoint(0, 0), BrandPictureSize());
    painter.save();
    ResolvePicture(nullptr, "designer-brand", ScreenPictureColours()).paint(&painter, area);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(BrandTitleFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(140, 36, 270, 90), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     LoadResString(AppString::AppTitle));
    painter.restore();
}

QFont BrandTitleFont()
{
    return QFont(QStringLiteral("Sans Serif"), 20, QFont::Bold);
}

QPixmap DrawBrandBitmap()
{
    QPixmap pixmap(BrandPictureSize());
    QPainter painter(&pixmap);
    DrawBrandPicture(painter);
    return pixmap;
}

QImage DrawSplashPicture(const QString& versionText)
{
    // Opaque, as the window's own buffer is, so the text is smoothed alike.
    QImage picture(BrandPictureSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    DrawBrandPicture(painter);
    CSplashScreenEx::DrawText(painter, CSplashScreenEx::TextRectFor(picture.size()), versionText);
    painter.end();
    return picture;
}

namespace {

// The key's own lines, then a line "faces" and the faces the picture was
// drawn in, one a line.
const QLatin1StringView kFacesLine("faces");

QString ContextKey(const QString& versionText)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QStringList lines{
        LoadResString(AppString::AppTitle),
        versionText,
        screen != nullptr ? QString::number(screen->logicalDotsPerInchY(), 'f', 2) : QString(),
        screen != nullptr ? QString::number(screen->devicePixelRatio(), 'f', 2) : QString(),
        ScreenPictureColours() == PictureColours::Full ? QStringLiteral("full") : QStringLiteral("16"),
        BrandTitleFont().family(),
        CSplashScreenEx::TextFamily(),
    };
    return lines.join(u'\n');
}

} // namespace

QString SplashPictureKey(const QString& versionText)
{
    const QStringList faces{QFontInfo(BrandTitleFont()).family(),
                            QFontInfo(QFont(CSplashScreenEx::TextFamily(), 16)).family()};
    return ContextKey(versionText) + u'\n' + kFacesLine + u'\n' + faces.join(u'\n');
}

bool SplashKeyFits(const QString& key, const QString& versionText, const QStringList& installedFaces)
{
    const QString context = ContextKey(versionText) + u'\n' + kFacesLine + u'\n';
    if (!key.startsWith(context))
        return false;
    const QStringList faces = key.mid(context.size()).split(u'\n', Qt::SkipEmptyParts);
    return !faces.isEmpty() && std::all_of(faces.begin(), faces.end(), [&](const QString& face) {
        return installedFaces.contains(face);
    });
}

QImage BuiltSplashPicture(const QString& versionText)
{
    const QResource keyResource(QStringLiteral(":/kwvd/drawn/splash.key"));
    const QResource pictureResource(QStringLiteral(":/kwvd/drawn/splash.drawn"));
    if (!keyResource.isValid() || !pictureResource.isValid()
        || !SplashKeyFits(QString::fromUtf8(keyResource.uncompressedData()), versionText, QFontDatabase::families()))
        return {};
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(pictureResource.data()),
                                                     qsizetype(pictureResource.size()));
    // Drawn opaque, the picture's pixels are RGB32 as they lie in the
    // program: shown over them, the splash copies none of its 400 KB before
    // the window's own buffer (each copy a hundred fresh pages).
    if (auto inPlace = kwvd::svgdrawing::SoleDrawingOver(bytes, QImage::Format_RGB32))
        return inPlace->size() == BrandPictureSize() ? *inPlace : QImage();
    auto decoded = kwvd::svgdrawing::Decode(bytes);
    if (!decoded || decoded->drawings.size() != 1 || decoded->drawings.front().size() != BrandPictureSize())
        return {};
    return decoded->drawings.front().convertToFormat(QImage::Format_RGB32);
}
