#include "faxsend/DarvelCall.h"

#include "faxsend/DarvelHelp.h"
#include "faxsend/FaxAddressDlg.h"
#include "faxsend/directory/DirectoryClasses.h"
#include "faxsend/ui/ConfirmEntryDlg.h"
#include "faxsend/ui/CoverTextDlg.h"
#include "faxsend/ui/DirControlDlg.h"
#include "platform/framework/Exceptions.h"
#include "platform/ui/ConsolePromptService.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/qt/QtPromptService.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <exception>

namespace {

constexpr char kCaption[] = "Darvel Fax";

// The application object a caller without Qt gets; it lives as long as the
// process, as Qt allows only one.
bool EnsureApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance())
        return qobject_cast<QApplication*>(existing) != nullptr && QThread::currentThread() == existing->thread();
    static int argc = 1;
    static char name[] = "Darvel_Send";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
}

} // namespace

CDarvelCall::CDarvelCall()
{
    m_canShow = EnsureApplication();
    if (!m_canShow)
        return;
    if (!PromptsInstalled()) {
        m_promptsInstalled = true;
        // Without a screen nobody could answer a box: the messages go to
        // standard error with their default answers.
        if (IsHeadlessPlatform())
            SetPrompts(std::make_shared<ConsolePromptService>());
        else
            InstallQtPrompts();
    }
    m_previousHelp = SetHelpRequestHandler([](const HelpRequest& request) { ShowDarvelHelpTopic(request.contextId); });
    if (m_previousHelp)
        SetHelpRequestHandler(std::move(m_previousHelp));
    else
        m_helpInstalled = true;
    m_caption.emplace(QString::fromLatin1(kCaption));
}

CDarvelCall::~CDarvelCall()
{
    m_caption.reset();
    if (m_helpInstalled)
        SetHelpRequestHandler({});
    if (m_promptsInstalled)
        SetPrompts(nullptr);
}

int RunFaxAddressRequest(const std::string& keyName)
{
    try {
        const CDarvelCall call;
        if (!call.CanShowDialogs()) {
            std::fprintf(stderr, "GetFaxAddress: the calling program's Qt application shows no windows\n");
            return 0;
        }
        faxdir::RegisterDirectoryClasses();
        RegisterCoverTextDlgStrings();
        RegisterDirControlDlgStrings(DirVariant::Library);
        RegisterConfirmEntryDlgStrings();
        CFaxAddressDlg dialog(keyName);
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    } catch (const CException& error) {
        std::fprintf(stderr, "GetFaxAddress: %s\n", error.GetErrorMessage().toLocal8Bit().constData());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "GetFaxAddress: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "GetFaxAddress: an unknown failure\n");
    }
    return 0;
}
