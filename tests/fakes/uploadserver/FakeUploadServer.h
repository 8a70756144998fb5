#pragma once
// A host transfer server of our own for tests and demonstrations: it listens
// on 127.0.0.1, serves one control connection after the other on a thread of
// its own, and does on the emulated host (the store of KWVD_EMUHOST) what the
// host's server does:
//
//   0001        "1002 2"
//   0007 L M    "1000 1" when the WVD member M of library L (the first ten
//               characters, blanks cut) exists, else "1000 0"
//   0003 PATH   "1000 <port>" of a listener, and one data connection read to
//               its end into a file of its own beside the system's folders
//   0004        the file received put in place at PATH in the system's file
//               system, then "1001"
//   0006 L P    CALL PGM(L/PCWVDCL) PARM(P) through the host's runner, then
//               "1001", or "1100" and the host's messages
//   0005        the connection closes
//
// It is as strict as a host (UploadConversation.h): a request before the
// handshake, out of order or not a request at all is refused with "1100"
// and the reason. PATH must lie in a folder of the document library that
// exists, or in /QDLS/<L>/... of a library L that exists (its folders are
// made then), every name 8.3; else 0003 is refused and no data is taken. A
// conversation that ends before 0004 stores nothing.
//
// A control connection may idle for minutes between requests (idleMs), as
// while the user answers a question; the other waits are shorter. A
// scripted answer to 0004 stores nothing.
//
// A request has no end mark: it is its five header characters and what
// arrives after them until the connection is quiet for a moment, except
// that 0001, 0004 and 0005, which take no argument, end at once when just
// those five characters came. Replies
// end with LF (CR LF when asked). Every wait is bounded. Scripted faults
// replace the answer to one code: another reply line (for 0003 no listener
// is opened; for 0006 the program still runs), a close instead of a reply,
// or a stall (no reply to it or to anything after it; what follows is still
// recorded, and the client's hang-up ends the conversation). A data
// connection that ends with a reset rather than its end is a broken
// transfer: nothing of it is kept. A server may also be told to reset each
// data connection itself once it has read a number of bytes, as a host
// whose job fails in the middle of a file does; that file is not kept
// either, and the control connection stays up.

#include "tests/fakes/uploadserver/UploadConversation.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kwvd::fakes {

struct UploadedFile
{
    QString path; // as requested, "/QDLS/KWVD/PCIN/INVOICE.JVX"
    qint64 size = 0;
    QByteArray sha256; // hex
};

class FakeUploadServer
{
public:
    struct Options
    {
        QString system;
        quint16 port = 0; // 0: any free port
        int quietMs = 150;
        int waitMs = 10000;  // for the data connection and a request's end
        int idleMs = 300000; // for the next request on the control connection
        bool crlf = false;
        // Reads a file's data no faster than this, with a small receive
        // window, as a busy host does; 0: as fast as it comes.
        int readBytesPerSecond = 0;
        // Resets every data connection once this many bytes of it were
        // read; -1: never.
        qint64 resetDataAfter = -1;
    };

    enum class Action {
        Reply,
        Close,
        Stall,
        Delay, // the reply line after delayMs
    };
    struct Scripted
    {
        Action action = Action::Reply;
        QByteArray reply; // without the line end
        int delayMs = 0;
    };

    explicit FakeUploadServer(Options options);
    ~FakeUploadServer();

    FakeUploadServer(const FakeUploadServer&) = delete;
    FakeUploadServer& operator=(const FakeUploadServer&) = delete;

    // Opens the listener and starts the thread; false with *error set.
    bool Start(QString* error = nullptr);
    void Stop();
    quint16 Port() const { return m_port; }

    // The answer to every later request of the code.
    void Script(int code, Scripted scripted);
    void ScriptReply(int code, const QByteArray& reply) { Script(code, {Action::Reply, reply}); }

    std::vector<UploadRequest> Requests() const;
    std::vector<UploadedFile> Files() const;
    // The requests' raw bytes in order, for checks of the exact wire form.
    std::vector<QByteArray> RawRequests() const;
    int Connections() const { return m_connections; }
    // Control connections served to their end.
    int Served() const { return m_served; }
    // Data connections the server has reset (Options::resetDataAfter).
    int DataResets() const { return m_dataResets; }
    // Processor seconds the server's thread has spent, so that a benchmark
    // in the same process can leave them out; 0 when it is not running.
    double CpuSeconds() const;

    // Called on the server's thread after every request and stored file,
    // with one transcript line ("REQUEST 0003 /QDLS/...", "FILE <path>
    // <size> <sha256>"). The program prints them.
    void SetTranscriptSink(std::function<void(const QString& line)> sink);

private:
    struct ReceivedFile;

    void Run();
    void Serve(int connection);
    bool ReadRequest(int connection, UploadRequest& request);
    bool SendReply(int connection, const QByteArray& line);
    std::unique_ptr<ReceivedFile> ReceiveFile(const QString& path, int listener);
    QString StoreRefusal(const QString& path, QString* local, bool* makeFolders) const;
    QByteArray StoreFile(ReceivedFile& file);
    QByteArray RunImport(const QString& library, const QString& parameters);
    void Note(const QString& line);
    bool Stopping() const { return m_stop.load(); }

    Options m_options;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_served{0};
    std::atomic<int> m_dataResets{0};

    mutable std::mutex m_lock;
    std::map<int, Scripted> m_script;
    std::vector<UploadRequest> m_requests;
    std::vector<UploadedFile> m_files;
    std::function<void(const QString&)> m_sink;
};

} // namespace kwvd::fakes
