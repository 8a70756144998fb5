#pragma once
// The program's windows for the queue document: the send queue entry
// dialog ("&Dir..." on the application's directory), the notify dialog over
// the main frame's user names, and the message monitor over the document's
// first view, whose "&View Client" brings the main frame up. Both the frame
// and the application outlive the queue document that holds this.

#include "faxclient/QueueDocPeers.h"

class CMainFrame;
class CQorClientApp;

class CClientQueueWindows : public CQueueDocWindows
{
public:
    CClientQueueWindows(CMainFrame& frame, CQorClientApp& app) : m_frame(frame), m_app(app) {}

    bool EditQueueEntry(CQrecord& record) override;
    std::vector<NotifyEntry> ChooseNotifyRecipients(const std::string& attention, const std::string& from) override;
    // Over the view's widget; a view that is no widget places the monitor
    // on the screen.
    std::unique_ptr<CQueueMonitorWindow> MakeMonitorWindow(CView* ownerView) override;

private:
    CMainFrame& m_frame;
    CQorClientApp& m_app;
};
