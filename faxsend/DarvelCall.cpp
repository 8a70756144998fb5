#include "faxsend/DarvelCall.h"

#include "faxsend/DarvelHelp.h"
#include "faxsend/FaxAddressDlg.h"
#include "faxsend/FaxRegistry.h"
#include "platform/app/DialogHelpKey.h"
#include "platform/framework/Exceptions.h"
#include "platform/help/HtmlHelp.h"
#include "shared/faxdialogs/ConfirmEntryDlg.h"
#include "shared/faxdialogs/CoverTextDlg.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "shared/faxdialogs/FaxDialogSupport.h"
#include "shared/faxdirectory/DirectoryClasses.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {

constexpr char kCaption[] = "Darvel Fax";

} // namespace

CDarvelCall::CDarvelCall(bool unattended) : m_scope(LibraryCallScope::Needs::Windows, unattended)
{
    if (!m_scope.CanShowDialogs())
        return;
    m_helpBefore = kwvd::ShownHelpWindow();
    const auto hasTopic = [](DWORD context) {
        const QString file = DarvelHelpFilePath();
        return !file.isEmpty() && kwvd::HelpHasTopic(file, context);
    };
    m_previousHelp = SetHelpRequestHandler([hasTopic](const HelpRequest& request) {
        if (!AskDialogHelpForControl(request, hasTopic))
            ShowDarvelHelpTopic(request.contextId);
    });
    if (m_previousHelp)
        SetHelpRequestHandler(std::move(m_previousHelp));
    else
        m_helpInstalled = true;
    // F1 in a box or chooser of the call: its topic, else that of the dialog
    // under it; unless the caller has its own.
    ProgramHelpTopics topics;
    topics.show = [](DWORD context) { context != 0 ? ShowDarvelHelpTopic(context) : ShowDarvelHelpContents(); };
    topics.hasTopic = hasTopic;
    topics.dialogBase = kDialogHelpBase;
    DialogHelp callers = InstallDialogHelpKey(TopicOfWhatOpenedIt(std::move(topics)));
    if (callers)
        InstallDialogHelpKey(std::move(callers));
    else
        m_dialogKeyInstalled = true;
    m_scope.SetCaption(QString::fromLatin1(kCaption));
}

CDarvelCall::~CDarvelCall()
{
    if (kwvd::CHelpWindow* help = m_scope.CanShowDialogs() ? kwvd::ShownHelpWindow() : nullptr;
        help != nullptr && help != m_helpBefore)
        kwvd::CloseHelpWindow();
    if (m_helpInstalled)
        SetHelpRequestHandler({});
    if (m_dialogKeyInstalled)
        InstallDialogHelpKey({});
}

int RunFaxAddressRequest(const std::string& keyName)
{
    try {
        // Automation mode has no user: nothing of the call may wait for one.
        const bool automation = CFaxRegistry(keyName).ReadNumber(faxreg::kAutomation, faxreg::kActive, 0) != 0;
        const CDarvelCall call(automation);
        const LibraryCallScope& scope = call.Scope();
        if (!scope.CanShowDialogs() || (!scope.HasScreen() && !automation)) {
            std::fprintf(stderr, "GetFaxAddress: %s, so the fax address dialog cannot be shown%s\n",
                         scope.WhyNoWindows().toLocal8Bit().constData(),
                         scope.CanShowDialogs() ? " (only automation mode works without a screen)" : "");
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
