#include "shared/faxdialogs/DirectoryBrowse.h"

#include "platform/ui/PromptService.h"
#include "shared/faxdirectory/QorDir.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString StartFolder(const CQorDir& directory)
{
    // The host's directory is a name, not a file: it has no folder.
    const QFileInfo current(directory.CurrentPath());
    if (current.isAbsolute() && current.dir().exists())
        return current.absolutePath();
    return directory.DataFolder();
}

} // namespace

QString BrowseForDirectoryFile(const CQorDir& directory)
{
    FileDialogRequest request;
    request.filter = QStringLiteral("Directory Files (*.dir) | *.dir | All Files (*.*) | *.* ||");
    request.fileName = QStringLiteral("*.dir");
    request.defaultExtension = QStringLiteral("dir");
    request.fileMustExist = false;
    request.confirmOverwrite = true;
    request.initialFolder = StartFolder(directory);
    // Names on this system keep their case: the file chosen is the file
    // opened.
    return Prompts().GetOpenFileName(request);
}
