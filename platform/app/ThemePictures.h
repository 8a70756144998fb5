#pragma once
// The desktop icon theme's pictures, found by name in the theme's folders
// as the freedesktop icon theme rules describe them. Qt's own loader reads
// every key of a theme's index through its settings parser at the first
// look-up, as much work as the rest of a tool bar's first paint; this reader
// keeps only each folder's sizes, takes the folders a name lies in from the
// theme's icon-theme.cache when it is current, and reads an inherited theme
// only when a name is not in the themes before it.

#include <QIcon>
#include <QString>
#include <QStringList>

#include <vector>

struct ThemeFolder
{
    enum class Kind {
        Fixed,
        Scalable,
        Threshold,
    };
    QString path; // under the theme's folder, e.g. "16x16/legacy"
    Kind kind = Kind::Threshold;
    int size = 0;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;
    int scale = 1;
};

struct ThemeFile
{
    QString file;
    ThemeFolder folder;
    bool scalable = false; // an SVG, drawn at any size
};

// Every file of the picture `name` in the first of `theme` and the themes
// it inherits (hicolor last) that has it, under those search folders; PNG
// files before SVG ones. Empty when no theme has the name.
std::vector<ThemeFile> FindThemeFiles(const QStringList& searchPaths, const QString& theme, const QString& name);

// The file among `files` drawn best at `size` pixels on a screen of that
// integer scale: the first whose folder fits the size, else the nearest.
// Null when `files` is empty.
const ThemeFile* BestThemeFile(const std::vector<ThemeFile>& files, int size, int scale);

// The picture of that name in Qt's current theme (QIcon::themeName() under
// QIcon::themeSearchPaths()); null when the theme has no such name. Its files
// are read when it is first drawn.
QIcon ThemePicture(const QString& name);

// The picture `name` drawn from `files` (FindThemeFiles' answer), for a
// caller that looked the files up itself.
QIcon ThemePictureOf(const QString& name, std::vector<ThemeFile> files);
