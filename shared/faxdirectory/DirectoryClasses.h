#pragma once
// Registration of the directory's serialisable classes and of its texts, so
// that an archive finds "CDirEntry" by the name stored in a directory file.
// The fax addressing library and the fax client call it at start (and tests
// before any archive is read). Each program keeps its own string ids; the
// texts are the same but for the blanks after "Cannot open Directory:".

#include "platform/framework/Types.h"
#include "shared/faxdirectory/QorDir.h"

#include <QString>

namespace faxdir {

// The directory's own texts, looked up by the variant's string id.
enum class DirText {
    NotADirectoryFile,     // "Not a Darvel Directory File"
    LatestVersionRequired, // an entry of a schema this build does not know
    CannotOpenDirectory,   // followed by the path
    HostDirectoryName,     // "AS400 DIRECTORY"
    HostDirectoryFile,     // "ADIRFAX"
    Logo1,                 // library only
    Logo2,                 // library only
    DamagedFileKept,       // %1 the file, %2 where it was kept
    SettingsFileKept,      // the same for the settings archive
};

// The string id of a text in the variant's string table.
UINT DirTextId(DirVariant variant, DirText text);

// The text from the string table, or the built-in one when the table has
// none (a program that has not registered its texts yet still reads them).
QString LoadDirText(DirVariant variant, DirText text);

// Registers CDirEntry and CQorDir and both variants' texts.
void RegisterDirectoryClasses();

} // namespace faxdir
