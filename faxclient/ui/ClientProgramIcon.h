#pragma once
// The program's icon (resource 2): the SVG the desktop entry installs
// (packaging/desktop/kwvd-client.svg), built into the program, so that the
// window and the desktop show one picture.

#include <QIcon>

QIcon ClientProgramIcon();
