#include "faxsend/DarvelHelp.h"

#include "platform/help/HtmlHelp.h"
#include "platform/ui/PromptHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

constexpr char kHelpFileName[] = "Darvel_Send.html";
constexpr char kHelpMissing[] = "The help page %1 could not be found beside the fax library.";
constexpr char kHelpNotShown[] = "The help page %1 could not be shown.";

// The folder of the module this code was loaded from: the library, or the
// program that holds its parts.
QString ModuleFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&ModuleFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

void Show(UINT command, DWORD data)
{
    const QString file = DarvelHelpFilePath();
    if (file.isEmpty()) {
        AfxMessageBox(QString::fromLatin1(kHelpMissing).arg(QString::fromLatin1(kHelpFileName)), MB_OK | MB_ICONERROR);
        return;
    }
    // A control without a topic of its own gets the contents.
    if (kwvd::HtmlHelp(file, command, data) || (command != HH_DISPLAY_TOC && kwvd::HtmlHelp(file, HH_DISPLAY_TOC, 0)))
        return;
    AfxMessageBox(QString::fromLatin1(kHelpNotShown).arg(QDir::toNativeSeparators(file)), MB_OK | MB_ICONINFORMATION);
}

} // namespace

QString DarvelHelpFilePath()
{
    // Beside the library in the build tree; installed, under share/ of the
    // prefix the library's lib/<arch> is in.
    const QString module = ModuleFolder();
    QStringList folders{module};
    if (!module.isEmpty()) {
        for (const char* share : {"/../share/kwvd/help/darvel", "/../../share/kwvd/help/darvel"})
            folders << QDir::cleanPath(module + QString::fromLatin1(share));
    }
    if (const QString extra = qEnvironmentVariable("KWVD_LIBRARY_PATH"); !extra.isEmpty())
        folders << extra;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kHelpFileName));
        if (!folder.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void ShowDarvelHelpContents()
{
    Show(HH_DISPLAY_TOC, 0);
}

void ShowDarvelHelpTopic(DWORD contextId)
{
    Show(HH_HELP_CONTEXT, contextId);
}
