// The designer program.

#include "designer/shell/WVDDesignerApp.h"
#include "platform/app/FirstPaintMark.h"
#include "platform/app/StartupTuning.h"
#include "platform/app/TerminationRequests.h"
#include "platform/framework/File.h"
#include "platform/framework/ProgramOptions.h"
#include "platform/ui/ConsolePromptService.h"
#include "platform/ui/qt/QtPromptService.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <memory>

namespace {

const char kUsage[] = "usage: %s [OPTION]... [FILE.wvd]\n"
                      "Lays out forms over spooled-file reports of the host and exports them as JVX files.\n"
                      "Switches begin with / or - and are read without regard to case:\n"
                      "  /p FILE                       print FILE on the default printer and end\n"
                      "  /pt FILE PRINTER [DRIVER PORT]\n"
                      "                                print FILE on PRINTER and end\n"
                      "  /NoSplash                     start without the splash screen\n"
                      "  /Tutorial                     start with the tutorial\n"
                      "  /Register, /Unregister        write or remove the program's registration\n"
                      "  --help                        show this text and end\n"
                      "  --version                     show the version and end\n"
                      "Qt's own options, such as -platform offscreen, are taken as well.\n";

} // namespace

int main(int argc, char* argv[])
{
    if (const auto status = kwvd::AnswerStandardOption(argc, argv, "KWVDDesigner", kUsage))
        return *status;
    // A size limit fails a save as a full disk does, never ends the program.
    FailWritesPastSizeLimit();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KWVD Designer"));
    // The desktop entry the program is started from: Wayland's app id, by
    // which the desktop finds its icon and name.
    QApplication::setDesktopFileName(QStringLiteral("kwvd-designer"));
    QApplication::setOrganizationName(QStringLiteral("Qorvane"));
    // The icon the desktop entry names, from the icon theme; installed, the
    // SVG beside the programs' share folder when the theme has none (the
    // build tree has neither: no icon then, and no warning of a missing file).
    const QString installedIcon =
        QApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor/scalable/apps/kwvd-designer.svg");
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kwvd-designer"),
                                                 QFileInfo::exists(installedIcon) ? QIcon(installedIcon) : QIcon()));
    kwvd::InstallFirstPaintMark();
    HoldPaintHelpersUntilFirstPaint();
    // Without a screen (printing from a script) nobody could answer a box.
    if (IsHeadlessPlatform())
        SetPrompts(std::make_shared<ConsolePromptService>());
    else
        InstallQtPrompts();

    CWVDDesignerApp designer;
    // A kill or a lost terminal asks nothing (no box could be answered):
    // unsaved work goes to a recovery copy, and the exit steps still write
    // the recent files and the preferences, as a logout does. A second
    // request waits for them.
    RouteTerminationRequests([&designer] { designer.OnTerminationRequest(); }, SecondRequest::JoinsTheFirst);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!designer.InitInstance(arguments) || !designer.ShouldRun() || TerminationRequested())
        return designer.ExitInstance();
    const int code = QApplication::exec();
    designer.ExitInstance();
    return code;
}
