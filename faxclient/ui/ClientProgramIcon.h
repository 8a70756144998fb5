#pragma once
// The program's icon (resource 2), drawn here rather than loaded: a fax
// page coming out of a host cabinet.

#include <QIcon>

QIcon ClientProgramIcon();
