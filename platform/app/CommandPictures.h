#pragma once
// The pictures of a program's commands, as data: each program keeps one
// table of (command, freedesktop icon name, SVG of ours) and every picture
// is resolved here, so the programs look alike for the commands they share.
//
// A picture is the desktop theme's icon when the theme has the name and the
// icon does not look disabled (the legacy pictures of some themes are so
// pale that an enabled button reads as a greyed one); else our SVG, from the
// resources under ":/kwvd/pictures/". On a 16-colour screen the theme is not
// asked and our flat set under ":/kwvd/pictures/16/" is taken where a
// picture has one.

#include "platform/framework/Types.h"

#include <QIcon>
#include <QRgb>
#include <QString>

#include <span>

// The side of a toolbar picture, in pixels.
inline constexpr int kToolbarPictureSize = 16;

struct CommandPicture
{
    UINT command;
    const char* themeName; // nullptr: ours in every theme
    const char* svg;       // the base name of our SVG
};

enum class PictureColours {
    Full,
    Sixteen,
};

// Sixteen on a screen of 4 bits or fewer, or when KWVD_PICTURE_COLOURS is
// "16" (a shallow screen is not at hand in a test); Full otherwise.
PictureColours ScreenPictureColours();

// The picture of one pair of names, made when it is first drawn or sized;
// never null (the last resort is the style's file picture).
QIcon ResolvePicture(const char* themeName, const char* svg, PictureColours colours);

// The picture of a command by its program's table; a null icon for a
// command without a row.
QIcon CommandIcon(std::span<const CommandPicture> table, UINT command, PictureColours colours);

// True when an icon's enabled picture at toolbar size looks greyed: under
// 20% of its opaque pixels are of a strong colour and under 15% are dark.
bool LooksDisabled(const QIcon& icon);

// What LooksDisabled asks of one opaque pixel: a strong colour is an HSV
// saturation of 96 or more at a value of 64 or more, dark an HSL lightness
// under 96, each on QColor's 0-255 scales and to its rounding.
struct PixelJudgement
{
    bool coloured;
    bool dark;
};
PixelJudgement JudgePixel(QRgb pixel);

// Makes sure Qt looks in an installed freedesktop theme: a session without
// a desktop names none, and then the first installed of the themes Debian
// ships with full-colour pictures is used. Returns the theme chosen at the
// first call, empty when none is installed (every picture is then ours).
QString EnsureIconTheme();

// The resource path of our SVG of that name for those colours: the 16-colour
// one where it exists, else the full one.
QString PictureResource(const char* svg, PictureColours colours);
