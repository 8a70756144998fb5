#pragma once
// One running client per user and display. The first start listens on a
// local socket named after the program's window class; a later start finds
// it, asks it to come to the front and ends. A socket file left behind by a
// run that crashed answers nobody, so the next start takes the name over.
// The asking and the taking over happen under a lock file in the user's
// runtime folder, so that of several starts at once exactly one listens.
// The running instance reads one short line per connection: a longer one,
// or none within the wait of a start, drops the connection.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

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
    bool Listening() const { return m_server.isListening(); }

    // How long a later start waits for the running one to answer.
    static constexpr int kAnswerWaitMs = 3000;

private:
    bool AskRunningInstance();
    void OnNewConnection();

    QString m_name;
    QLocalServer m_server;
    std::function<void()> m_activate;
};
