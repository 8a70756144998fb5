#include "faxclient/ui/ClientHelp.h"

#include "platform/help/HtmlHelp.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ClientHelpFilePath()
{
    // Beside the program in the build tree; in the data folder when installed.
    const QDir program(QCoreApplication::applicationDirPath());
    const QString beside = program.filePath(QStringLiteral("client-help/index.html"));
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral("../share/kwvd/help/client/index.html")));
    return !QFileInfo(beside).isFile() && QFileInfo(installed).isFile() ? installed : beside;
}

bool ShowClientHelp(DWORD context)
{
    const QString page = ClientHelpFilePath();
    if (context != 0 && kwvd::HtmlHelp(page, HH_HELP_CONTEXT, context))
        return true;
    if (kwvd::HtmlHelp(page, HH_DISPLAY_TOC, 0))
        return true;
    AfxMessageBox(QStringLiteral("The help page %1 could not be opened.").arg(QDir::toNativeSeparators(page)),
                  MB_OK | MB_ICONINFORMATION);
    return false;
}
