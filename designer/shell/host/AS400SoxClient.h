#pragma once
// The client of the host's transfer server: one control connection carrying
// short requests ("%.4d %s", no line end) and one-line replies, and for each
// file a data connection of its own to the port the server names. Every
// operation returns a BOOL and leaves the reason of a failure in the error
// text; nothing is shown from here.
//
// The conversation's waits and sends run on a thread of their own, which
// sleeps on its sockets until they are ready, a deadline passes or the
// user stops the upload; the calling thread meanwhile runs its event loop
// (without a monitor only paints, timers and posted events; with one,
// whatever the monitor lets through), so the window lives while the host
// answers without waking for it. Each call returns only once that thread
// is done. The monitor hears the progress on the calling thread, at each
// step and file and then at most every short slice while data goes, and
// is asked there whether to go on; a stop wakes the conversation at once,
// whatever it waits for. Every wait is bounded, each reply as a whole
// however slowly it arrives.
//
// A reply that does not come, or any failure that leaves the server in the
// middle of a step, ends the conversation: no request that wants a reply
// follows, since a later reply could be taken for the answer to another
// request. The end of the conversation (code 5, which gets none) still goes
// while the control connection stands and no reply is owed: after a broken
// or stopped file, or a stop between steps. Only a refusal the server answered
// in step lets a folder go on with its next file. A file's data connection
// that fails or is stopped closes with a reset and without 0004, so the
// server keeps none of it; a data connection the server resets is seen as
// soon as it happens, not at the end of a wait. A file counts as sent only
// once the server has confirmed it.
//
// Text on the wire is Windows-1252; a character without a byte goes as "?".

#include "platform/framework/File.h"
#include "platform/framework/Object.h"
#include "platform/framework/Types.h"
#include "platform/framework/UniqueFd.h"

#include <QString>
#include <QStringList>

#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class CArchive;

// How long one wait may last, in milliseconds.
struct SoxTimeouts
{
    int connectMs = 15 * 1000;
    // A whole reply, or a send that makes no progress.
    int replyMs = 120 * 1000;
    // The reply to a program call: the import runs on the host meanwhile.
    int programMs = 10 * 60 * 1000;
};

// What an upload tells the window that runs it, and how that window stops
// it. Called on the thread that called the client, while the call lasts.
class SoxUploadMonitor
{
public:
    virtual ~SoxUploadMonitor() = default;
    // The file being sent: sent of size bytes the server has acknowledged
    // (0 as it begins, size at its end, often in between).
    virtual void FileProgress(const QString& name, qint64 sent, qint64 size) = 0;
    // Lets the window live for a moment; false once the user wants the
    // upload to stop. Asked after each progress and each wake of the
    // window's loop while a call lasts.
    virtual bool KeepGoing() = 0;
};

// The control connection as a file for the archives: reads take what has
// arrived (0 once the peer has closed), writes go out whole, both within
// the step's deadline. A failure, an expired deadline or a pump that says
// stop throws CFileException with the errno value (ECANCELED for a stop).
class CSoxSocketFile : public CFile
{
public:
    // A sleep until the socket is ready for events, the deadline passes or
    // the upload is stopped. False: stop waiting.
    using Pump = std::function<bool(int socket, short events, std::chrono::steady_clock::time_point deadline)>;

    CSoxSocketFile(int socket, int timeoutMs, Pump pump);

    // Every wait until the next step may last timeoutMs from now, all of
    // them together. replyDue: the step waits for a reply to a request.
    void BeginStep(int timeoutMs, bool replyDue = false);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    // The pump's wait for the events: 0, ETIMEDOUT or ECANCELED.
    int Await(short events);

    int m_socket;
    std::chrono::steady_clock::time_point m_deadline;
    Pump m_pump;
    bool m_replyDue = false;
};

class CAS400SoxClient : public CObject
{
    KWVD_DECLARE_SERIAL(CAS400SoxClient)

public:
    static constexpr int kPieceSize = 128;
    static constexpr int kFileChunk = 4096;
    // Each send offers the rest of the file; past the size it had when it
    // was opened (a file still growing), pieces of this size.
    static constexpr int kSendChunk = 256 * 1024;
    static constexpr int kMaxServerLevel = 9999;

    CAS400SoxClient();
    ~CAS400SoxClient() override;

    CAS400SoxClient(const CAS400SoxClient&) = delete;
    CAS400SoxClient& operator=(const CAS400SoxClient&) = delete;

    // Each call that talks with the server runs its conversation on a thread
    // of its own and returns when that is done (see above).
    BOOL Connect(const QString& host, int port);
    // Without asking when the server is older than level 2: TRUE, and
    // *exists as the caller set it.
    BOOL CheckMember(const QString& library, const QString& member, BOOL* exists);
    // Every file of the folder, in the order of their names; sub-folders are
    // passed over. TRUE for a folder without files.
    BOOL SendFiles(const QString& localFolder, const QString& remoteFolder);
    BOOL SendFile(const QString& localPath, const QString& remoteFolder);
    // *reply is 1000 until a reply is read, then its code. Only PCWVDCL is
    // called.
    BOOL RunRemoteProgram(const QString& library, const QString& parameters, const QString& program, int* reply);
    QString GetErrorText() const { return m_errorText; }

    BOOL IsConnected() const { return m_connected; }
    int GetServerLevel() const { return m_serverLevel; }

    // Progress goes to the monitor, and it is asked at each step and after
    // each progress and wake of the window whether to go on. Not owned; null
    // for none.
    void SetMonitor(SoxUploadMonitor* monitor) { m_monitor = monitor; }
    // The user stopped the upload; the error text says so.
    bool WasCancelled() const { return m_cancelled; }
    // The conversation has ended before its time (a lost reply, a broken
    // transfer, a stop); nothing more goes to the server.
    bool ConversationEnded() const { return m_ended; }
    // The names of the files the server confirmed, in order.
    const QStringList& SentFiles() const { return m_sentFiles; }
    // The files the server had whole, with their 0004, when the wait for its
    // confirmation ended: it may have stored them.
    const QStringList& UnconfirmedFiles() const { return m_unconfirmedFiles; }

    // One reply line from the archive (pieces of up to 128 bytes). FALSE
    // when the last piece could not be read; line holds what was read, also
    // when an exception passes out.
    static BOOL ReadLine(CArchive& ar, QString& line);
    // One reply: *code from the line's first four characters (left as the
    // caller preset it for a shorter line), text from its sixth on (the four
    // characters themselves for a line of four). A framework exception is a
    // failed read; the line read up to it is still taken apart.
    static BOOL ReceiveReply(CArchive& ar, int* code, QString& text);
    // "%.4d %s" in Windows-1252.
    static std::string FormatRequest(int code, const QString& text);
    // The library cut or padded with blanks to 10 characters.
    static QString PadLibrary(const QString& library);

    // For tests: the waits of the clients made afterwards, and the data
    // connection's send of this client or of those made afterwards (empty:
    // sendfile). A send takes up to count bytes of the file from *offset
    // and moves *offset past what the connection took, as sendfile does:
    // 0 is the end of the file, a short send is taken up by the client.
    static void SetDefaultTimeouts(const SoxTimeouts& timeouts);
    static SoxTimeouts DefaultTimeouts();
    using DataSend = std::function<ssize_t(int socket, int file, off_t* offset, size_t count)>;
    void SetDataSend(DataSend send) { m_dataSend = std::move(send); }
    static void SetDefaultDataSend(DataSend send);
    // For the fuzz target: the conversation over a stream the caller has
    // connected (the client owns it from here), and each data connection
    // from connector (a connected socket for the port, or -1).
    BOOL ConnectOver(int socket, const QString& host);
    using DataConnector = std::function<int(int port)>;
    void SetDataConnector(DataConnector connector) { m_dataConnector = std::move(connector); }

protected:
    BOOL SendCommand(int code, const QString& text);
    BOOL ReceiveReply(int* code, QString& text, int timeoutMs);
    BOOL ConnectDataChannel(int port, kwvd::UniqueFd* socket);
    QString GetSocketErrorText() const;

private:
    // The error text, unless the user stopped the upload: that is the text
    // then.
    void Fail(const QString& text);
    // Fails and ends the conversation; the server is told (code 5) while
    // the control connection stands and owes no reply.
    void EndConversation(const QString& text);
    // The text of a failed data connection: its error code and, where it is
    // known, what the server did.
    QString DataErrorText() const;
    // A step boundary: false (conversation ended, in step) when the user
    // has asked to stop. With a monitor the window has its turn first.
    bool MayGoOn();
    bool GoesOn() const { return !m_cancelled; }
    // When the window is due its next turn: a slice after its last.
    std::chrono::steady_clock::time_point NextTurn() const;
    // Until the socket is ready for the events, the time given or a stop:
    // what the socket was found ready for.
    short Sleep(int socket, short events, std::chrono::steady_clock::time_point until) const;
    // The same, -1 once the upload is stopped.
    short SleepUnlessStopped(int socket, short events, std::chrono::steady_clock::time_point until) const;
    // With a monitor, when a slice has passed since the window's last turn:
    // the file's progress to the window; false with the error text set once
    // the user wants to stop.
    bool FileTurnIfDue(int dataSocket, bool acknowledges, const QString& name, qint64 sent, qint64 size);
    CSoxSocketFile::Pump WaitingPump();

    // The conversation's thread and the window's: what the conversation
    // tells the window, and the turns it waits for.
    struct Turns;
    // Runs body on a thread of its own while this thread's event loop (or a
    // plain sleep, without one) serves the window's turns; body's answer.
    BOOL OnConversationThread(const std::function<BOOL()>& body);
    // On the conversation's thread: the progress (if any) to the window;
    // with wait, until the window has had that turn.
    void TellWindow(const QString* name, qint64 sent, qint64 size, bool wait);
    // On the calling thread: the progress and a stop.
    // ask: whether the monitor is asked to go on.
    void ServeTurn(bool ask);
    void Stop();

    BOOL DoConnect(const QString& host, int port);
    BOOL DoCheckMember(const QString& library, const QString& member, BOOL* exists);
    BOOL DoSendFiles(const QString& localFolder, const QString& remoteFolder);
    BOOL DoSendFile(const QString& localPath, const QString& remoteFolder);
    BOOL DoRunRemoteProgram(const QString& library, const QString& parameters, const QString& program, int* reply);
    // Channels and handshake over the connected control socket.
    BOOL StartConversation();
    // One file's bytes over the data connection, straight from its
    // descriptor; FALSE with the error text set.
    BOOL SendFileData(int file, qint64 size, int dataSocket, const QString& name);
    // Until the peer has acknowledged every byte sent (at once where the
    // connection does not acknowledge), with progress; FALSE with the error
    // text set.
    // noted: the kernel notes each acknowledgement of a send's last byte.
    BOOL WaitAcknowledged(int dataSocket, bool acknowledges, bool noted, const QString& name, qint64 sent, qint64 size);

    kwvd::UniqueFd m_socket;
    std::unique_ptr<CSoxSocketFile> m_socketFile;
    std::unique_ptr<CArchive> m_sendArchive;
    std::unique_ptr<CArchive> m_receiveArchive;
    QString m_host;
    // The address the control connection reached (none before, or over a
    // stream given by the caller): the data connections go there too.
    sockaddr_storage m_peer{};
    socklen_t m_peerLength = 0;
    QString m_errorText;
    BOOL m_connected = FALSE;
    int m_serverLevel = 1;
    int m_lastError = 0;
    bool m_hostNotFound = false;
    // Set on the calling thread, read on the conversation's.
    std::atomic<bool> m_cancelled{false};
    bool m_ended = false;
    // A request did not go out whole: nothing more can follow it.
    bool m_requestFailed = false;
    // A request went out and its reply has not been read.
    bool m_awaitingReply = false;
    QStringList m_sentFiles;
    QStringList m_unconfirmedFiles;
    SoxUploadMonitor* m_monitor = nullptr;
    // When the window last had its file's progress.
    std::chrono::steady_clock::time_point m_lastTurn;
    // Readable once the upload is stopped: every wait of the conversation
    // watches it.
    kwvd::UniqueFd m_stopped;
    std::unique_ptr<Turns> m_turns;
    SoxTimeouts m_timeouts;
    DataSend m_dataSend;
    DataConnector m_dataConnector;
};
