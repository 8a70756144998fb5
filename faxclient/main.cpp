// The fax client program.

#include "faxclient/ui/ClientApp.h"
#include "platform/ui/ConsolePromptService.h"
#include "platform/ui/qt/QtPromptService.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Client"));
    // Without a screen nobody could answer a box.
    if (IsHeadlessPlatform())
        SetPrompts(std::make_shared<ConsolePromptService>());
    else
        InstallQtPrompts();

    CClientApp client;
    if (!client.InitInstance()) {
        client.ExitInstance();
        // A start that brought the running client forward has done its job.
        return client.RaisedOtherInstance() ? 0 : 1;
    }
    const int code = QApplication::exec();
    const int exitCode = client.ExitInstance();
    return code != 0 ? code : exitCode;
}
