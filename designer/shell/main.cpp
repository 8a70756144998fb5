// The designer program.

#include "designer/shell/WVDDesignerApp.h"
#include "platform/app/FirstPaintMark.h"
#include "platform/app/StartupTuning.h"
#include "platform/app/TerminationRequests.h"
#include "platform/ui/ConsolePromptService.h"
#include "platform/ui/qt/QtPromptService.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    PrepareStartupHeap();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KWVD Designer"));
    QApplication::setOrganizationName(QStringLiteral("Qorvane"));
    kwvd::InstallFirstPaintMark();
    HoldPaintHelpersUntilFirstPaint();
    // Without a screen (printing from a script) nobody could answer a box.
    if (IsHeadlessPlatform())
        SetPrompts(std::make_shared<ConsolePromptService>());
    else
        InstallQtPrompts();

    CWVDDesignerApp designer;
    // A kill or a lost terminal asks nothing (no box could be answered),
    // but the exit steps still write the recent files and the preferences,
    // as a logout does.
    RouteTerminationRequests([] {
        CloseModalWindows();
        QApplication::quit();
    });
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!designer.InitInstance(arguments) || !designer.ShouldRun() || TerminationRequested())
        return designer.ExitInstance();
    const int code = QApplication::exec();
    designer.ExitInstance();
    return code;
}
