#pragma once
// The looks a program's command pictures are checked under: no icon theme,
// the Adwaita theme (installed by scripts/install-deps) and a 16-colour
// screen, each set for one scope (PictureLookScope); what every picture must
// be in each (PictureFaults) and what keeps them from a 16-colour screen
// (SixteenColourFaults); and the tool bars saved as a picture under
// build/screenshots/toolbars (SaveToolBarsPicture) for a person to look at.

#include "platform/app/CommandPictures.h"
#include "tests/support/ScopedEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

enum class PictureLook {
    NoTheme,
    Adwaita,
    SixteenColours,
};

inline const char* LookName(PictureLook look)
{
    switch (look) {
    case PictureLook::NoTheme:
        return "NoTheme";
    case PictureLook::Adwaita:
        return "Adwaita";
    case PictureLook::SixteenColours:
        return "SixteenColours";
    }
    return "?";
}

inline void PrintTo(PictureLook look, std::ostream* out)
{
    *out << LookName(look);
}

inline const PictureLook kPictureLooks[] = {PictureLook::NoTheme, PictureLook::Adwaita, PictureLook::SixteenColours};

// The theme and the colours of one look, put back when the scope ends. A
// program asks for its pictures after the scope is made.
class PictureLookScope
{
public:
    explicit PictureLookScope(PictureLook look) : m_colours("KWVD_PICTURE_COLOURS"), m_theme(QIcon::themeName())
    {
        // The program's own choice runs once; the look overrides it.
        EnsureIconTheme();
        m_colours.Unset();
        switch (look) {
        case PictureLook::NoTheme:
            QIcon::setThemeName(QString());
            break;
        case PictureLook::Adwaita:
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            m_available = QIcon::hasThemeIcon(QStringLiteral("document-save"));
            break;
        case PictureLook::SixteenColours:
            m_colours.Set(QStringLiteral("16"));
            break;
        }
    }
    ~PictureLookScope() { QIcon::setThemeName(m_theme); }
    PictureLookScope(const PictureLookScope&) = delete;
    PictureLookScope& operator=(const PictureLookScope&) = delete;

    // False when the look's theme is not installed.
    bool Available() const { return m_available; }

private:
    ScopedEnv m_colours;
    QString m_theme;
    bool m_available = true;
};

// What is wrong with a command's picture: missing or blank at 16 or 24
// pixels, or its enabled picture the same as its disabled one. Empty when
// nothing is.
inline std::vector<std::string> PictureFaults(const QIcon& icon)
{
    std::vector<std::string> faults;
    if (icon.isNull())
        return {"no picture"};
    for (const int size : {16, 24}) {
        const QImage enabled = icon.pixmap(size, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage disabled = icon.pixmap(size, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        const std::string at = " at " + std::to_string(size) + " px";
        if (enabled.isNull() || enabled.width() < size * 3 / 4) {
            faults.push_back("no picture" + at);
            continue;
        }
        int opaque = 0;
        for (int y = 0; y < enabled.height(); ++y)
            for (int x = 0; x < enabled.width(); ++x)
                opaque += qAlpha(enabled.pixel(x, y)) > 0 ? 1 : 0;
        if (opaque < size * size / 8)
            faults.push_back("blank" + at);
        if (enabled == disabled)
            faults.push_back("enabled looks as disabled" + at);
    }
    return faults;
}

inline std::string Describe(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += (text.empty() ? "" : ", ") + fault;
    return text;
}

// What keeps our pictures from being read on a 16-colour screen: a colour
// of a picture under ":/kwvd/pictures/16/" outside the 16 of such a screen,
// or a picture of other colours without a 16-colour one. Empty when nothing.
inline std::vector<std::string> SixteenColourFaults()
{
    static const QStringList palette = {
        "#000000", "#800000", "#008000", "#808000", "#000080", "#800080", "#008080", "#c0c0c0",
        "#808080", "#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#ffffff",
    };
    const auto colours = [](const QString& path) {
        QFile file(path);
        QStringList found;
        if (!file.open(QIODevice::ReadOnly))
            return QStringList{QStringLiteral("unreadable")};
        static const QRegularExpression hex(QStringLiteral("#[0-9a-fA-F]{6}"));
        for (auto match = hex.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();)
            found << match.next().captured().toLower();
        return found;
    };
    std::vector<std::string> faults;
    const QDir full(QStringLiteral(":/kwvd/pictures"));
    for (const QString& name : full.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        const QString flat = full.filePath(QStringLiteral("16/") + name);
        const bool hasFlat = QFile::exists(flat);
        for (const QString& colour : colours(hasFlat ? flat : full.filePath(name)))
            if (!palette.contains(colour))
                faults.push_back(name.toStdString() + (hasFlat ? " (16 colours)" : "") + " uses "
                                 + colour.toStdString());
    }
    return faults;
}

// The bars one under another as they are drawn (a command that cannot run
// there greyed), each followed by a row of its buttons' enabled pictures and
// one of their disabled pictures, saved as
// build/screenshots/toolbars/<name>.png.
inline bool SaveToolBarsPicture(const std::vector<QToolBar*>& bars, const QString& name)
{
    std::vector<QImage> shots;
    int width = 0;
    int height = 0;
    for (QToolBar* bar : bars) {
        shots.push_back(bar->grab().toImage());
        width = std::max(width, shots.back().width());
        height += shots.back().height() + 4 + 2 * 24;
    }
    QImage sheet(width + 8, height + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = 4;
    for (size_t i = 0; i < bars.size(); ++i) {
        painter.drawImage(4, y, shots[i]);
        y += shots[i].height() + 4;
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            int x = 8;
            for (QAction* action : bars[i]->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                painter.drawPixmap(x, y, action->icon().pixmap(16, mode));
                x += 24;
            }
            y += 24;
        }
    }
    painter.end();
    const QString folder = QStringLiteral(KWVD_SCREENSHOT_DIR "/toolbars");
    return QDir().mkpath(folder) && sheet.save(folder + u'/' + name + QStringLiteral(".png"));
}
