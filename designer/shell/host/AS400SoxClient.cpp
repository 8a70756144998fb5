#include "designer/shell/host/AS400SoxClient.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/UniqueFd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/net_tstamp.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

KWVD_IMPLEMENT_SERIAL(CAS400SoxClient, CObject, VERSIONABLE_SCHEMA | 0)

namespace {

using Clock = std::chrono::steady_clock;
using Pump = CSoxSocketFile::Pump;

// How often the window hears a file's progress while its data goes: half
// the export window's progress interval, so its figure moves at each
// interval. Each is a wake of both threads.
constexpr int kPumpSliceMs = 50;
// The last bytes of a file, sent apart so that their acknowledgement alone
// is noted.
constexpr qint64 kNotedTail = 64 * 1024;
constexpr int kReplyOk = 1001;
constexpr int kHandshakeOk = 1002;
// ConnectSocket's answer when the host name does not resolve.
constexpr int kHostNotFound = -1;

QString CancelledText()
{
    return QStringLiteral("The upload was cancelled.");
}

SoxTimeouts& Defaults()
{
    static SoxTimeouts timeouts;
    return timeouts;
}

CAS400SoxClient::DataSend& DefaultDataSend()
{
    static CAS400SoxClient::DataSend send;
    return send;
}

Clock::time_point DeadlineIn(int timeoutMs)
{
    return Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
}

// Rounded up: a wait of what is left never ends before its time, and so
// never turns into a spin of waits of 0 over the last millisecond.
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 0x7FFFFFFF)) : 0;
}

// Until the socket is ready for the events (or has an error), the time
// given or the stop descriptor is readable: what the socket was found
// ready for, 0 when nothing.
short PollOrStop(int socket, short events, Clock::time_point until, int stopped)
{
    pollfd entries[2] = {{socket, events, 0}, {stopped, POLLIN, 0}};
    return poll(entries, stopped >= 0 ? 2 : 1, RemainingMs(until)) > 0 ? entries[0].revents : 0;
}

// A sleep until the socket is ready for the events, the time given or a
// stop: what the socket was found ready for, 0 when nothing, -1 once the
// upload is stopped.
using Sleeper = std::function<short(int socket, short events, Clock::time_point until)>;

// One connection to the address, non-blocking, within the deadline: 0,
// ECANCELED (stopped), ETIMEDOUT or an errno value. *created is false when
// not even a socket could be made.
int ConnectAddress(const sockaddr* address, socklen_t length, int family, Clock::time_point deadline,
                   const Sleeper& sleep, kwvd::UniqueFd* out, bool* created)
{
    kwvd::UniqueFd fd(socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    *created = fd.IsOpen();
    if (!fd.IsOpen())
        return errno;
    int result = connect(fd.Get(), address, length) == 0 ? 0 : errno;
    // An interrupted connect goes on by itself, as one in progress does.
    while (result == EINPROGRESS || result == EINTR) {
        const short ready = sleep(fd.Get(), POLLOUT, deadline);
        if (ready < 0) {
            result = ECANCELED;
        } else if (ready & (POLLERR | POLLHUP)) {
            int soError = 0;
            socklen_t size = sizeof soError;
            result = getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &soError, &size) != 0 ? errno
                     : soError != 0                                                   ? soError
                                                                                      : ECONNREFUSED;
        } else if (ready & POLLOUT) {
            // Writable with no error: the connection stands, and there is
            // nothing to ask the socket.
            result = 0;
        } else if (Clock::now() >= deadline) {
            result = ETIMEDOUT;
        }
    }
    if (result == 0)
        *out = std::move(fd);
    return result;
}

// A stream connection to host:port, non-blocking; 0, kHostNotFound or an
// errno value. *created is false when not even a socket could be made;
// *peer is the address the connection reached.
int ConnectSocket(const QString& host, int port, int timeoutMs, const Sleeper& sleep, kwvd::UniqueFd* out,
                  bool* created, sockaddr_storage* peer, socklen_t* peerLength)
{
    out->Reset();
    *created = true;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const std::string service = std::to_string(port);
    const int lookup = getaddrinfo(host.toUtf8().constData(), service.c_str(), &hints, &addresses);
    if (lookup != 0)
        return lookup == EAI_SYSTEM && errno != 0 ? errno : kHostNotFound;

    const Clock::time_point deadline = DeadlineIn(timeoutMs);
    int error = ECONNREFUSED;
    bool anyCreated = false;
    for (addrinfo* address = addresses; address && !out->IsOpen(); address = address->ai_next) {
        bool made = false;
        const int result =
            ConnectAddress(address->ai_addr, address->ai_addrlen, address->ai_family, deadline, sleep, out, &made);
        anyCreated = anyCreated || made;
        if (result != 0) {
            error = result;
            if (result == ECANCELED)
                break;
            continue;
        }
        if (address->ai_addrlen <= sizeof *peer) {
            std::memcpy(peer, address->ai_addr, address->ai_addrlen);
            *peerLength = address->ai_addrlen;
        }
    }
    freeaddrinfo(addresses);
    *created = anyCreated;
    return out->IsOpen() ? 0 : error;
}

// Closes with a reset: the peer sees a broken transfer rather than its end,
// and what the connection still held is dropped, never delivered.
void AbortSocket(kwvd::UniqueFd& socket)
{
    if (!socket.IsOpen())
        return;
    const linger reset{1, 0};
    setsockopt(socket.Get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    socket.Reset();
}

// Only a TCP peer acknowledges; a local stream counts what its reader has
// not read, which says nothing of the host.
bool Acknowledges(int socket)
{
    int protocol = 0;
    socklen_t length = sizeof protocol;
    return getsockopt(socket, SOL_SOCKET, SO_PROTOCOL, &protocol, &length) == 0 && protocol == IPPROTO_TCP;
}

// Bytes handed to the connection that the peer has not acknowledged yet (0
// where it does not acknowledge): the kernel takes megabytes at once, so
// what was handed over says nothing of what the peer has.
qint64 Unacknowledged(int socket, bool acknowledges)
{
    int queued = 0;
    return acknowledges && ioctl(socket, SIOCOUTQ, &queued) == 0 && queued > 0 ? queued : 0;
}

// The error the connection has met (a reset by the peer, most often), or 0
// while it stands. A reset does not lower what is unacknowledged, so a wait
// for acknowledgements has to look here.
int PendingError(int socket)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    if (error != 0)
        return error;
    // A hang-up, not an error alone: a data connection's error queue also
    // holds the notes of its acknowledgements.
    pollfd entry{socket, 0, 0};
    if (poll(&entry, 1, 0) > 0 && (entry.revents & POLLHUP))
        return ECONNRESET;
    return 0;
}

// No poll event tells of an acknowledgement, so the kernel is asked to note
// on the error queue when the peer has acknowledged the last byte of each
// send: the note wakes the wait for the file's last byte, which otherwise
// would have to look again and again. False where it cannot.
bool NotesAcknowledgements(int socket)
{
    const int flags = SOF_TIMESTAMPING_TX_ACK | SOF_TIMESTAMPING_SOFTWARE | SOF_TIMESTAMPING_OPT_TSONLY;
    return setsockopt(socket, SOL_SOCKET, SO_TIMESTAMPING, &flags, sizeof flags) == 0;
}

// Takes one note off the error queue, so that it wakes no later wait; what
// is acknowledged is read from the connection itself. False when there was
// none, so that an error woke the wait.
bool TakeNote(int socket)
{
    alignas(cmsghdr) char control[256];
    msghdr message{};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    for (;;) {
        if (recvmsg(socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT) >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// The control connection can still carry a request: no error on it and the
// peer has not closed it.
bool Stands(int socket)
{
    if (socket < 0 || PendingError(socket) != 0)
        return false;
    pollfd entry{socket, POLLRDHUP, 0};
    return poll(&entry, 1, 0) == 0;
}

// The leading decimal number of the text, as atoi reads it: blanks, a sign,
// digits; 0 when there is none.
int LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;
    }
    return static_cast<int>(negative ? -value : value);
}

// The port of a data connection: the whole text a number from 1 to 65535.
int PortOf(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

ssize_t PlainSend(int socket, int file, off_t* offset, size_t count)
{
    return ::sendfile(socket, file, offset, count);
}

// Errors of the file's side of a send: the file cannot be read, or not in
// this way. Any other is the connection's.
bool IsReadError(int error)
{
    switch (error) {
    case EIO:
    case EINVAL:
    case ENOSYS:
    case ESPIPE:
    case EOVERFLOW:
    case EBADF:
        return true;
    default:
        return false;
    }
}

QString ReadErrorText()
{
    return QStringLiteral("Socket Error Sending File.\n");
}

// sendfile has no MSG_NOSIGNAL: while a file goes, a peer that has gone
// away is EPIPE from the send rather than the end of the program. A
// SIGPIPE raised meanwhile is taken before the mask is restored, unless one
// was already waiting.
class BrokenPipeAsError
{
public:
    BrokenPipeAsError()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        m_alreadyPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    ~BrokenPipeAsError()
    {
        sigset_t pending;
        sigemptyset(&pending);
        if (!m_alreadyPending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            while (sigtimedwait(&m_pipe, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    BrokenPipeAsError(const BrokenPipeAsError&) = delete;
    BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

private:
    sigset_t m_pipe{};
    sigset_t m_previous{};
    bool m_alreadyPending = false;
};

} // namespace

CSoxSocketFile::CSoxSocketFile(int socket, int timeoutMs, Pump pump)
    : m_socket(socket), m_deadline(DeadlineIn(timeoutMs)), m_pump(std::move(pump))
{}

void CSoxSocketFile::BeginStep(int timeoutMs, bool replyDue)
{
    m_deadline = DeadlineIn(timeoutMs);
    m_replyDue = replyDue;
}

UINT CSoxSocketFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    // A reply just asked for has hardly ever arrived yet: the wait comes
    // before the first look rather than after a look that finds nothing.
    if (std::exchange(m_replyDue, false)) {
        if (const int waited = Await(POLLIN))
            AfxThrowFileException(CFileException::genericException, waited);
    }
    for (;;) {
        const ssize_t got = ::recv(m_socket, buffer, count, MSG_DONTWAIT);
        if (got >= 0)
            return static_cast<UINT>(got);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            AfxThrowFileException(CFileException::genericException, errno);
        if (const int waited = Await(POLLIN))
            AfxThrowFileException(CFileException::genericException, waited);
    }
}

void CSoxSocketFile::Write(const void* buffer, UINT count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t sent = ::send(m_socket, bytes + done, count - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            done += static_cast<UINT>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            AfxThrowFileException(CFileException::genericException, errno);
        if (const int waited = Await(POLLOUT))
            AfxThrowFileException(CFileException::genericException, waited);
    }
}

int CSoxSocketFile::Await(short events)
{
    // The call that found the socket not ready looks again after the wait:
    // a look of our own before it would only repeat the call's answer.
    if (Clock::now() >= m_deadline)
        return ETIMEDOUT;
    return m_pump(m_socket, events, m_deadline) ? 0 : ECANCELED;
}

ULONGLONG CSoxSocketFile::Seek(LONGLONG, UINT)
{
    throw CNotSupportedException();
}

ULONGLONG CSoxSocketFile::GetPosition() const
{
    throw CNotSupportedException();
}

ULONGLONG CSoxSocketFile::GetLength() const
{
    throw CNotSupportedException();
}

void CSoxSocketFile::SetLength(ULONGLONG)
{
    throw CNotSupportedException();
}

CAS400SoxClient::CAS400SoxClient()
    : m_timeouts(Defaults()), m_dataSend(DefaultDataSend() ? DefaultDataSend() : DataSend(&PlainSend))
{}

void CAS400SoxClient::SetDefaultDataSend(DataSend send)
{
    DefaultDataSend() = std::move(send);
}

CAS400SoxClient::~CAS400SoxClient()
{
    // The server ends the conversation on code 5; it answers nothing.
    if (m_sendArchive && !m_ended)
        SendCommand(5, QString());
    if (m_sendArchive)
        m_sendArchive->Abort();
    if (m_receiveArchive)
        m_receiveArchive->Abort();
    m_sendArchive.reset();
    m_receiveArchive.reset();
    m_socketFile.reset();
    m_socket.Reset();
}

void CAS400SoxClient::SetDefaultTimeouts(const SoxTimeouts& timeouts)
{
    Defaults() = timeouts;
}

SoxTimeouts CAS400SoxClient::DefaultTimeouts()
{
    return Defaults();
}

void CAS400SoxClient::Fail(const QString& text)
{
    m_errorText = m_cancelled ? CancelledText() : text;
}

void CAS400SoxClient::EndConversation(const QString& text)
{
    Fail(text);
    if (m_ended)
        return;
    // The server is told, unless the connection is gone or a request of
    // ours is still unanswered: a request has no end mark, so code 5 right
    // behind it could be read as part of it.
    if (m_sendArchive && !m_requestFailed && !m_awaitingReply && Stands(m_socket.Get()))
        SendCommand(5, QString());
    m_ended = true;
    m_connected = FALSE;
    // The server sees the end at once, not when the user has read the
    // message about it.
    if (m_socket.IsOpen())
        ::shutdown(m_socket.Get(), SHUT_RDWR);
}

struct CAS400SoxClient::Turns
{
    std::mutex lock;
    std::condition_variable served;
    // The newest progress the window has not heard yet.
    bool hasProgress = false;
    QString name;
    qint64 sent = 0;
    qint64 size = 0;
    // Turns the conversation asked to wait for, and those the window had.
    quint64 asked = 0;
    quint64 had = 0;
    // A wake of the calling thread is on its way: later news rides on it.
    bool wakePending = false;
    // The calling thread serves no more turns.
    bool abandoned = false;
    std::atomic<bool> done{false};
    // The calling thread's loop is woken by an event for this object, or,
    // without a loop, by this descriptor.
    QObject* receiver = nullptr;
    kwvd::UniqueFd wake;

    void Wake()
    {
        if (receiver) {
            QCoreApplication::postEvent(receiver, new QEvent(QEvent::User));
        } else {
            const eventfd_t one = 1;
            while (write(wake.Get(), &one, sizeof one) < 0 && errno == EINTR) {
            }
        }
    }
};

BOOL CAS400SoxClient::OnConversationThread(const std::function<BOOL()>& body)
{
    // A call made from the conversation itself (a folder's files) is part
    // of it.
    if (m_turns)
        return body();
    auto turns = std::make_unique<Turns>();
    QObject receiver;
    const bool withLoop = QCoreApplication::instance() && QAbstractEventDispatcher::instance();
    if (withLoop) {
        turns->receiver = &receiver;
    } else {
        turns->wake.Reset(eventfd(0, EFD_CLOEXEC));
        if (!turns->wake.IsOpen()) {
            Fail(QStringLiteral("Failed to create Socket."));
            return FALSE;
        }
    }
    if (!m_stopped.IsOpen())
        m_stopped.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    m_turns = std::move(turns);
    Turns& t = *m_turns;
    m_lastTurn = Clock::now();

    BOOL result = FALSE;
    std::exception_ptr thrown;
    std::thread conversation([&] {
        // For the thread's life: a mask set and restored for each file cost
        // four calls a file.
        const BrokenPipeAsError brokenPipe;
        try {
            result = body();
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard<std::mutex> hold(t.lock);
        t.done = true;
        t.Wake();
    });
    // Without a monitor only the window's own events run meanwhile, as a
    // user's input could start a second upload or close the document.
    const auto flags =
        (m_monitor ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) | QEventLoop::WaitForMoreEvents;
    try {
        while (!t.done) {
            // News whose wake a nested loop took (the monitor's own, as it asks
            // whether to go on) is served without sleeping on it.
            bool news = false;
            {
                const std::lock_guard<std::mutex> hold(t.lock);
                news = t.wakePending;
            }
            if (!news && withLoop) {
                QCoreApplication::processEvents(flags);
            } else if (!news) {
                eventfd_t count = 0;
                while (eventfd_read(t.wake.Get(), &count) < 0 && errno == EINTR) {
                }
            }
            ServeTurn(true);
        }
    } catch (...) {
        // A window that throws as it hears the news stops the upload; the
        // conversation is not left waiting for a turn no one will serve.
        Stop();
        {
            const std::lock_guard<std::mutex> hold(t.lock);
            t.had = t.asked;
            t.abandoned = true;
        }
        t.served.notify_all();
        conversation.join();
        m_turns.reset();
        throw;
    }
    conversation.join();
    // News told just before the end.
    ServeTurn(false);
    m_turns.reset();
    if (thrown)
        std::rethrow_exception(thrown);
    return result;
}

void CAS400SoxClient::ServeTurn(bool ask)
{
    Turns& t = *m_turns;
    bool hasProgress = false;
    QString name;
    qint64 sent = 0;
    qint64 size = 0;
    quint64 asked = 0;
    {
        const std::lock_guard<std::mutex> hold(t.lock);
        t.wakePending = false;
        std::swap(hasProgress, t.hasProgress);
        name.swap(t.name);
        sent = t.sent;
        size = t.size;
        asked = t.asked;
    }
    if (m_monitor && hasProgress)
        m_monitor->FileProgress(name, sent, size);
    // A stop asked once the conversation is done acts at the next call.
    if (ask && m_monitor && !m_cancelled && !t.done && !m_monitor->KeepGoing())
        Stop();
    {
        const std::lock_guard<std::mutex> hold(t.lock);
        t.had = std::max(t.had, asked);
    }
    t.served.notify_all();
}

void CAS400SoxClient::Stop()
{
    m_cancelled = true;
    const eventfd_t one = 1;
    while (m_stopped.IsOpen() && write(m_stopped.Get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void CAS400SoxClient::TellWindow(const QString* name, qint64 sent, qint64 size, bool wait)
{
    if (!m_turns)
        return;
    Turns& t = *m_turns;
    std::unique_lock<std::mutex> hold(t.lock);
    if (name) {
        t.hasProgress = true;
        t.name = *name;
        t.sent = sent;
        t.size = size;
    }
    const quint64 ticket = wait ? ++t.asked : 0;
    if (!t.wakePending) {
        t.wakePending = true;
        t.Wake();
    }
    if (wait)
        t.served.wait(hold, [&] { return t.had >= ticket || t.abandoned; });
    m_lastTurn = Clock::now();
}

Clock::time_point CAS400SoxClient::NextTurn() const
{
    return m_lastTurn + std::chrono::milliseconds(kPumpSliceMs);
}

short CAS400SoxClient::Sleep(int socket, short events, Clock::time_point until) const
{
    if (m_cancelled)
        return 0;
    return PollOrStop(socket, events, until, m_stopped.Get());
}

short CAS400SoxClient::SleepUnlessStopped(int socket, short events, Clock::time_point until) const
{
    const short ready = Sleep(socket, events, until);
    return GoesOn() ? ready : short(-1);
}

CSoxSocketFile::Pump CAS400SoxClient::WaitingPump()
{
    // Replies, requests and connects: the socket, the deadline or a stop;
    // the window lives on its own thread meanwhile.
    return [this](int socket, short events, Clock::time_point deadline) {
        Sleep(socket, events, deadline);
        return GoesOn();
    };
}

bool CAS400SoxClient::MayGoOn()
{
    // Only a monitor can ask to stop.
    if (m_monitor)
        TellWindow(nullptr, 0, 0, true);
    if (GoesOn())
        return true;
    EndConversation(CancelledText());
    return false;
}

QString CAS400SoxClient::GetSocketErrorText() const
{
    if (m_hostNotFound)
        return QStringLiteral("The host name \"%1\" could not be found.\n").arg(m_host);
    return QString::asprintf("Error Code: %d\n", m_lastError);
}

std::string CAS400SoxClient::FormatRequest(int code, const QString& text)
{
    // The codes are 1 to 7: four digits written here cost a fraction of a
    // formatted string, and every request pays it.
    if (code < 0 || code > 9999)
        return kwvd::ToCp1252(QString::asprintf("%.4d ", code) + text);
    std::string request = kwvd::ToCp1252(text);
    const char head[] = {char('0' + code / 1000), char('0' + code / 100 % 10), char('0' + code / 10 % 10),
                         char('0' + code % 10), ' '};
    request.insert(0, head, sizeof head);
    return request;
}

QString CAS400SoxClient::PadLibrary(const QString& library)
{
    return library.left(10).leftJustified(10, u' ');
}

BOOL CAS400SoxClient::DoConnect(const QString& host, int port)
{
    m_host = host;
    bool created = true;
    const int error = ConnectSocket(
        host, port, m_timeouts.connectMs,
        [this](int socket, short events, Clock::time_point until) { return SleepUnlessStopped(socket, events, until); },
        &m_socket, &created, &m_peer, &m_peerLength);
    m_lastError = error;
    m_hostNotFound = error == kHostNotFound;
    if (!created) {
        Fail(QStringLiteral("Failed to create Socket."));
        return FALSE;
    }
    if (error != 0) {
        Fail(QStringLiteral("Failed to connect to Server.\n") + GetSocketErrorText());
        return FALSE;
    }
    return StartConversation();
}

BOOL CAS400SoxClient::ConnectOver(int socket, const QString& host)
{
    m_host = host;
    m_socket.Reset(socket);
    const int flags = fcntl(m_socket.Get(), F_GETFL);
    if (flags >= 0)
        fcntl(m_socket.Get(), F_SETFL, flags | O_NONBLOCK);
    return OnConversationThread([this] { return StartConversation(); });
}

BOOL CAS400SoxClient::Connect(const QString& host, int port)
{
    return OnConversationThread([&] { return DoConnect(host, port); });
}

BOOL CAS400SoxClient::CheckMember(const QString& library, const QString& member, BOOL* exists)
{
    return OnConversationThread([&] { return DoCheckMember(library, member, exists); });
}

BOOL CAS400SoxClient::SendFiles(const QString& localFolder, const QString& remoteFolder)
{
    return OnConversationThread([&] { return DoSendFiles(localFolder, remoteFolder); });
}

BOOL CAS400SoxClient::SendFile(const QString& localPath, const QString& remoteFolder)
{
    return OnConversationThread([&] { return DoSendFile(localPath, remoteFolder); });
}

BOOL CAS400SoxClient::RunRemoteProgram(const QString& library, const QString& parameters, const QString& program,
                                       int* reply)
{
    return OnConversationThread([&] { return DoRunRemoteProgram(library, parameters, program, reply); });
}

BOOL CAS400SoxClient::StartConversation()
{
    try {
        m_socketFile = std::make_unique<CSoxSocketFile>(m_socket.Get(), m_timeouts.replyMs, WaitingPump());
    } catch (const std::exception&) {
        Fail(QStringLiteral("Failed to create Sockets File."));
        return FALSE;
    }
    try {
        m_sendArchive = std::make_unique<CArchive>(m_socketFile.get(), CArchive::store, kFileChunk);
    } catch (const std::exception&) {
        Fail(QStringLiteral("Failed to create Transmit Channel."));
        return FALSE;
    }
    try {
        m_receiveArchive = std::make_unique<CArchive>(m_socketFile.get(), CArchive::load, kFileChunk);
    } catch (const std::exception&) {
        Fail(QStringLiteral("Failed to create Receive Channel."));
        return FALSE;
    }

    if (!SendCommand(1, QString())) {
        EndConversation(QStringLiteral("Failed Sending Handshake."));
        return FALSE;
    }
    int code = 0;
    QString text;
    if (!ReceiveReply(&code, text, m_timeouts.replyMs)) {
        EndConversation(QStringLiteral("Failed Receiving Handshake."));
        return FALSE;
    }
    if (code != kHandshakeOk) {
        Fail(QStringLiteral("Invalid Handshake."));
        return FALSE;
    }
    if (!text.isEmpty()) {
        const int level = LeadingNumber(text);
        if (level <= kMaxServerLevel)
            m_serverLevel = level;
    }
    m_connected = TRUE;
    return TRUE;
}

BOOL CAS400SoxClient::DoCheckMember(const QString& library, const QString& member, BOOL* exists)
{
    if (!m_connected) {
        Fail(QStringLiteral("No Active Conversation"));
        return FALSE;
    }
    if (m_serverLevel < 2)
        return TRUE;
    if (!MayGoOn())
        return FALSE;
    if (!SendCommand(7, PadLibrary(library) + member)) {
        EndConversation(QStringLiteral("Failed to Send WVD Member Check Command."));
        return FALSE;
    }
    int code = 0;
    QString text;
    if (!ReceiveReply(&code, text, m_timeouts.replyMs)) {
        EndConversation(QStringLiteral("Failed to Receive Transfer go ahead from Server."));
        return FALSE;
    }
    if (text.isEmpty()) {
        Fail(QStringLiteral("Check WVD Member Return Value invalid."));
        return FALSE;
    }
    // Neither yes nor no: the member may well exist, so nothing may be
    // written over it on this answer.
    if (!text.startsWith(u'1') && !text.startsWith(u'0')) {
        Fail(QStringLiteral("Check WVD Member Return Value invalid.\n") + text);
        return FALSE;
    }
    if (exists)
        *exists = text.startsWith(u'1') ? TRUE : FALSE;
    return TRUE;
}

BOOL CAS400SoxClient::DoSendFiles(const QString& localFolder, const QString& remoteFolder)
{
    const QDir folder(localFolder);
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QString failures;
    QStringList notTried;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (DoSendFile(folder.filePath(names[i]), remoteFolder))
            continue;
        if (m_cancelled)
            return FALSE;
        failures += QStringLiteral("File: ") + names[i] + QStringLiteral(" Not Sent, Error: ") + m_errorText + u'\n';
        if (m_ended) {
            notTried = names.mid(i + 1);
            break;
        }
    }
    if (failures.isEmpty())
        return TRUE;
    QString text = QStringLiteral("Error sending File(s):\n") + failures;
    if (!notTried.isEmpty())
        text += QStringLiteral("The conversation with the Server has ended, so these files were not sent: ")
                + notTried.join(QStringLiteral(", ")) + u'\n';
    Fail(text);
    return FALSE;
}

BOOL CAS400SoxClient::DoSendFile(const QString& localPath, const QString& remoteFolder)
{
    if (!m_connected) {
        Fail(QStringLiteral("No Active Conversation"));
        return FALSE;
    }
    if (!MayGoOn())
        return FALSE;
    // The file is only ever handed to the kernel's send: a descriptor and
    // its size, looked at once.
    kwvd::UniqueFd file;
    do {
        file.Reset(::open(QFile::encodeName(localPath).constData(), O_RDONLY | O_CLOEXEC));
    } while (!file.IsOpen() && errno == EINTR);
    struct stat info
    {};
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        Fail(QStringLiteral("Failed to open File."));
        return FALSE;
    }
    const QString name = QFileInfo(localPath).fileName();
    const QString remotePath = (remoteFolder + name).toUpper();
    if (!SendCommand(3, remotePath)) {
        EndConversation(QStringLiteral("Failed to Initiate Transfer."));
        return FALSE;
    }
    int code = 0;
    QString text;
    if (!ReceiveReply(&code, text, m_timeouts.replyMs)) {
        EndConversation(QStringLiteral("Failed to Receive Transfer go ahead from Server."));
        return FALSE;
    }
    // A refusal comes in place of the port: its text is the reason.
    const int port = PortOf(text);
    if (port == 0) {
        Fail(text.isEmpty() ? QStringLiteral("Failed to Receive Transfer go ahead from Server.") : text);
        return FALSE;
    }
    // From here on the server waits for data and then code 4: any failure
    // leaves it in the middle of the step.
    kwvd::UniqueFd dataSocket;
    if (!ConnectDataChannel(port, &dataSocket)) {
        EndConversation(QStringLiteral("Failed to Create Data Channel, Error Code is: ") + GetSocketErrorText());
        return FALSE;
    }
    const BOOL sent = SendFileData(file.Get(), static_cast<qint64>(info.st_size), dataSocket.Get(), name);
    file.Reset();
    if (!sent) {
        // A reset and no 0004: the server keeps nothing of the file.
        AbortSocket(dataSocket);
        EndConversation(m_errorText);
        return FALSE;
    }
    dataSocket.Reset();

    if (!SendCommand(4, QString())) {
        EndConversation(QStringLiteral("Failed to send File transfer complete message."));
        return FALSE;
    }
    code = 0;
    if (!ReceiveReply(&code, text, m_timeouts.replyMs)) {
        // The server has the whole file and its 0004: it may store it yet.
        m_unconfirmedFiles << name;
        EndConversation(QStringLiteral("Failed to receive File transfer complete confirmation."));
        return FALSE;
    }
    if (code != kReplyOk) {
        Fail(QStringLiteral("File transfer not completed successfully."));
        return FALSE;
    }
    m_sentFiles << name;
    return TRUE;
}

BOOL CAS400SoxClient::SendFileData(int file, qint64 size, int dataSocket, const QString& name)
{
    // The window hears of each file before its data goes.
    if (m_monitor)
        TellWindow(&name, 0, size, true);
    // A connection of our own making is TCP; only one a caller connected
    // (a local stream, in the fuzz target) has to be asked.
    const bool acknowledges = m_dataConnector ? Acknowledges(dataSocket) : true;
    bool askedForNotes = false;
    bool noted = false;
    // The kernel copies the file into the connection: the bytes never pass
    // through a buffer of ours. Each send offers all it may, so that a call
    // ends only where the connection is full: up to the file's tail, then
    // the tail, whose sends alone are noted as they are acknowledged (a note
    // for each send would wake the sending as often as the peer answers).
    off_t offset = 0;
    Clock::time_point stalledAt = DeadlineIn(m_timeouts.replyMs);
    for (;;) {
        const qint64 rest = size - static_cast<qint64>(offset);
        const bool inTail = rest <= kNotedTail;
        if (inTail && acknowledges && !askedForNotes) {
            askedForNotes = true;
            noted = NotesAcknowledgements(dataSocket);
        }
        const qint64 offer = rest <= 0 ? kSendChunk : (inTail || !acknowledges) ? rest : rest - kNotedTail;
        const ssize_t taken = m_dataSend(dataSocket, file, &offset, static_cast<size_t>(offer));
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (Clock::now() < stalledAt) {
                // Until the connection has room, or the window is due its
                // progress.
                const short ready = Sleep(dataSocket, POLLOUT, m_monitor ? std::min(stalledAt, NextTurn()) : stalledAt);
                if (ready & POLLERR)
                    TakeNote(dataSocket);
                if (!FileTurnIfDue(dataSocket, acknowledges, name, offset, size))
                    return FALSE;
                continue;
            }
            errno = ETIMEDOUT;
        }
        if (taken < 0) {
            if (IsReadError(errno)) {
                Fail(ReadErrorText());
            } else {
                m_lastError = errno;
                Fail(DataErrorText());
            }
            return FALSE;
        }
        // The end of the file. One that has become shorter than it was
        // would arrive cut off, so it does not go as sent.
        if (taken == 0) {
            if (offset < size) {
                Fail(ReadErrorText());
                return FALSE;
            }
            return WaitAcknowledged(dataSocket, acknowledges, noted, name, offset, size);
        }
        stalledAt = DeadlineIn(m_timeouts.replyMs);
        // The window lives between the pieces; the user may stop here.
        if (!FileTurnIfDue(dataSocket, acknowledges, name, offset, size))
            return FALSE;
    }
}

bool CAS400SoxClient::FileTurnIfDue(int dataSocket, bool acknowledges, const QString& name, qint64 sent, qint64 size)
{
    if (m_monitor && Clock::now() >= NextTurn())
        TellWindow(&name, sent - Unacknowledged(dataSocket, acknowledges), size, false);
    if (GoesOn())
        return true;
    Fail(CancelledText());
    return false;
}

BOOL CAS400SoxClient::WaitAcknowledged(int dataSocket, bool acknowledges, bool noted, const QString& name, qint64 sent,
                                       qint64 size)
{
    // Until the peer has acknowledged the last byte a stop still resets the
    // connection, and the server keeps nothing. The bound is for a peer that
    // takes nothing more, however long a slow one takes in all; a peer that
    // resets the connection is seen at once.
    //
    // The wait sleeps in the kernel until the note of an acknowledgement, a
    // hang-up, a stop or the window's progress; without notes it looks
    // every slice.
    // A reset once every byte is acknowledged is the server's to answer.
    // With notes the tail's last note answers, so the first look is the
    // one after it: a note already queued wakes the wait at once.
    qint64 pending = noted ? std::numeric_limits<qint64>::max() : Unacknowledged(dataSocket, acknowledges);
    Clock::time_point deadline = DeadlineIn(m_timeouts.replyMs);
    while (pending > 0) {
        if (Clock::now() >= deadline) {
            m_lastError = ETIMEDOUT;
            Fail(DataErrorText());
            return FALSE;
        }
        Clock::time_point until = m_monitor ? std::min(deadline, NextTurn()) : deadline;
        // Without notes nothing wakes the wait as bytes are acknowledged.
        if (!noted)
            until = std::min(until, DeadlineIn(kPumpSliceMs));
        const short ready = Sleep(dataSocket, 0, until);
        // An error woke the wait when there was no note to take.
        const bool failed = (ready & POLLHUP) || ((ready & POLLERR) && !(noted && TakeNote(dataSocket)));
        if (const int error = failed ? PendingError(dataSocket) : 0) {
            m_lastError = error;
            Fail(DataErrorText());
            return FALSE;
        }
        if (!FileTurnIfDue(dataSocket, acknowledges, name, sent, size))
            return FALSE;
        const qint64 now = Unacknowledged(dataSocket, acknowledges);
        if (now < pending)
            deadline = DeadlineIn(m_timeouts.replyMs);
        pending = now;
    }
    if (m_monitor)
        TellWindow(&name, sent, size, false);
    return TRUE;
}

QString CAS400SoxClient::DataErrorText() const
{
    QString text = QStringLiteral("Socket Error Sending File. Error Message:\n") + GetSocketErrorText();
    switch (m_lastError) {
    case ECONNRESET:
    case ECONNABORTED:
        return text + QStringLiteral("The Server reset the data connection.\n");
    case EPIPE:
        return text + QStringLiteral("The Server closed the data connection.\n");
    case ETIMEDOUT:
        return text + QStringLiteral("The Server took nothing more for %1 seconds.\n").arg(m_timeouts.replyMs / 1000);
    default:
        return text;
    }
}

BOOL CAS400SoxClient::DoRunRemoteProgram(const QString& library, const QString& parameters, const QString& program,
                                         int* reply)
{
    int code = 1000;
    if (reply)
        *reply = code;
    if (program != QStringLiteral("PCWVDCL")) {
        Fail(QStringLiteral("Invalid Remote Program: ") + program);
        return FALSE;
    }
    if (!m_connected) {
        Fail(QStringLiteral("No Active Conversation"));
        return FALSE;
    }
    if (!MayGoOn())
        return FALSE;
    if (!SendCommand(6, PadLibrary(library) + parameters)) {
        EndConversation(QStringLiteral("Failed to call Remote Program."));
        return FALSE;
    }
    QString text;
    if (!ReceiveReply(&code, text, m_timeouts.programMs)) {
        EndConversation(QStringLiteral("Failed to receive call Remote Program confirmation."));
        return FALSE;
    }
    if (reply)
        *reply = code;
    if (code != kReplyOk) {
        // A refusal without a text still has to say something.
        Fail(text.isEmpty() ? QStringLiteral("Remote Program failed with reply code %1.").arg(code) : text);
        return FALSE;
    }
    return TRUE;
}

BOOL CAS400SoxClient::SendCommand(int code, const QString& text)
{
    if (!m_sendArchive || m_ended)
        return FALSE;
    const std::string request = FormatRequest(code, text);
    m_socketFile->BeginStep(m_timeouts.replyMs);
    try {
        m_sendArchive->Write(request.data(), static_cast<UINT>(request.size()));
        m_sendArchive->Flush();
        m_awaitingReply = code != 5;
    } catch (const CFileException& error) {
        m_lastError = error.m_lOsError;
        m_requestFailed = true;
        return FALSE;
    } catch (const CException&) {
        m_requestFailed = true;
        return FALSE;
    }
    return TRUE;
}

BOOL CAS400SoxClient::ReceiveReply(int* code, QString& text, int timeoutMs)
{
    if (!m_receiveArchive || m_ended) {
        text.clear();
        return FALSE;
    }
    // The bound holds for the whole line, however it is dripped.
    m_socketFile->BeginStep(timeoutMs, true);
    const BOOL received = ReceiveReply(*m_receiveArchive, code, text);
    if (received)
        m_awaitingReply = false;
    return received;
}

BOOL CAS400SoxClient::ConnectDataChannel(int port, kwvd::UniqueFd* socket)
{
    if (m_dataConnector) {
        socket->Reset(m_dataConnector(port));
        m_lastError = socket->IsOpen() ? 0 : ECONNREFUSED;
        if (socket->IsOpen())
            fcntl(socket->Get(), F_SETFL, fcntl(socket->Get(), F_GETFL) | O_NONBLOCK);
        return socket->IsOpen() ? TRUE : FALSE;
    }
    const auto sleep = [this](int socket, short events, Clock::time_point until) {
        return SleepUnlessStopped(socket, events, until);
    };
    bool created = true;
    // Left non-blocking: the sends wait in slices so the window lives. The
    // server is the one the control connection reached, on another port.
    if (m_peerLength > 0 && (m_peer.ss_family == AF_INET || m_peer.ss_family == AF_INET6)) {
        sockaddr_storage address = m_peer;
        if (address.ss_family == AF_INET)
            reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(static_cast<uint16_t>(port));
        else
            reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(static_cast<uint16_t>(port));
        m_lastError = ConnectAddress(reinterpret_cast<const sockaddr*>(&address), m_peerLength, address.ss_family,
                                     DeadlineIn(m_timeouts.connectMs), sleep, socket, &created);
        m_hostNotFound = false;
        return m_lastError == 0 ? TRUE : FALSE;
    }
    sockaddr_storage reached{};
    socklen_t reachedLength = 0;
    m_lastError = ConnectSocket(m_host, port, m_timeouts.connectMs, sleep, socket, &created, &reached, &reachedLength);
    m_hostNotFound = m_lastError == kHostNotFound;
    return m_lastError == 0 ? TRUE : FALSE;
}

BOOL CAS400SoxClient::ReadLine(CArchive& ar, QString& line)
{
    line.clear();
    bool failed = false;
    for (;;) {
        std::string piece;
        bool endedByLineFeed = false;
        try {
            while (piece.size() < static_cast<size_t>(kPieceSize)) {
                BYTE byte = 0;
                ar >> byte;
                if (byte == '\r') {
                    // The CR goes; the byte after it takes its place.
                    ar >> byte;
                    piece.push_back(static_cast<char>(byte));
                    endedByLineFeed = byte == '\n';
                    break;
                }
                piece.push_back(static_cast<char>(byte));
                if (byte == '\n') {
                    endedByLineFeed = true;
                    break;
                }
            }
        } catch (const CArchiveException& error) {
            if (error.m_cause != CArchiveException::endOfFile)
                throw;
            failed = piece.empty();
        }
        if (!piece.empty())
            line += kwvd::FromCp1252(piece);
        if (failed || piece.size() != static_cast<size_t>(kPieceSize) || endedByLineFeed)
            break;
    }
    if (line.endsWith(u'\n'))
        line.chop(1);
    return failed ? FALSE : TRUE;
}

BOOL CAS400SoxClient::ReceiveReply(CArchive& ar, int* code, QString& text)
{
    text.clear();
    QString line;
    BOOL read = FALSE;
    try {
        read = ReadLine(ar, line);
    } catch (const CException&) {
        read = FALSE;
    }
    if (line.size() >= 4 && code)
        *code = LeadingNumber(line.left(4));
    if (line.size() >= 5)
        text = line.mid(5);
    else if (line.size() == 4)
        text = line;
    return read;
}
