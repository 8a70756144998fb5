#pragma once
// The pictures of the designer's commands on its toolbars and menus.
//
// The standard commands (files, edit, print, help, paging) take the
// desktop's icon theme by their freedesktop names; where no theme has one,
// and for the element tools and the pane commands, the pictures are drawn
// here. Each drawn picture comes in two sets: the high-colour one (shaded,
// smooth) and the low-colour one (flat colours of the 16-colour palette,
// hard edges) that the Windows 2000 look and shallow screens use. Every
// picture is a drawing of what the command does or inserts, never a letter.

#include "platform/framework/Types.h"

#include <QIcon>
#include <QString>

class QPainter;

// The side of a toolbar picture, in pixels.
inline constexpr int kToolbarPictureSize = 16;

// The freedesktop icon name of a standard command; empty for the commands
// the designer draws itself.
QString CommandThemeName(UINT command);

// Draws the designer's own picture of a command on a 16 by 16 square; false
// (nothing drawn) for a command that has no picture.
bool DrawCommandPicture(QPainter& painter, UINT command, BOOL highColour);

// The picture of a command: the theme's icon when the high-colour set is
// asked for and the theme has one, else the drawn one. A null icon for a
// command that has no picture.
QIcon CommandIcon(UINT command, BOOL highColour);

// Makes sure Qt looks in an installed freedesktop theme: a session without
// a desktop names none, and then the first installed of the themes Debian
// ships with full-colour pictures is used. Returns the theme in use, empty
// when none is installed (every picture is then drawn).
QString EnsureIconTheme();
