#include "faxclient/ui/SingleInstance.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/FileLock.h"
#include "platform/framework/UniqueFd.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
        const QString folder = CSingleInstance::InstanceFolder();
        if (folder.isEmpty())
            return;
        try {
            m_lock = kwvd::FileLock::OnLockFile(folder + u'/' + serverName + QLatin1String(".lock"),
                                                kwvd::FileLock::Mode::Exclusive);
        } catch (const CFileException&) {
        }
    }

    bool Held() const { return m_lock.IsHeld(); }

private:
    kwvd::FileLock m_lock;
};

// A local stream socket of ours, not blocking.
kwvd::UniqueFd NewSocket()
{
    return kwvd::UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

// The address of a socket file, or none when the path does not fit: a path
// cut short names another file, one that somebody else may have made.
std::optional<sockaddr_un> AddressOf(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.contains('\0') || std::size_t(path.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return address;
}

const sockaddr* AsSockaddr(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

// Only this user's own processes ask the instance or are asked by a start.
bool PeerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid();
}

// False when the deadline passed first.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int rc = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (rc >= 0 || errno != EINTR)
            return rc > 0;
    }
}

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

// One peer being read: its socket and what it has sent so far. Dropped at
// its answer, its fault or the end of a start's wait, whichever comes first.
class CSingleInstance::Connection : public QObject
{
public:
    Connection(int fd, QObject* parent) : QObject(parent), m_fd(fd), m_notifier(fd, QSocketNotifier::Read) {}
    ~Connection() override { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Fd() const { return m_fd.Get(); }
    bool Open() const { return m_fd.IsOpen(); }
    QSocketNotifier& Notifier() { return m_notifier; }
    void Close()
    {
        if (!m_fd.IsOpen())
            return;
        // Unwatched before it closes: the number may come back at the next accept.
        m_notifier.setEnabled(false);
        m_fd.Reset();
    }

    QByteArray received;

private:
    kwvd::UniqueFd m_fd;
    QSocketNotifier m_notifier;
};

QString CSingleInstance::ServerName(const QString& windowClass)
{
    return QStringLiteral("%1-%2-%3").arg(windowClass).arg(::getuid()).arg(DisplayName());
}

namespace {

// A folder of this user's that nobody else may enter.
bool PrivateFolderOfOurs(const QString& folder)
{
    struct stat status
    {};
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

} // namespace

QString CSingleInstance::InstanceFolder()
{
    // Never the temporary folder: two starts of one user that see different
    // TMPDIRs must still find one socket, and no other user may put a file
    // where ours is looked for.
    const QString runtime = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (PrivateFolderOfOurs(runtime))
        return runtime;
    const QString userRun = QStringLiteral("/run/user/%1").arg(::getuid());
    if (PrivateFolderOfOurs(userRun))
        return userRun;
    const QString own = QStringLiteral("/tmp/kwvd-runtime-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return PrivateFolderOfOurs(own) ? own : QString();
}

QString CSingleInstance::SocketPath(const QString& serverName)
{
    if (serverName.startsWith(u'/'))
        return serverName;
    const QString folder = InstanceFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + serverName;
}

CSingleInstance::CSingleInstance(QString serverName, QObject* parent) : QObject(parent), m_name(std::move(serverName))
{}

CSingleInstance::~CSingleInstance()
{
    StopListening();
}

CSingleInstance::Claim CSingleInstance::ClaimInstance()
{
    // Without the lock nobody can tell a dead run's socket from one a
    // concurrent start has just made: nothing is replaced then.
    const ClaimLock lock(m_name);
    if (AskRunningInstance())
        return Claim::Raised;
    if (!lock.Held()) {
        m_failure = InstanceFolder().isEmpty()
                        ? QStringLiteral("No private runtime folder of this user could be found or made.")
                        : QStringLiteral("The lock in %1 could not be taken.").arg(InstanceFolder());
        qWarning().noquote() << "single instance:" << m_failure;
        return Claim::Failed;
    }
    return Listen() ? Claim::First : Claim::Failed;
}

bool CSingleInstance::AskRunningInstance()
{
    const std::optional<sockaddr_un> address = AddressOf(QFile::encodeName(SocketPath(m_name)));
    const kwvd::UniqueFd socket = NewSocket();
    if (!address || socket.Get() < 0)
        return false;
    // A full backlog is a busy instance, not a missing one.
    const QDeadlineTimer connecting(kAnswerWaitMs);
    while (::connect(socket.Get(), AsSockaddr(*address), sizeof(*address)) != 0) {
        if (errno != EAGAIN || connecting.hasExpired())
            return false;
        ::poll(nullptr, 0, 10);
    }
    if (!PeerIsThisUser(socket.Get()))
        return false;

    const QDeadlineTimer writing(kAnswerWaitMs);
    for (std::size_t sent = 0; sent < sizeof(kRequest) - 1;) {
        const ssize_t n = ::send(socket.Get(), kRequest + sent, sizeof(kRequest) - 1 - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += std::size_t(n);
        else if (n == 0 || (errno != EINTR && !(errno == EAGAIN && WaitFor(socket.Get(), POLLOUT, writing))))
            return false;
    }
    // The running instance may be busy in a host read; an instance that
    // accepted the connection is there all the same.
    const QDeadlineTimer answering(kAnswerWaitMs);
    char answer[sizeof(kAnswer)];
    for (std::size_t got = 0; got < sizeof(kAnswer) - 1 && WaitFor(socket.Get(), POLLIN, answering);) {
        const ssize_t n = ::recv(socket.Get(), answer + got, sizeof(kAnswer) - 1 - got, 0);
        if (n > 0)
            got += std::size_t(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    return true;
}

bool CSingleInstance::Listen()
{
    const QString path = SocketPath(m_name);
    const QByteArray file = QFile::encodeName(path);
    // Bound in a folder only this user can enter, then moved over the name:
    // nobody else connects before it is closed to them, and a dead run's
    // file is replaced in the same step.
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.instance-XXXXXX";
    // The staged name is as long whatever mkdtemp makes of the template.
    if (!AddressOf(file) || !AddressOf(folder + "/s")) {
        m_failure = QStringLiteral("The path %1 is too long for a local socket.").arg(path);
        qWarning().noquote() << "single instance:" << m_failure;
        return false;
    }
    if (::mkdtemp(folder.data()) == nullptr) {
        m_failure =
            QStringLiteral("No folder can be made beside %1: %2.").arg(path, QString::fromLocal8Bit(strerror(errno)));
        qWarning().noquote() << "single instance:" << m_failure;
        return false;
    }
    const QByteArray staged = folder + "/s";
    const std::optional<sockaddr_un> address = AddressOf(staged);
    kwvd::UniqueFd socket = NewSocket();
    struct stat made
    {};
    const bool listening = socket.Get() >= 0 && ::bind(socket.Get(), AsSockaddr(*address), sizeof(*address)) == 0
                           && ::chmod(staged.constData(), S_IRUSR | S_IWUSR) == 0
                           && ::lstat(staged.constData(), &made) == 0 && ::listen(socket.Get(), SOMAXCONN) == 0
                           && ::rename(staged.constData(), file.constData()) == 0;
    const int error = errno;
    if (!listening)
        ::unlink(staged.constData());
    ::rmdir(folder.constData());
    if (!listening) {
        m_failure = QStringLiteral("Cannot listen on %1: %2.").arg(path, QString::fromLocal8Bit(strerror(error)));
        qWarning().noquote() << "single instance:" << m_failure;
        return false;
    }
    m_socketFile = file;
    m_fileDevice = made.st_dev;
    m_fileInode = made.st_ino;
    m_listener = std::move(socket);
    m_listenerNotifier = std::make_unique<QSocketNotifier>(m_listener.Get(), QSocketNotifier::Read);
    connect(m_listenerNotifier.get(), &QSocketNotifier::activated, this, [this] { OnNewConnection(); });
    return true;
}

void CSingleInstance::StopListening()
{
    if (!m_listener.IsOpen())
        return;
    m_listenerNotifier.reset();
    // Removed before the socket closes, and only while it is still ours: a
    // start that found this one gone may already have put its own there.
    struct stat file
    {};
    if (::lstat(m_socketFile.constData(), &file) == 0 && file.st_dev == m_fileDevice && file.st_ino == m_fileInode)
        ::unlink(m_socketFile.constData());
    m_listener.Reset();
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
    for (;;) {
        kwvd::UniqueFd peer(::accept4(m_listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!peer.IsOpen()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // A flood of peers must not use up the client's descriptors.
        if (!PeerIsThisUser(peer.Get()) || m_open >= kMostPeers)
            continue;
        auto* connection = new Connection(peer.Release(), this);
        ++m_open;
        connect(&connection->Notifier(), &QSocketNotifier::activated, connection,
                [this, connection] { OnReadable(*connection); });
        // A peer that never finishes its line is dropped in the time a start
        // waits for its answer.
        QTimer::singleShot(kAnswerWaitMs, connection, [this, connection] { Drop(*connection); });
    }
}

void CSingleInstance::OnReadable(Connection& connection)
{
    // Never more than a line of ours is read: ReadPeerLine gives its verdict
    // within kLongestLine bytes.
    char bytes[kLongestLine];
    const ssize_t n = ::recv(connection.Fd(), bytes, std::size_t(kLongestLine - connection.received.size()), 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        // Gone before its line ended.
        Drop(connection);
        return;
    }
    connection.received.append(bytes, n);
    const PeerLine line = ReadPeerLine(connection.received);
    switch (line) {
    case PeerLine::Incomplete:
        return;
    case PeerLine::TooLong:
        Drop(connection);
        return;
    case PeerLine::Activate:
    case PeerLine::Other:
        if (line == PeerLine::Activate && m_activate)
            m_activate();
        // A few bytes on a socket nobody has written to yet: they fit.
        if (connection.Open())
            ::send(connection.Fd(), kAnswer, sizeof(kAnswer) - 1, MSG_NOSIGNAL);
        Drop(connection);
        return;
    }
}

void CSingleInstance::Drop(Connection& connection)
{
    if (!connection.Open())
        return;
    connection.Close();
    --m_open;
    connection.deleteLater();
}
