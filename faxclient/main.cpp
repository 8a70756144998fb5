// The fax client program.

#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/MainFrame.h"
#include "platform/app/FirstPaintMark.h"
#include "platform/app/ProgramStyle.h"
#include "platform/app/StartupTuning.h"
#include "platform/app/TerminationRequests.h"
#include "platform/framework/ProgramOptions.h"
#include "platform/ui/ConsolePromptService.h"
#include "platform/ui/qt/QtPromptService.h"

#include <QApplication>
#include <QStyle>

#include <memory>

namespace {

const char kUsage[] = "usage: %s [OPTION]...\n"
                      "The fax client: lists the host's fax queue, sends entries and shows fax pages.\n"
                      "One client runs per user and display; starting it again brings it to the front.\n"
                      "  --help     show this text and end\n"
                      "  --version  show the version and end\n"
                      "Qt's own options, such as -platform offscreen, are taken as well.\n";

} // namespace

int main(int argc, char* argv[])
{
    if (const auto status = kwvd::AnswerStandardOption(argc, argv, "kwvd-fax-client", kUsage))
        return *status;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Client"));
    // The desktop entry the program is started from: Wayland's app id, by
    // which the desktop finds its icon and name.
    QApplication::setDesktopFileName(QStringLiteral("kwvd-client"));
    UseProgramStyle(QApplication::style()->name());
    kwvd::InstallFirstPaintMark();
    HoldPaintHelpersUntilFirstPaint();
    // Without a screen nobody could answer a box.
    if (IsHeadlessPlatform())
        SetPrompts(std::make_shared<ConsolePromptService>());
    else
        InstallQtPrompts();

    CClientApp client;
    // A kill or a lost terminal ends the client as closing its window does:
    // the open dialogs go, the queue writes its cache, the frame its
    // settings. A request during the start waits in its pipe for the event
    // loop. (Before a logout the session only asks for a save: ClientApp.)
    RouteTerminationRequests([&client] { client.OnTerminationRequest(); });
    const bool started = client.InitInstance();
    // A request taken while a start-up box was up closed the box; the start
    // ended there and ends now with the exit steps, showing no window.
    if (TerminationRequested()) {
        if (CMainFrame* frame = client.MainFrame())
            frame->close();
        return client.ExitInstance();
    }
    if (!started) {
        client.ExitInstance();
        // A start that brought the running client forward has done its job.
        return client.RaisedOtherInstance() ? 0 : 1;
    }
    const int code = QApplication::exec();
    const int exitCode = client.ExitInstance();
    return code != 0 ? code : exitCode;
}
