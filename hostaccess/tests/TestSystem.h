#pragma once
// The name of the system the library's tests set up on the emulated host.

#include <QString>

inline const QString kSystem = QStringLiteral("KWVDSYS");
