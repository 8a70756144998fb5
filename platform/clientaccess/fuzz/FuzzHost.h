#pragma once
// The emulated host the data queue targets fuzz against: a store in the
// scratch folder with one system and one library.

#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/HostStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace kwvd::fuzz {

inline const char* const kFuzzSystem = "KWVDSYS";
inline const char* const kFuzzLibrary = "KWVD";

inline void SetUpFuzzHost()
{
    using namespace kwvd::clientaccess;
    qputenv("KWVD_EMUHOST", ScratchFolder().filePath(QStringLiteral("host")).toLocal8Bit());
    HostSystem system;
    system.name = QString::fromLatin1(kFuzzSystem);
    system.ccsid = 285;
    system.userId = QStringLiteral("FUZZER");
    QString error;
    if (!AddSystem(system, true, &error) || !AddLibrary(system.name, QString::fromLatin1(kFuzzLibrary), &error))
        Fail(qPrintable(error));
}

} // namespace kwvd::fuzz
