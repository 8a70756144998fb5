#include "faxclient/ui/ClientQueueWindows.h"

#include "faxclient/QorClientApp.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/MessageMonitorDlg.h"
#include "faxclient/ui/NotifyDlg.h"
#include "faxclient/ui/SendQueueEntryDlg.h"
#include "platform/framework/View.h"

bool CClientQueueWindows::EditQueueEntry(CQrecord& record)
{
    CQorClientApp& app = m_app;
    CSendQueueEntryDlg dialog([&app]() -> CQorDir& { return app.GetDirectory(); }, &m_frame);
    dialog.SetRecord(&record);
    dialog.SetDirectoryStore([&app] { app.StoreFaxDirectory(); });
    return dialog.exec() == QDialog::Accepted && dialog.IsModified();
}

std::vector<NotifyEntry> CClientQueueWindows::ChooseNotifyRecipients(const std::string& attention,
                                                                     const std::string& from)
{
    CNotifyDlg dialog(m_frame, &m_frame);
    // Before the converters are made only the texts' length is checked.
    CFaxHostConversation& conversation = m_app.Conversation();
    dialog.SetHostConversation(conversation.CanConvert() ? &conversation : nullptr);
    dialog.SetTexts(attention, from);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.Entries();
}

std::unique_ptr<CQueueMonitorWindow> CClientQueueWindows::MakeMonitorWindow(CView* ownerView)
{
    CMainFrame& frame = m_frame;
    return std::make_unique<CMessageMonitorDlg>(dynamic_cast<QWidget*>(ownerView),
                                                [&frame] { frame.ShowMainWindow(); });
}
