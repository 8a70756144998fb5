// A directory file of arbitrary bytes loaded by both programs' directories:
// either every entry is there or none, and a save after an edit keeps the
// file it could not read.

#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"
#include "shared/faxdirectory/fuzz/FuzzFolder.h"

#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (faxdir::RegisterDirectoryClasses(), true);
    (void)registered;
    for (DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        const QString path = WriteFuzzInput(QStringLiteral("fuzz.dir"), data, size);
        CQorDir dir(variant);
        dir.SetCurrentPath(path);
        const BOOL loaded = dir.LoadDirectory();
        if (!loaded && dir.EntryCount() != 0)
            std::abort();
        size_t walked = 0;
        for (DirPosition position = dir.GetFirstEntryPosition(); position;) {
            dir.GetNextEntry(position);
            ++walked;
        }
        if (walked != dir.EntryCount())
            std::abort();
        dir.AddEntry("FUZZ", "Company", "0123", "Attention");
        dir.Close();
        // A file that could not be read is kept, never written over.
        if (!loaded && size > 0 && !QFileInfo::exists(path + QStringLiteral(".damaged")))
            std::abort();
        CQorDir again(variant);
        again.SetCurrentPath(path);
        if (!again.LoadDirectory() || again.EntryCount() != walked + 1)
            std::abort();
    }
    return 0;
}
