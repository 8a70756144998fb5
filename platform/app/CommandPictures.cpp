#include "platform/app/CommandPictures.h"

#include "platform/app/PictureVerdicts.h"
#include "platform/app/SvgPicture.h"
#include "platform/app/ThemePictures.h"
#include "platform/ui/qt/LazyIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

QString ChooseIconTheme()
{
    const QString named = QIcon::themeName();
    if (!named.isEmpty() && named != QLatin1String("hicolor"))
        return named;
    // A platform without a desktop looks in no folder of the system.
    QStringList folders = QIcon::themeSearchPaths();
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        const QString icons = QDir(dir).filePath(QStringLiteral("icons"));
        if (!folders.contains(icons))
            folders << icons;
    }
    QIcon::setThemeSearchPaths(folders);
    // Themes of Debian with full-colour pictures of the standard actions.
    for (const char* theme : {"Adwaita", "Tango", "gnome", "breeze"}) {
        for (const QString& folder : folders) {
            if (QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(theme) + QStringLiteral("/index.theme")))) {
                QIcon::setThemeName(QString::fromLatin1(theme));
                return QIcon::themeName();
            }
        }
    }
    return {};
}

// A picture drawn in full at toolbar size.
bool Renders(const QIcon& icon)
{
    return !icon.isNull() && !icon.pixmap(kToolbarPictureSize).isNull();
}

// Whether the current theme's icon of that name, drawn from `file` at
// toolbar size, looks disabled, judged once per theme and name: the
// judgement draws the icon, so a verdict on the same file from an earlier
// start is taken instead.
bool ThemeIconLooksDisabled(const QString& name, const QString& file, const QIcon& icon)
{
    static QHash<QString, bool> judged;
    const QString key = QIcon::themeName() + u'/' + name;
    const auto found = judged.constFind(key);
    if (found != judged.constEnd())
        return *found;
    PictureVerdicts& kept = PictureVerdicts::Program();
    std::optional<bool> pale = kept.Find(file, kToolbarPictureSize);
    if (!pale) {
        pale = LooksDisabled(icon);
        kept.Keep(file, kToolbarPictureSize, *pale);
    }
    judged.insert(key, *pale);
    return *pale;
}

// The last resort of an installation without one of our pictures and
// without a theme: the style's own picture, so that no button is blank.
QIcon StandInPicture(const QString& resource)
{
    static bool warned = false;
    if (!warned) {
        warned = true;
        qWarning("A command picture cannot be read: %s", qPrintable(resource));
    }
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

QIcon ResolveNow(const QString& themeName, const QString& svg, PictureColours colours)
{
    QIcon themed;
    // A theme's pictures are shaded in full colour: a shallow screen gets
    // our flat set.
    if (!themeName.isEmpty() && colours == PictureColours::Full) {
        EnsureIconTheme();
        std::vector<ThemeFile> files = FindThemeFiles(QIcon::themeSearchPaths(), QIcon::themeName(), themeName);
        const ThemeFile* judged = BestThemeFile(files, kToolbarPictureSize, 1);
        const QString judgedFile = judged != nullptr ? judged->file : QString();
        themed = ThemePictureOf(themeName, std::move(files));
        if (!themed.isNull() && !ThemeIconLooksDisabled(themeName, judgedFile, themed))
            return themed;
    }
    const QString resource = svg.isEmpty() ? QString() : PictureResource(qPrintable(svg), colours);
    if (!resource.isEmpty()) {
        const QIcon ours = SvgPicture(resource);
        if (!ours.isNull())
            return ours;
    }
    // Our SVG cannot be read: a pale picture from the theme is better than
    // none, and on a shallow screen still better than a blank button.
    if (themed.isNull() && !themeName.isEmpty())
        themed = ThemePicture(themeName);
    if (Renders(themed))
        return themed;
    return StandInPicture(resource.isEmpty() ? themeName : resource);
}

} // namespace

PictureColours ScreenPictureColours()
{
    if (qEnvironmentVariable("KWVD_PICTURE_COLOURS") == QLatin1String("16"))
        return PictureColours::Sixteen;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->depth() <= 4 ? PictureColours::Sixteen : PictureColours::Full;
}

QString PictureResource(const char* svg, PictureColours colours)
{
    const QString name = QString::fromLatin1(svg) + QStringLiteral(".svg");
    if (colours == PictureColours::Sixteen) {
        const QString flat = QStringLiteral(":/kwvd/pictures/16/") + name;
        if (QFile::exists(flat))
            return flat;
    }
    return QStringLiteral(":/kwvd/pictures/") + name;
}

// A picture is looked up or drawn when it is first shown: a frame makes an
// action for every command of its menus at start, and most of them are not
// seen before a menu opens, nor the buttons a narrow window's bars hide. The
// stand-in is never null, so asking whether there is a picture makes none.
QIcon ResolvePicture(const char* themeName, const char* svg, PictureColours colours)
{
    const QString theme = themeName != nullptr ? QString::fromLatin1(themeName) : QString();
    const QString ours = svg != nullptr ? QString::fromLatin1(svg) : QString();
    return LazyIcon([theme, ours, colours] { return ResolveNow(theme, ours, colours); }, LazyIconNull::Never);
}

QIcon CommandIcon(std::span<const CommandPicture> table, UINT command, PictureColours colours)
{
    const auto row = std::find_if(table.begin(), table.end(),
                                  [command](const CommandPicture& entry) { return entry.command == command; });
    return row != table.end() ? ResolvePicture(row->themeName, row->svg, colours) : QIcon();
}

// QColor's own conversions, three a pixel, were most of a theme picture's
// judgement; the same figures come from the pixel's largest and smallest
// channel alone, computed in QColor's order and precision so that they round
// as its do.
PixelJudgement JudgePixel(QRgb pixel)
{
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    // A 16-bit figure to 0-255, rounded as QColor's getters round it.
    const auto to8 = [](float unit) {
        const int t = qRound(unit * USHRT_MAX) + 0x80;
        return (t - (t >> 8)) >> 8;
    };
    const float max = float(high * 257) / float(USHRT_MAX);
    const float min = float(low * 257) / float(USHRT_MAX);
    const float delta = max - min;
    const int saturation = qFuzzyIsNull(delta) ? 0 : to8(delta / max);
    return {saturation >= 96 && high >= 64, to8(0.5f * (max + min)) < 96};
}

// Judged on the enabled picture alone: how Qt greys a picture depends on the
// style's palette, which the designer's looks change.
bool LooksDisabled(const QIcon& icon)
{
    const QImage picture = icon.pixmap(kToolbarPictureSize).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    int coloured = 0;
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) < 128)
                continue;
            ++opaque;
            const PixelJudgement judged = JudgePixel(row[x]);
            coloured += judged.coloured ? 1 : 0;
            dark += judged.dark ? 1 : 0;
        }
    }
    if (opaque == 0)
        return true;
    return coloured * 5 < opaque && dark * 20 < opaque * 3;
}

QString EnsureIconTheme()
{
    static const QString theme = ChooseIconTheme();
    return theme;
}
