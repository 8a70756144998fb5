#pragma once
// One running client per user and display. The first start listens on a
// local socket named after the program's window class; a later start finds
// it, asks it to come to the front and ends. A socket file left behind by a
// run that crashed answers nobody, so the next start takes the name over.
// The asking and the taking over happen under a lock file in the user's
// runtime folder, so that of several starts at once exactly one listens.
// The running instance reads one short line per connection: a longer one,
// or none within the wait of a start, drops the connection. Peers are read
// from the event loop as their bytes come, so none of them can hold the
// running client up.

#include "platform/framework/UniqueFd.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include <sys/types.h>

class QSocketNotifier;

class CSingleInstance : public QObject
{
public:
    enum class Claim {
        First,  // this process is the instance; it answers later starts
        Raised, // another instance was asked to come to the front
        Failed, // neither: the name could be neither reached nor taken
    };

    // "<windowClass>-<user id>-<display>": one name per user and display.
    static QString ServerName(const QString& windowClass);
    // The folder of the lock and the socket: the user's runtime folder
    // (XDG_RUNTIME_DIR, else /run/user/<uid>, else a folder of the user's
    // own under /tmp), only when it is the user's and private to the user;
    // TMPDIR plays no part. Empty when there is none.
    static QString InstanceFolder();
    // The socket file of a name: the name itself when it is a path, else the
    // name in the instance folder (empty when there is none).
    static QString SocketPath(const QString& serverName);

    explicit CSingleInstance(QString serverName, QObject* parent = nullptr);
    ~CSingleInstance() override;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // What the running instance makes of the bytes a peer has sent so far.
    enum class PeerLine {
        Incomplete, // no line end yet, and room for one
        Activate,   // a later start's request
        Other,      // another short line: answered, nothing done
        TooLong,    // more than a line of ours: the peer is dropped
    };
    static PeerLine ReadPeerLine(const QByteArray& received);
    // The longest line the instance reads, its end included.
    static constexpr qsizetype kLongestLine = 64;

    // Run once at start-up: raises a running instance or becomes the one.
    Claim ClaimInstance();
    // What the instance does when a later start asks it to come forward.
    void SetActivateHandler(std::function<void()> handler) { m_activate = std::move(handler); }
    const QString& ServerName() const { return m_name; }
    bool Listening() const { return m_listener.IsOpen(); }
    // The peers connected and not yet answered or dropped.
    int OpenConnections() const { return m_open; }
    // Peers beyond this many at once are closed as they come.
    static constexpr int kMostPeers = 4;
    // Why the last claim failed, for the user.
    const QString& FailureReason() const { return m_failure; }

    // How long a later start waits for the running one to answer.
    static constexpr int kAnswerWaitMs = 3000;

private:
    class Connection;

    bool AskRunningInstance();
    bool Listen();
    void StopListening();
    void OnNewConnection();
    void OnReadable(Connection& connection);
    void Drop(Connection& connection);

    QString m_name;
    QString m_failure;
    kwvd::UniqueFd m_listener;
    // The socket file this instance made, to remove it only while it is ours.
    QByteArray m_socketFile;
    dev_t m_fileDevice = 0;
    ino_t m_fileInode = 0;
    std::unique_ptr<QSocketNotifier> m_listenerNotifier;
    int m_open = 0;
    std::function<void()> m_activate;
};
