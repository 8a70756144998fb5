#pragma once
// CQueueDoc, the document behind the fax queue window: the host's queue
// entries (CQrecord, owned, in arrival order) of one queue type and one user
// filter. It asks the host for the list in blocks of MaxQRecords, takes the
// entries one reply at a time (records with a listed Ref replace it in
// place), keeps the list in QUEUE.DVQ between runs when CacheQueue is set,
// asks for an entry's details before the user edits it and sends it back,
// notifies users of a received fax and polls the host's message monitor.
//
// The conversation hands the document the replies to its own requests; a
// code 98 ends the oldest request of its key. A list that arrives whole
// replaces the rows: entries the host no longer lists leave. A list cut
// short (a reply that could not be read, a host gone silent) is never
// shown complete and never replaces QUEUE.DVQ.
//
// The windows are reached through CQueueDocWindows (the entry, notify and
// monitor windows), the frame through CConversationFrame and the settings
// it holds; the views of the document are told of each record added or
// replaced through CQueueDocObserver, of a cleared list through an update.
//
// QUEUE.DVQ (framework archive, 8-bit strings): the user filter, the queue
// type as a WORD, the record count and the CQrecord objects.

#include "faxclient/ConversationPeers.h"
#include "faxclient/QueueDocPeers.h"
#include "platform/framework/Document.h"
#include "platform/framework/Types.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CArchive;
class CFaxHostConversation;
class CHostConversation;
class CQrecord;
class CQueueDocWindows;
class CQueueMonitorWindow;
struct ClientSettings;

// What a view of the queue document learns besides the framework's updates.
class CQueueDocObserver
{
public:
    virtual ~CQueueDocObserver() = default;
    virtual void OnRecordAdded(CQrecord* record) = 0;
    // The new record took the old one's place; old is deleted after this.
    virtual void OnRecordReplaced(CQrecord* newRecord, CQrecord* oldRecord) = 0;
    // A list was asked for, or the last one outstanding ended.
    virtual void OnListStateChanged() {}
    // The document closes: the view hands back what it keeps for the frame.
    virtual void OnDocumentClosing() {}
    // The document writes what it keeps and stays open: so does the view.
    virtual void OnDocumentSaving() {}
};

class CQueueDoc : public CDocument, public CHostReplyDocument
{
    KWVD_DECLARE_SERIAL(CQueueDoc)

public:
    static constexpr char kListKey[] = "QUEUE1";
    static constexpr char kMonitorKey[] = "Q1MONR";
    // The payload's four digits hold the first record number and the block.
    static constexpr int kLargestRecordNumber = 9999;
    // The status pane's count changes at most this often.
    static constexpr int kProgressIntervalMs = 200;
    // QUEUE.DVQ of thousands of entries goes to the file in blocks this
    // large, not in many small writes: a write to the file costs more than
    // its bytes, and blocks of 64 KB took the save to 1.5 times the plain
    // write of the same bytes. A short list touches only what it fills.
    static constexpr UINT kCacheWriteBlock = 1024 * 1024;

    // A document that reaches no host: for the class table.
    CQueueDoc();
    // One that reaches no host either, whose records convert their texts
    // through texts (not owned).
    explicit CQueueDoc(CHostConversation& texts);
    // Takes MsgMonitoring and the monitor interval from settings; the first
    // poll is due at once. Requests go through conversation, which routes
    // the replies here; a chosen record's fax opens through openFax (none:
    // nothing opens). None of the peers is owned; windows may be null.
    CQueueDoc(CFaxHostConversation& conversation, ClientSettings& settings, CConversationFrame& frame,
              CQueueDocWindows* windows, FaxOpener openFax = {});
    ~CQueueDoc() override;

    // Run where the document must close itself (a handler answering 0, the
    // conversation closing it); OnCloseDocument when none is set.
    void SetCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }
    // Pane 0 of the status bar, for the list's progress.
    // A document not connected says so there at once.
    void SetProgressDisplay(std::function<void(const QString&)> display);

    // ---- the framework's document
    // Loads QUEUE.DVQ when CacheQueue is set and the file exists (a file that
    // cannot be read is reported and the queue starts empty), takes the
    // settings' filter and type, and asks for the list. The document becomes
    // the conversation's queue document. FALSE when the list request fails.
    BOOL OnOpenDocument(const QString& path) override;
    BOOL OnNewDocument() override;
    // Saves QUEUE.DVQ when CacheQueue is set, writes the filter, type and
    // monitor values back to the settings, destroys the monitor window and
    // lets the conversation forget the document.
    void OnCloseDocument() override;
    // What the close writes (QUEUE.DVQ when CacheQueue is set, the filter,
    // type and monitor values, the views' state), written while the queue
    // stays open.
    void SaveKeptState();
    void DeleteContents() override;
    void Serialize(CArchive& ar) override;

    // ---- the queue window's commands
    // A new filter or type empties the list; the list is asked for again in
    // every case.
    void SetFilterAndType(const std::string& filter, int type);
    // After Options: the user name, type and monitoring are the settings'
    // from now on (a changed filter or type asks for the list again);
    // monitoring switched on, or at a new interval, polls at once.
    void TakeOptions();
    bool RequestList();
    void RequestDetails(CQrecord* record);
    void ViewFax(CQrecord* record);
    void NotifySelected(CQrecord* record);
    // The entry dialog on record, then code 01 with "Y" when it changed
    // something, "N" otherwise.
    void UpdateRecord(CQrecord& record);
    void NotifyUsers(const std::string& user, const std::string& attention, const std::string& from, CQrecord& record);

    // ---- the conversation
    // The oldest key awaiting its code 98; empty when none.
    QByteArray GetKey() const;
    // 0 asks to have the document closed.
    int OnHostMessage(int code, const QByteArray& header, const QByteArray& body) override;
    // Whether more idle time is wanted.
    bool PollMonitor(long idleCount);

    QByteArray HostReplyKey() const override { return GetKey(); }
    void CloseFromConversation() override;
    int OnRequestFault(int requestCode, const QByteArray& key, bool dropped) override;
    // A reply of the list's key that answers nothing: while a list arrives,
    // that list is not whole; after its end, a record the list did not name
    // shows it was cut short (an answer sent again names none but its own).
    void OnUnansweredReply(const DqReplyHeader& reply, const QByteArray& key, const QByteArray& body) override;
    // A list cut by the host's silence or its program's end: the host
    // answers again, and the list is asked again at the next idle pass.
    void OnProgramHeard() override;
    // The program ended with the list cut: shown cut (amber), not as a
    // host out of reach; Refresh starts a program again.
    void OnProgramEnded() override;
    void OnProgramSilent() override;
    // A list dropped at its bound whose answer comes late, before any
    // newer list was asked, takes that answer.
    bool OnRequestRevived(int requestCode, const QByteArray& key) override;
    bool OnIdlePass(long idleCount) override;

    // ---- the list
    const std::vector<std::unique_ptr<CQrecord>>& Records() const { return m_records; }
    // Walks the records in order: a position of 0 is the end.
    std::size_t GetFirstRecordPosition() const { return m_records.empty() ? 0 : 1; }
    CQrecord* GetNextRecord(std::size_t& position) const;
    // Shows the frame of every view (the program's windows set how).
    void ActivateViews();
    void SetViewActivator(std::function<void()> activator) { m_activateViews = std::move(activator); }

    const std::string& Filter() const { return m_filter; }
    int QueueType() const { return m_type; }
    int ListsOutstanding() const { return m_listsOutstanding; }
    // No list request is outstanding and the last list arrived whole.
    bool IsListComplete() const { return m_listsOutstanding == 0 && m_listWhole && !m_askingList; }
    // Where the list and its host program stand: the one source of the
    // queue window's light and of the first status pane, so that the two
    // never disagree.
    enum class ListState {
        Arriving,      // a list request is out (amber)
        NotConnected,  // the host was not reached (dark)
        NotWhole,      // the last list was cut short (amber)
        ProgramSilent, // its program is silent past a bound (amber)
        ProgramEnded,  // the list is whole; its program ended (green)
        Whole,         // the list is whole and its program serves (green)
    };
    ListState State() const;
    // The light shows the list complete (green): it is whole, whether or not
    // its program still runs (the next request starts one again).
    bool ShowsComplete() const;
    // The last list request reached the host program (false: the rows are
    // those of QUEUE.DVQ, or of a list cut short, and Refresh tries again).
    bool IsConnected() const { return m_connected; }
    // What the first status pane (and the light's tip) says of State().
    QString StatusText() const;
    // The rows are the beginning of a longer host list (cached so).
    bool RowsCut() const { return m_rowsCut; }
    int RecordsReceived() const { return m_received; }
    const std::deque<QByteArray>& AwaitingKeys() const { return m_awaiting; }
    bool MonitorWindowMade() const { return m_monitor != nullptr; }
    long MonitorInterval() const { return m_monitorInterval; }

    // MaxQRecords held within 1 .. 9999.
    static int BlockSize(int maxQRecords);
    // The first record number of the block after a full one, or nothing
    // when it would not fit the payload's four digits (the list ends).
    static std::optional<int> NextBlockStart(int received);
    // The list code of a stored type: one of the six, anything else Send (11).
    static int ListCode(int type);

private:
    // Where the record now stands in m_records.
    std::size_t AddOrReplace(std::unique_ptr<CQrecord> record);
    void KnowPositions();
    void TakeUpdateEcho(const DqReplyHeader& reply, const QByteArray& body);
    // A list arrived whole: the rows it did not name leave.
    void KeepOnlyListed();
    void ListStateChanged();
    void EndList(bool whole);
    // The last block asked for was full, and no block can follow it.
    void ListTooLong();
    // The list is not whole after all: said once per list.
    void ListUnfinished();
    // A new filter or type empties the list.
    void TakeListChoice(const std::string& filter, int type);
    void StartList();
    bool SendRequest(int code, const std::string& field, const QByteArray& key, char flag,
                     const std::optional<QByteArray>& payload);
    void ClearStatus();
    void DetailsAnswered(const QByteArray& key);
    // The oldest request of the key still awaited has ended.
    void AwaitEnded(const QByteArray& key);
    void ShowBox(const QString& text);
    void ShowKeyedBox(const QByteArray& key, UINT stringId);
    // Connected again: the light and the status line say so.
    void ShowHostThere();
    void ShowProgress(bool force);
    void SaveCache();
    // QUEUE.DVQ and the settings the document keeps: for the close and for
    // SaveKeptState.
    void WriteKeptState();
    std::vector<CQueueDocObserver*> Observers() const;

    std::vector<std::unique_ptr<CQrecord>> m_records;
    // Where the first record of each Ref stands in m_records, so that a
    // reply finds its row at once; made again after any other change of the
    // list (m_positionsKnown false), each Ref keeping its block. The block
    // is the number of the list block that last sent the Ref (m_block), so
    // that a list of 10,000 keeps no second table of the block's Refs.
    struct Position
    {
        std::uint32_t row = 0;
        std::uint32_t block = 0;
    };
    std::unordered_map<std::string, Position> m_positions;
    bool m_positionsKnown = false;
    CFaxHostConversation* m_conversation = nullptr;
    // What the records convert their texts through: the conversation's.
    CHostConversation* m_recordTexts = nullptr;
    FaxOpener m_openFax;
    ClientSettings* m_settings = nullptr;
    CConversationFrame* m_frame = nullptr;
    CQueueDocWindows* m_windows = nullptr;
    std::unique_ptr<CQueueMonitorWindow> m_monitor;
    std::string m_filter;
    int m_type = 0;
    int m_listsOutstanding = 0;
    int m_expected = 0;
    int m_firstRecord = 1;
    int m_received = 0;
    // The list reached the last block start: the block from it asked again,
    // one entry longer, and its records counted here.
    bool m_probingEnd = false;
    int m_probeReceived = 0;
    bool m_monitoring = false;
    QDateTime m_nextPoll;
    long m_monitorInterval = 0;
    std::deque<QByteArray> m_awaiting;
    // Which rows of m_records the list arriving has named (a row past its
    // end has not), and whether the list is still whole.
    std::vector<bool> m_listed;
    bool m_listWhole = false;
    bool m_connected = true; // until a list request fails
    // A list request is on its way (a box or the probe may show meanwhile).
    bool m_askingList = false;
    // The program that left the list unanswered was heard again.
    bool m_askListAgain = false;
    // The list was cut by its program's end: shown amber, and asked again
    // when a program serves.
    bool m_cutByProgramEnd = false;
    // The program went silent or ended: not complete in the light until a
    // program is heard again.
    bool m_programAway = false;
    // Whether the list was whole when its request was dropped: a late answer
    // taken after all puts it back.
    bool m_listWholeAtDrop = false;
    // The last list request was dropped at its bound and none asked since.
    bool m_listDropped = false;
    // The rows are a whole list (read from QUEUE.DVQ or from the host):
    // only then are they written back.
    bool m_rowsWhole = false;
    // The rows are the beginning of a host list longer than a list can
    // carry: QUEUE.DVQ keeps them with the mark in the type's top bit.
    bool m_rowsCut = false;
    static constexpr WORD kCutListMark = 0x8000;
    // The rows the last whole list left out, and whether the rows were
    // whole before: put back when that list turns out to have been cut.
    std::vector<std::unique_ptr<CQrecord>> m_leftRows;
    bool m_rowsWholeBefore = false;
    bool m_pruned = false;
    // The user was told this list is not whole (a refused reply, silence).
    bool m_unfinishedTold = false;
    // The block arriving: a record sent twice counts once. Its Refs are
    // those of m_positions stamped with m_block, and those the block sent
    // whose rows have gone since (m_blockRefsGone).
    std::uint32_t m_block = 1;
    std::unordered_set<std::string> m_blockRefsGone;

    std::function<void()> m_closeHandler;
    std::function<void(const QString&)> m_progress;
    std::function<void()> m_activateViews;
    QDateTime m_progressShown;
    QString m_statusShown;
    int m_progressCount = 0; // the count m_progressShown showed
    bool m_closing = false;
    // The entry dialog is open; the details that came meanwhile wait.
    bool m_editing = false;
    std::deque<QByteArray> m_detailsWaiting;
    // Details asked, oldest first, until their request ends: while one is
    // still unanswered the status line keeps saying so. Requests of one key
    // end in the order they went; `ahead` counts those of its key before it.
    struct DetailsAsk
    {
        QByteArray key;
        std::size_t ahead = 0;
        bool answered = false;
    };
    std::deque<DetailsAsk> m_detailsAsked;
};
