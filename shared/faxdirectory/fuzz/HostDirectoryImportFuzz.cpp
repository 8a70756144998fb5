// The host's directory ADIRFAX of arbitrary bytes read by both programs:
// one entry per code, none from an incomplete tail, progress to the end.

#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"
#include "shared/faxdirectory/fuzz/FuzzFolder.h"

#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (faxdir::RegisterDirectoryClasses(), true);
    (void)registered;
    WriteFuzzInput(QStringLiteral("ADIRFAX"), data, size);
    for (DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        CQorDir dir(variant);
        dir.SetHostFolder(FuzzFolder() + u'/');
        dir.SetCurrentPath(dir.HostDirectoryName());
        std::uint64_t lastRead = 0;
        dir.SetImportProgress([&](std::uint64_t bytesRead, std::uint64_t fileSize) {
            if (bytesRead < lastRead || bytesRead > fileSize || fileSize != size)
                std::abort();
            lastRead = bytesRead;
        });
        if (!dir.LoadDirectory() || !dir.IsImported() || lastRead != size)
            std::abort();
        if (dir.EntryCount() > size / CDirEntry::kHostRecordLength)
            std::abort();
        std::set<std::string> codes;
        for (DirPosition position = dir.GetFirstEntryPosition(); position;) {
            const std::string code = dir.GetNextEntry(position);
            if (!codes.insert(code).second || (!code.empty() && code.back() == ' ') || code.size() > 19)
                std::abort();
        }
        dir.AddEntry("FUZZ", "", "", "");
        dir.Close();
    }
    return 0;
}
