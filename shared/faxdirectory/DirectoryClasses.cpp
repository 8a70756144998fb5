#include "shared/faxdirectory/DirectoryClasses.h"

#include "platform/ui/StringTable.h"
#include "shared/faxdirectory/DirEntry.h"

#include <array>

namespace faxdir {

namespace {

struct DirTextRow
{
    DirText text;
    UINT libraryId;
    UINT clientId; // 0: the client has no such text
    const char* libraryText;
    const char* clientText;
};

// The client's ids lie in its own table beside its other texts; the
// library's are its own.
constexpr std::array kDirTexts = {
    DirTextRow{DirText::NotADirectoryFile, 20101, 24760, "Not a Darvel Directory File", "Not a Darvel Directory File"},
    DirTextRow{DirText::LatestVersionRequired, 20102, 24761,
               "Latest Version of Darvel  driver required to read this file",
               "Latest Version of Darvel  driver required to read this file"},
    DirTextRow{DirText::CannotOpenDirectory, 20103, 24762, "Cannot open Directory: ", "Cannot open Directory:  "},
    DirTextRow{DirText::HostDirectoryName, 20104, 24763, "AS400 DIRECTORY", "AS400 DIRECTORY"},
    DirTextRow{DirText::HostDirectoryFile, 20105, 24764, "ADIRFAX", "ADIRFAX"},
    DirTextRow{DirText::Logo1, 20106, 0, "LOGO1", ""},
    DirTextRow{DirText::Logo2, 20107, 0, "LOGO2", ""},
    DirTextRow{DirText::DamagedFileKept, 20108, 24765, "The directory file %1 could not be read. It was kept as %2.",
               "The directory file %1 could not be read. It was kept as %2."},
    DirTextRow{DirText::SettingsFileKept, 20109, 24766, "The settings file %1 could not be read. It was kept as %2.",
               "The settings file %1 could not be read. It was kept as %2."},
};

const DirTextRow& RowOf(DirText text)
{
    for (const DirTextRow& row : kDirTexts) {
        if (row.text == text)
            return row;
    }
    return kDirTexts.front();
}

} // namespace

UINT DirTextId(DirVariant variant, DirText text)
{
    const DirTextRow& row = RowOf(text);
    return variant == DirVariant::Library ? row.libraryId : row.clientId;
}

QString LoadDirText(DirVariant variant, DirText text)
{
    const DirTextRow& row = RowOf(text);
    const UINT id = DirTextId(variant, text);
    if (id == 0)
        return {};
    if (std::optional<QString> found = StringTable::Find(id))
        return *found;
    return QString::fromUtf8(variant == DirVariant::Library ? row.libraryText : row.clientText);
}

void RegisterDirectoryClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CDirEntry));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CQorDir));
    for (const DirTextRow& row : kDirTexts) {
        StringTable::Add(row.libraryId, QString::fromUtf8(row.libraryText));
        if (row.clientId != 0)
            StringTable::Add(row.clientId, QString::fromUtf8(row.clientText));
    }
}

} // namespace faxdir
