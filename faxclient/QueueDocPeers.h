#pragma once
// What the queue document reaches of the windows: the send queue entry
// dialog, the notify dialog and the message monitor. The program's windows
// implement it (faxclient/ui); tests give their own.

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQrecord;
class CView;

// Opens or shows the fax of a queue record.
using FaxOpener = std::function<void(CQrecord&)>;

// One user to be told of a received fax, with the texts the notice carries.
struct NotifyEntry
{
    std::string user;
    std::string attention;
    std::string from;
    bool operator==(const NotifyEntry&) const = default;
};

// The message monitor window, made once by the document on its first
// monitor reply.
class CQueueMonitorWindow
{
public:
    virtual ~CQueueMonitorWindow() = default;
    // The body of a monitor reply (code 60) as it came.
    virtual void AddMessage(const QByteArray& body) = 0;
};

class CQueueDocWindows
{
public:
    virtual ~CQueueDocWindows() = default;
    // The send queue entry dialog on record, whose fields it writes on OK:
    // true when it ended with OK and the user changed something.
    virtual bool EditQueueEntry(CQrecord& record) = 0;
    // The notify dialog with the record's Attention and From: the
    // recipients in their order; none when cancelled.
    virtual std::vector<NotifyEntry> ChooseNotifyRecipients(const std::string& attention, const std::string& from) = 0;
    // The message monitor over ownerView (the document's first view).
    virtual std::unique_ptr<CQueueMonitorWindow> MakeMonitorWindow(CView* ownerView) = 0;
};
