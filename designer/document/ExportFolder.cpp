#include "designer/document/ExportFolder.h"

#include "designer/document/DesignerServices.h"
#include "designer/document/ExportChoice.h"
#include "designer/document/HostLibrary.h"
#include "designer/preferences/Preferences.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

const IHostLibrary& Host()
{
    return DesignerServices().HostLibrary();
}

QString HostPcinFolder(const QString& system, const QString& library)
{
    return QStringLiteral("\\\\%1\\QDLS\\%2\\PCIN\\").arg(system, library);
}

// The local folder of a host folder that can be entered, else empty.
QString EnterableFolder(const QString& hostFolder)
{
    const QString local = MapHostFolder(hostFolder);
    if (local.isEmpty())
        return {};
    const QFileInfo info(local);
    return info.isDir() && info.isExecutable() ? local : QString();
}

void RemoveBelow(const std::filesystem::path& folder)
{
    // Listed first: the folder is not changed while it is being read.
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    for (const std::filesystem::path& entry : entries) {
        std::error_code statusError;
        // symlink_status: a link to a folder is a link here, not the folder.
        if (std::filesystem::symlink_status(entry, statusError).type() == std::filesystem::file_type::directory) {
            RemoveBelow(entry);
        }
        std::error_code removeError;
        std::filesystem::remove(entry, removeError);
    }
}

// A folder a chooser can open: the folder itself when it is one here, else
// the documents folder, as Save offers, never the program's current folder
// (the chooser's own fallback for a folder it cannot show).
QString ChooserFolder(const QString& folder)
{
    const QString candidates[] = {folder, Preferences().DefaultDocDirectory,
                                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return candidate;
    }
    return QDir::homePath();
}

// What the user is told when there is no export path and no system to
// look for one on.
QString NoExportPathNoSystemText()
{
    return QStringLiteral("You do not have a valid export path, and no Server is set.  Enter the Server's System Name "
                          "on the Server page of Options (View menu), or browse to the KWVD/PCIN folder located on "
                          "the Server before you export your WVD file.");
}

} // namespace

QString MapHostFolder(const QString& hostFolder)
{
    return Host().LocalFolderOfHostFolder(hostFolder);
}

QString ExportFolderToRemember(const QString& localFolder)
{
    if (localFolder.isEmpty())
        return localFolder;
    QString withSeparator = localFolder;
    if (!withSeparator.endsWith(u'/'))
        withSeparator += u'/';
    const QString host = Host().HostFormOfFolder(withSeparator);
    return host.isEmpty() ? localFolder : host;
}

QString PathAsShown(const QString& localPath)
{
    const QString host = !localPath.isEmpty() ? Host().HostFormOfFolder(localPath) : QString();
    return host.isEmpty() ? localPath : host;
}

QString LocalExportFolder(const QString& folder)
{
    const QString local = MapHostFolder(folder);
    return local.isEmpty() ? folder : local;
}

void GetDefaultExportFolder(QString& folder)
{
    const CPreferences& prefs = Preferences();
    folder = prefs.DefaultExportPath;
    if (!folder.isEmpty()) {
        folder = ChooserFolder(LocalExportFolder(folder));
        return;
    }

    const QString system = prefs.DefaultSystem;
    const QString library = prefs.DefaultLibrary;
    if (!system.trimmed().isEmpty()) {
        folder = EnterableFolder(HostPcinFolder(system, library));
        if (folder.isEmpty())
            folder = EnterableFolder(HostPcinFolder(QLatin1Char('Q') + system, library));
        if (!folder.isEmpty())
            return;
        Prompts().MessageBox(FormatResMessage(IDS_NO_EXPORT_PATH, system), {}, MB_OK | MB_ICONINFORMATION);
    } else {
        // No Server to name: the user is told which setting is missing.
        Prompts().MessageBox(NoExportPathNoSystemText(), {}, MB_OK | MB_ICONINFORMATION);
    }
    // The host's folder cannot be shown from here.
    folder = ChooserFolder(QString());
}

QString HostImportFolder()
{
    const CPreferences& prefs = Preferences();
    if (prefs.DefaultSystem.trimmed().isEmpty())
        return {};
    for (const QString& system : {prefs.DefaultSystem, QLatin1Char('Q') + prefs.DefaultSystem}) {
        const QString mapped = MapHostFolder(HostPcinFolder(system, prefs.DefaultLibrary));
        if (!mapped.isEmpty())
            return mapped;
    }
    return {};
}

void DeleteFolderContents(const QString& path)
{
    if (path.isEmpty())
        return;
    RemoveBelow(std::filesystem::path(QFile::encodeName(path).toStdString()));
}
