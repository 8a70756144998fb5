#pragma once
// CFaxHostConversation, the fax client's conversation with the host's fax
// program over a pair of data queues (the send queue the client writes, the
// receive queue the host program answers on), and the idle pass that polls
// the receive queue. No widgets: boxes go through the prompt service, the
// documents and the main frame through ConversationPeers.h. Everything runs
// on the user interface thread; a read blocks for at most DQWaitTime
// seconds. The application owns one and hands it to its documents.
//
// Every failing Client Access call goes through ShowHostError, whose answer
// decides between going on, repeating the step and giving up.
//
// Replies are matched to the requests they answer, never counted: each
// request sent is kept (code, key, the document that asked) until its end
// (the handshake for 00, a 98 for the others); a reply goes to the oldest
// kept request of its code and key (98, 80, 81 and 82: of its key), and a
// reply that answers none is dropped. At most one request of a key is out
// to the program at a time: a newer one is held here until the one before
// it (abandoned ones too) has ended, so that no order of answers can cross
// them. Every request has a bound of silence;
// when it passes the user is told once, every kept request is dropped and
// the host program is looked at again before the next request, so that at
// most one program serves the queues. Reads never wait in the window
// thread: the idle pass takes what is there.

#include "faxclient/ConversationPeers.h"
#include "faxclient/HostConversation.h"
#include "faxclient/HostProtocol.h"

#include "platform/clientaccess/CodePages.h"
#include "platform/clientaccess/DataQueues.h"
#include "platform/clientaccess/Service.h"
#include "platform/ui/PromptService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The settings the application copies from the main frame at start-up.
struct ConversationSettings
{
    QString systemName;
    QString library;
    QString remoteProgram; // library name, "/", program name
    QString sendQueue;     // replaced by the unique names before any queue is made
    QString receiveQueue;
    long dqWaitTime = 1;
    long maxIdle = 500;
    // The application's, for its fax directory.
    QString dataFilePath; // the folder of DARVEL.DAT and default.dir
    QString validFaxChars;
};

class CFaxHostConversation : public CHostConversation
{
public:
    // The one read made on queues that already existed waits this long.
    static constexpr long kOpeningProbeWaitSeconds = 10;
    // A step the error display asks to repeat is tried at most this often.
    static constexpr int kMostTries = 5;
    static constexpr int kReadBufferLength = 512;
    // The longest the host may stay silent on a request it was sent.
    static constexpr std::chrono::milliseconds kRequestBound{30000};
    // The slices in which the opening probe waits.
    static constexpr int kProbeSliceMs = 50;
    // While a request is outstanding no longer passes between two reads,
    // however far the back-off of idle passes has gone.
    static constexpr std::chrono::milliseconds kLongestReadGap{500};
    // While requests wait on a silent program, its job is looked at this often.
    static constexpr std::chrono::milliseconds kJobLookInterval{1000};

    CFaxHostConversation();
    ~CFaxHostConversation() override;
    CFaxHostConversation(const CFaxHostConversation&) = delete;
    CFaxHostConversation& operator=(const CFaxHostConversation&) = delete;

    void SetFrame(CConversationFrame* frame) { m_frame = frame; }
    void CopySettings(const ConversationSettings& settings);

    // The conversation's operations.
    bool CreateConverters();
    // owner takes the replies; none: the open document of the key at the
    // time a reply comes.
    bool SendHostRequest(int code, const std::optional<QByteArray>& field, const std::optional<QByteArray>& key,
                         char flag, const std::optional<QByteArray>& payload, CHostReplyDocument* owner = nullptr);
    // One reply off the receive queue, waiting at most waitSeconds: false
    // only when none came.
    bool ReceiveHostMessage(long waitSeconds = 0);
    void StopHostConversation();
    int ShowHostError(unsigned result);
    // The user has just been told that the system cannot be reached: the
    // next failure for that reason shows no second box.
    void SetUnreachableTold() { m_unreachableTold = true; }

    // CHostConversation
    int TranslateToHost(const char* source, char* target, int length) override;
    int TranslateFromHost(const char* source, char* target, int length) override;
    int HostVersion() const override { return m_hostVersion; }
    qint64 HostTimeOffset() const override { return m_hostTimeOffset; }
    char MemberMarker() const override { return m_memberMarker; }
    int RecordLength() const override { return m_recordLength; }
    // The converters are made: texts convert both ways.
    bool CanConvert() const { return m_hostToPc != 0 && m_pcToHost != 0; }

    // The idle pass: the documents' idle passes, then a read when one is
    // due. Whether more idle time is wanted.
    bool OnIdle(long idleCount);
    // The read of the idle pass alone (while a modal window is open the
    // documents ask nothing, but replies are still read).
    bool ReadPass();

    // The documents that take replies.
    void SetQueueDocument(CHostReplyDocument* document) { m_queueDocument = document; }
    void ClearQueueDocument();
    CHostReplyDocument* QueueDocument() const { return m_queueDocument; }
    void AddFaxDocument(CHostReplyDocument* document);
    // The document goes: its requests stay until their end, their replies
    // taken quietly.
    void ForgetOwner(CHostReplyDocument* document);
    void RemoveFaxDocument(CHostReplyDocument* document);

    // Called after each request that went out, so an idle driver that had
    // stopped starts again.
    void SetRequestListener(std::function<void()> listener) { m_requestListener = std::move(listener); }

    // State read by the documents, the frame and the tests.
    const QString& SystemName() const { return m_systemName; }
    // The host's shared folder of the chosen system, as the frame gave it.
    const QString& SharedFolder() const { return m_sharedFolder; }
    const QString& RemoteProgram() const { return m_remoteProgram; }
    const QString& SendQueueName() const { return m_sendQueue; }
    const QString& ReceiveQueueName() const { return m_receiveQueue; }
    // The requests sent and not yet ended.
    int PendingRequests() const { return static_cast<int>(m_outstanding.size()); }
    // Requests held until the one of their key before them has ended.
    int HeldRequests() const
    {
        return static_cast<int>(std::count_if(m_outstanding.begin(), m_outstanding.end(),
                                              [](const HostRequest& request) { return request.held; }));
    }
    // Requests dropped at their bound whose program may still answer them.
    int AbandonedRequests() const { return static_cast<int>(m_abandoned.size()); }
    // Replies that answered no request, dropped since the start.
    long DroppedReplies() const { return m_droppedReplies; }
    bool SystemChosen() const { return m_systemChosen; }
    bool QueuesOpen() const { return m_queuesOpen; }
    bool HostProgramRunning() const { return m_hostRunning; }
    // A request went unanswered past its bound; the program has not been
    // heard since.
    bool HostProgramSilent() const { return m_programSilent; }
    // A queue was found gone; the next request makes both again.
    bool QueuesLost() const { return m_queuesLost; }
    long IdleInterval() const { return m_idleInterval; }
    long IdleCountdown() const { return m_idleCountdown; }
    // The reads OnIdle made, and whether the last of them took a message.
    long IdleReads() const { return m_idleReads; }
    bool LastIdleReadTookMessage() const { return m_lastReadTookMessage; }

    // Tests shorten the opening probe and the bound of silence.
    void SetOpeningProbeWait(long seconds) { m_probeWaitSeconds = seconds; }
    void SetRequestBound(std::chrono::milliseconds bound) { m_requestBound = bound; }
    // While the opening probe waits, the program keeps its windows painted
    // (no user input) for up to the milliseconds given; none: a plain pause.
    void SetWaitPump(std::function<void(int)> pump) { m_waitPump = std::move(pump); }

private:
    enum class StepOutcome {
        Done,
        Failed,
    };

    struct HostRequest
    {
        int code = 0;
        QByteArray key; // as replies carry it
        CHostReplyDocument* owner = nullptr;
        bool orphaned = false; // its document went: replies are taken quietly
        // Abandoned: the document that asked, which may take a late answer
        // while nothing of it was taken quietly yet.
        CHostReplyDocument* lateOwner = nullptr;
        bool revivable = false;
        bool refused = false; // an unreadable reply to it was reported
        // Sent behind a silent program that still runs: it waits for that
        // program, and the user is told once when its bound passes.
        bool waiting = false;
        bool waitTold = false;
        std::chrono::steady_clock::time_point deadline;
        // Not written yet: a request of its key is still out, or the
        // program it was written to ended without a word. What the write
        // needs is kept with every request.
        bool held = false;
        QByteArray field;
        QByteArray rawKey;
        char flag = 'N';
        std::optional<QByteArray> payload;
    };

    bool SelectHostSystem();
    bool OpenDataQueues();
    // The request written, or held while one of its key is out (released:
    // a held request goes out now, the ones held behind it stay behind).
    bool SubmitRequest(int code, const QByteArray& field, const QByteArray& key, char flag,
                       const std::optional<QByteArray>& payload, CHostReplyDocument* owner, bool released);
    // The host program serves the queues: one that already does is found
    // by the probe, otherwise the opening request goes and one is started.
    bool EnsureHostProgram();
    // The opening request written and waited for: true when a program took
    // it (its answer may come later: *answeredNow false); an untaken probe
    // is taken back.
    bool ProbeHostProgram(bool* answeredNow);
    bool StartHostProgram();
    // The text the error handle holds, taken without a box.
    QString TakeHostErrorText();
    HostRequest& KeepRequest(int code, const QByteArray& key, CHostReplyDocument* owner);
    // A request of this key is out to the program (sent and not ended, or
    // abandoned while the program may still answer it).
    // heldToo: a held one counts (a new request queues behind it).
    bool KeyOut(const QByteArray& key, bool heldToo) const;
    // The held requests whose key is free written, oldest first; one whose
    // write fails is dropped and its document told.
    void ReleaseHeldRequests();
    // Every reply standing in the receive queue taken before a request is
    // written. False when one of them closed owner. Their documents hear
    // of them at the next read pass (DeliverTaken), once the request is
    // out: a dialog one of them opens never holds a request unwritten.
    bool DrainReplies(CHostReplyDocument* owner);
    // A document hears of a reply: at once, or after the drain under way.
    // document: none for a call that speaks for no document.
    void Deliver(CHostReplyDocument* document, const QByteArray& key, std::function<void()> call);
    void DeliverTaken();
    // Whether a reply of this code and key answers the request.
    static bool Answers(const HostRequest& request, int code, const QByteArray& key);
    // The oldest kept request a reply of this code and key answers.
    std::deque<HostRequest>::iterator MatchReply(int code, const QByteArray& key);
    CHostReplyDocument* OwnerOf(const HostRequest& request) const;
    void DropReply(const char* why, const QByteArray& header);
    // The queue and fax documents hear of every reply that answered nothing.
    void TellUnanswered(const DqReplyHeader& reply, const QByteArray& body);
    // A reply of the wrong length: refused, and said once per request.
    void RefuseReply(const QByteArray& header, unsigned long length);
    // Requests silent past their bound: one message, all dropped. Requests
    // waiting on a silent program stay, and are said to wait once.
    void CheckRequestBounds();
    // The box saying that requests wait closes once none it spoke for waits.
    void CloseWaitBoxIfServed();
    // The program's job ended with requests out: they are dropped and the
    // user told once (what: the request named in the box).
    void TellProgramEnded(const QString& what);
    // Asks the host, now and then while a request waits, whether the
    // program's job still runs.
    void LookForEndedProgram(std::chrono::steady_clock::time_point now);
    // Every kept request that went out dropped, their documents told; the
    // program is looked at again before the next request. Held ones stay,
    // for the program that serves next. Abandon: the program may still
    // answer them, so they are kept as abandoned.
    enum class DropMode {
        Everything,
        Abandon,
    };
    void DropAllRequests(DropMode mode = DropMode::Everything);
    // A reply to a request abandoned at its bound: taken quietly, never for
    // a newer request. False when it answers none of them.
    bool TakeAbandonedReply(int code, const QByteArray& key);
    // The first late reply to an abandoned request whose document still
    // wants its answer (nothing newer of its key asked): the request is
    // outstanding again. True when it is.
    bool ReviveAbandoned(int code, const QByteArray& key);
    // Their program is known to have ended (or its queues went): nothing
    // more comes to the abandoned requests.
    void ForgetAbandoned();
    // The silent program sent something: the requests waiting on it get
    // their bound.
    void ProgramHeard();
    // Before a request after silence: a program whose job ended is left for
    // a new one; one still running is waited for, never doubled; one this
    // client did not start is probed for.
    void LookAtSilentProgram();
    // Before a request with nothing out: a program of this client quiet for
    // a while may have ended meanwhile; then the request starts a new one
    // rather than go to nobody.
    void LookAtQuietProgram();
    // The program's job ended: its requests dropped for good, the queues
    // emptied for the next, which probes and starts one again.
    void ForgetEndedProgram();
    // The requests that waited behind a silent program and never heard
    // from it (written to it, or held here) are held, to be written to the
    // program that serves next: the user asked them, and no program took
    // them up.
    void HoldUnheardRequests();
    // Whether the job of the program that serves still runs (the one the
    // CALL started, else the one the host's job list names on the queue
    // pair; false when it names none); nothing when unknown.
    std::optional<bool> ProgramJobActive();
    // The host's job list: the active jobs of the remote program on this
    // queue pair, whoever started them; nothing when the host cannot say.
    std::optional<QStringList> ProgramJobsOnQueues();
    // The job that serves, from the host's list: false when it gave none.
    bool AdoptServingJob(const std::optional<QStringList>& jobs);
    // The queues went on the host: closed here, made again (the handshake
    // as at start-up) once their program has ended.
    // False while the program of the lost queues still runs: it is waited
    // for (the user told), never replaced.
    bool ForgetLostQueues();
    void CloseQueueHandles();
    // A queue was found gone: the handles closed, never read again, and
    // the requests dropped (the user told of one asked).
    void LoseQueues();
    void CloseDocument(CHostReplyDocument* document);
    // A document's handler may open a modal window, under which replies are
    // still read: a close asked meanwhile waits until the handler returned,
    // and then its 0 asks for it.
    int CallDocument(CHostReplyDocument* document, const std::function<int()>& call);
    // True when the close waits for a handler of the document to return.
    bool DeferClose(CHostReplyDocument* document);
    bool KnownDocument(const CHostReplyDocument* document) const;
    void TellDocument(CHostReplyDocument* document, const DqReplyHeader& reply, const QByteArray& key,
                      const QByteArray& body);
    void ClearQueue(cwbDQ_QueueHandle handle);
    bool WriteHostRequest(int code, const QByteArray& field, const QByteArray& key, char flag,
                          const std::optional<QByteArray>& payload);
    void DispatchHostMessage(const QByteArray& header, const QByteArray& body);
    void ParseHostHandshake(const QByteArray& body);
    bool CreateConvertersFor(const QString& systemName, bool fallBackToDefault);
    void DeleteConverters();

    // A step the error display may ask to repeat: call until it succeeds,
    // the display says go on (Done) or give up (Failed), or kMostTries.
    // failOnShown: a shown message (answer 0) fails the step too.
    StepOutcome Repeating(const std::function<unsigned()>& call, bool failOnShown = false);
    // A step that is not repeated: Failed on answer 2 or 3.
    StepOutcome Once(unsigned result);
    // One entry of the receive queue into the read buffer; an entry too
    // long for it is taken off and dropped (result 8003). *length is the
    // entry's length.
    unsigned ReadEntry(long waitSeconds, unsigned long* length);
    // A fresh error handle in place of the current one, so the layer's
    // messages already shown or dropped are never shown again.
    void RenewErrorHandle();
    int Convert(cwbNL_Converter converter, const char* source, char* target, int length);
    // The conversation's own words in the status line; a request that went
    // out takes only those back (ClearOwnStatus: what a document had said
    // shows again), one that failed clears all of it.
    void ShowStatus(const char* text);
    void ClearStatus();
    void ClearOwnStatus();
    void CloseQueueDocument();

    CConversationFrame* m_frame = nullptr;
    CHostReplyDocument* m_queueDocument = nullptr;
    std::vector<CHostReplyDocument*> m_faxDocuments;
    std::function<void()> m_requestListener;

    cwbSV_ErrHandle m_errorHandle = 0;
    cwbDQ_QueueHandle m_receiveHandle = 0;
    cwbDQ_QueueHandle m_sendHandle = 0;
    cwbDQ_Data m_readData = 0;
    cwbDQ_Data m_writeData = 0;
    cwbNL_Converter m_hostToPc = 0;
    cwbNL_Converter m_pcToHost = 0;

    QString m_systemName;
    QString m_sendQueue;
    QString m_receiveQueue;
    QString m_library;
    QString m_remoteProgram;
    QString m_sharedFolder;
    unsigned m_lastResult = 0;
    bool m_unreachableTold = false;
    std::vector<unsigned char> m_readBuffer;
    std::vector<unsigned char> m_writeBuffer;
    long m_dqWaitTime = 1;
    long m_probeWaitSeconds = kOpeningProbeWaitSeconds;
    std::chrono::milliseconds m_requestBound = kRequestBound;
    std::function<void(int)> m_waitPump;
    bool m_probing = false;
    bool m_statusShown = false;
    QString m_statusBefore;
    bool m_draining = false;
    bool m_releasing = false;
    std::vector<CHostReplyDocument*> m_closedWhileDraining;
    // What the documents are to hear of the replies a drain took, in order.
    struct Delivery
    {
        CHostReplyDocument* document;
        QByteArray key;
        std::function<void()> call;
    };
    std::deque<Delivery> m_deliveries;
    // The documents whose handlers run (nested when a reply comes under a
    // box one of them opened), and the closes that wait for them.
    std::vector<CHostReplyDocument*> m_inCall;
    std::vector<CHostReplyDocument*> m_closeDeferred;
    // A read failed: no read until the next request.
    bool m_readFailed = false;
    // The queues existed, or the program went silent: look before starting.
    bool m_probeFirst = false;
    // The job the CALL started ("number/user/name"); empty when unknown.
    QString m_programJob;
    // A request's bound passed with the program running: told once, and
    // requests wait on it until it is heard again or its job ends.
    bool m_programSilent = false;
    std::chrono::steady_clock::time_point m_lastJobLook;
    // The box that says requests wait, while it is open.
    std::shared_ptr<PromptBoxCloser> m_waitBox;
    // The last time the program was heard (or started).
    std::chrono::steady_clock::time_point m_lastProgramWord;
    // A queue was found gone: both are made again at the next request.
    bool m_queuesLost = false;
    // The queues were made once: made again, they ask the user nothing.
    bool m_queuesMadeBefore = false;

    bool m_systemChosen = false;
    bool m_queuesOpen = false;
    bool m_hostRunning = false;

    int m_hostVersion = 0;
    qint64 m_hostTimeOffset = 0;
    char m_memberMarker = ' ';

    std::deque<HostRequest> m_outstanding;
    // Older than any outstanding request: their replies come first.
    std::deque<HostRequest> m_abandoned;
    long m_droppedReplies = 0;
    long m_idleCountdown = 0;
    long m_idleInterval = 1;
    long m_maxIdle = 500;
    long m_idleReads = 0;
    std::chrono::steady_clock::time_point m_lastIdleRead;
    bool m_lastReadTookMessage = false;
    int m_recordLength = 0;
};
