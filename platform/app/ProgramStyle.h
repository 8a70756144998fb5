#pragma once
// The style a program's windows are drawn in. Qt's styles make the picture
// of a bar's overflow button for every tool bar and menu bar they build
// (three sizes read, and the first image read of a process that does not
// name its format loads every image plug-in to ask it), though such a button
// shows only when a window is too narrow for its bar. The program's style
// makes those pictures when a button is first drawn, reading Qt's own as
// PNG files so that the first does not load the image plug-ins.

#include <QString>

class QStyle;

// Makes the style of that name the application's, unless it already is;
// false when no style has that name (the current one stays).
bool UseProgramStyle(const QString& name);

// The name of the style a program runs: the one given to UseProgramStyle,
// else Qt's own name of the style.
QString ProgramStyleName(const QStyle* style);
