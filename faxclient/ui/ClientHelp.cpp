#include "faxclient/ui/ClientHelp.h"

#include "platform/help/HtmlHelp.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"

#include <QCoreApplication>
#include <QDir>

QString ClientHelpFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("client-help/index.html"));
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
