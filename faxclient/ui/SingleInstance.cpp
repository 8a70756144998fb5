#include "faxclient/ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A later start sends this line; the running one answers with kAnswer once
// it has come to the front.
constexpr char kRequest[] = "activate\n";
constexpr char kAnswer[] = "ok\n";

// Held while a start asks for a running instance and, finding none, takes
// the name: two starts at once then never both listen. Released when the
// claim is made, so it never outlives a bounded wait.
class ClaimLock
{
public:
    explicit ClaimLock(const QString& serverName)
    {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
        const QByteArray path = QFile::encodeName(folder + u'/' + serverName + QLatin1String(".lock"));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        int rc;
        do {
            rc = ::flock(m_fd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~ClaimLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

QString DisplayName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("none");
    // The name becomes a file name in the temporary folder.
    return display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
}

} // namespace

QString CSingleInstance::ServerName(const QString& windowClass)
{
    return QStringLiteral("%1-%2-%3").arg(windowClass).arg(::getuid()).arg(DisplayName());
}

CSingleInstance::CSingleInstance(QString serverName, QObject* parent) : QObject(parent), m_name(std::move(serverName))
{
    // Only this user may reach the instance.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
}

CSingleInstance::~CSingleInstance()
{
    m_server.close();
}

CSingleInstance::Claim CSingleInstance::ClaimInstance()
{
    // Without the lock nobody can tell a dead run's socket from one a
    // concurrent start has just made: nothing is removed then.
    const ClaimLock lock(m_name);
    if (AskRunningInstance())
        return Claim::Raised;
    if (!lock.Held())
        return Claim::Failed;
    // Nobody answers: the file, if any, is a dead run's.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name) ? Claim::First : Claim::Failed;
}

bool CSingleInstance::AskRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kAnswerWaitMs))
        return false;
    // The running instance may be busy in a host read; an instance that
    // accepted the connection is there all the same.
    while (socket.bytesAvailable() < qint64(sizeof(kAnswer) - 1)) {
        if (!socket.waitForReadyRead(kAnswerWaitMs))
            break;
    }
    socket.disconnectFromServer();
    return true;
}

CSingleInstance::PeerLine CSingleInstance::ReadPeerLine(const QByteArray& received)
{
    const qsizetype end = received.indexOf('\n');
    if (end < 0)
        return received.size() >= kLongestLine ? PeerLine::TooLong : PeerLine::Incomplete;
    if (end >= kLongestLine)
        return PeerLine::TooLong;
    return received.left(end + 1) == kRequest ? PeerLine::Activate : PeerLine::Other;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->setReadBufferSize(kLongestLine + 1);
        // A peer that never finishes its line is dropped in the time a start
        // waits for its answer.
        QTimer::singleShot(kAnswerWaitMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const PeerLine line = ReadPeerLine(socket->peek(kLongestLine + 1));
            switch (line) {
            case PeerLine::Incomplete:
                return;
            case PeerLine::TooLong:
                socket->abort();
                return;
            case PeerLine::Activate:
            case PeerLine::Other:
                socket->readLine(kLongestLine + 1);
                if (line == PeerLine::Activate && m_activate)
                    m_activate();
                socket->write(kAnswer);
                socket->flush();
                return;
            }
        });
    }
}
