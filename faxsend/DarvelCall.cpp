#include "faxsend/DarvelCall.h"

#include "faxsend/CallerState.h"
#include "faxsend/DarvelHelp.h"
#include "faxsend/FaxAddressDlg.h"
#include "faxsend/FaxRegistry.h"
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
#include <memory>

namespace {

constexpr char kCaption[] = "Darvel Fax";

// The platforms Qt would try for the caller: its QT_QPA_PLATFORM, else the
// session's.
QByteArray WantedPlatforms()
{
    if (const QByteArray named = qgetenv("QT_QPA_PLATFORM"); !named.isEmpty())
        return named;
    return qgetenv("XDG_SESSION_TYPE") == "wayland" ? QByteArray("wayland;xcb") : QByteArray("xcb");
}

bool IsScreenless(const QByteArray& platform)
{
    return platform == "offscreen" || platform == "minimal";
}

// The application object a caller without Qt gets; it lives as long as the
// process, as Qt allows only one. Without a display Qt would end the
// process: the offscreen platform is its last choice, and the call is told
// that no display could be opened.
struct CallerApplication
{
    bool usable = false;
    bool displayMissing = false;
};

CallerApplication EnsureApplication()
{
    static bool madeWithoutDisplay = false;
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        const bool usable =
            qobject_cast<QApplication*>(existing) != nullptr && QThread::currentThread() == existing->thread();
        return {usable, madeWithoutDisplay};
    }
    const QByteArray wanted = WantedPlatforms();
    const bool screenlessWanted = wanted.split(';').contains("offscreen") || IsScreenless(wanted);
    static QByteArray platforms = screenlessWanted ? wanted : wanted + ";offscreen";
    static int argc = 3;
    static char name[] = "Darvel_Send";
    static char option[] = "-platform";
    static char* argv[] = {name, option, platforms.data(), nullptr};
    new QApplication(argc, argv);
    madeWithoutDisplay = !screenlessWanted && IsScreenless(QGuiApplication::platformName().toLatin1());
    return {true, madeWithoutDisplay};
}

} // namespace

CDarvelCall::CDarvelCall(bool unattended)
{
    const CallerApplication application = EnsureApplication();
    m_canShow = application.usable;
    m_displayMissing = application.displayMissing;
    if (!m_canShow)
        return;
    // Windows on the offscreen platform are seen by nobody, whether the
    // caller chose it or it was all that could be had.
    m_hasScreen = !IsHeadlessPlatform();
    if (!PromptsInstalled()) {
        m_promptsInstalled = true;
        // A box nobody sees, or nobody is there to answer, would wait for a
        // click that cannot come.
        if (m_hasScreen && !unattended)
            InstallQtPrompts();
        else
            SetPrompts(std::make_shared<ConsolePromptService>());
    }
    m_helpBefore = kwvd::ShownHelpWindow();
    m_previousHelp = SetHelpRequestHandler([](const HelpRequest& request) { ShowDarvelHelpTopic(request.contextId); });
    if (m_previousHelp)
        SetHelpRequestHandler(std::move(m_previousHelp));
    else
        m_helpInstalled = true;
    m_caption.emplace(QString::fromLatin1(kCaption));
}

CDarvelCall::~CDarvelCall()
{
    if (kwvd::CHelpWindow* help = m_canShow ? kwvd::ShownHelpWindow() : nullptr;
        help != nullptr && help != m_helpBefore)
        kwvd::CloseHelpWindow();
    m_caption.reset();
    if (m_helpInstalled)
        SetHelpRequestHandler({});
    if (m_promptsInstalled)
        SetPrompts(nullptr);
}

int RunFaxAddressRequest(const std::string& keyName)
{
    const CallerProcessState callersState;
    try {
        // Automation mode has no user: nothing of the call may wait for one.
        const bool automation = CFaxRegistry(keyName).ReadNumber(faxreg::kAutomation, faxreg::kActive, 0) != 0;
        const CDarvelCall call(automation);
        if (!call.CanShowDialogs()) {
            std::fprintf(stderr, "GetFaxAddress: the calling program's Qt application shows no windows\n");
            return 0;
        }
        if (!call.HasScreen() && !automation) {
            if (call.DisplayMissing())
                std::fprintf(stderr, "GetFaxAddress: no display could be opened, so the fax address dialog cannot "
                                     "be shown (only automation mode works without one)\n");
            else
                std::fprintf(stderr,
                             "GetFaxAddress: the Qt platform \"%s\" shows no window to anyone, so the fax address "
                             "dialog cannot be shown (only automation mode works without a screen)\n",
                             QGuiApplication::platformName().toLocal8Bit().constData());
            return 0;
        }
        faxdir::RegisterDirectoryClasses();
        RegisterCoverTextDlgStrings();
        RegisterDirControlDlgStrings(DirVariant::Library);
        RegisterConfirmEntryDlgStrings();
        CFaxAddressDlg dialog(keyName);
        // Nobody could mend what stops an automated OK.
        dialog.SetUnattended(automation);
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
