// A settings archive of arbitrary bytes: read by both programs, then stored
// with a new sender, which must find every name it read again.

#include "platform/framework/Exceptions.h"
#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"
#include "shared/faxdirectory/SettingsArchive.h"
#include "shared/faxdirectory/fuzz/FuzzFolder.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (faxdir::RegisterDirectoryClasses(), true);
    (void)registered;
    const QString path = WriteFuzzInput(QStringLiteral("Darvel.dat"), data, size);
    std::vector<std::string> senders;
    CQorDir dir(DirVariant::Library);
    bool readable = true;
    try {
        faxdir::LoadSettingsArchive(path, senders, dir);
    } catch (const CException&) {
        readable = false;
    }
    const std::vector<std::string> stored = faxdir::StoreSettingsArchive(path, dir, "Fuzz Sender");
    std::vector<std::string> reread;
    CQorDir client(DirVariant::Client);
    if (!faxdir::LoadSettingsArchive(faxdir::SettingsArchivePath(FuzzFolder(), QStringLiteral("DARVEL.DAT")), reread,
                                     client))
        std::abort();
    if (reread != stored || stored.empty() || std::find(stored.begin(), stored.end(), "Fuzz Sender") == stored.end())
        std::abort();
    // No name that could be read is wiped.
    if (readable && !std::all_of(senders.begin(), senders.end(), [&](const std::string& name) {
            return std::find(stored.begin(), stored.end(), name) != stored.end();
        }))
        std::abort();
    if (client.CurrentPath() != dir.CurrentPath())
        std::abort();
    return 0;
}
