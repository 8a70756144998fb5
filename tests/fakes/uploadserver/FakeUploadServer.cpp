#include "tests/fakes/uploadserver/FakeUploadServer.h"

#include "platform/clientaccess/CommandRunner.h"
#include "platform/clientaccess/HostStore.h"
#include "platform/clientaccess/ResultCodes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace kwvd::fakes {

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so that Stop is noticed soon.
constexpr int kSliceMs = 50;
constexpr size_t kDataBuffer = 256 * 1024;
// The receive window of a server that reads slowly.
constexpr int kSlowWindow = 32 * 1024;

// The requests that take no argument are these five bytes and no more; any
// other request has no end of its own, so the line going quiet ends it.
bool IsWholeRequest(const QByteArray& bytes)
{
    return bytes == "0001 " || bytes == "0004 " || bytes == "0005 ";
}

// A receive buffer of the listener, taken over by what it accepts; 0 for the
// system's own.
int ListenOnLoopback(quint16 port, quint16* bound, int receiveBuffer = 0)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *bound = ntohs(address.sin_port);
    return fd;
}

// Transcript lines stay one line each.
QString OneLine(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return text;
}

} // namespace

FakeUploadServer::FakeUploadServer(Options options) : m_options(std::move(options)) {}

FakeUploadServer::~FakeUploadServer()
{
    Stop();
}

bool FakeUploadServer::Start(QString* error)
{
    m_listener = ListenOnLoopback(m_options.port, &m_port);
    if (m_listener < 0) {
        if (error)
            *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                         .arg(m_options.port)
                         .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

double FakeUploadServer::CpuSeconds() const
{
    clockid_t clock{};
    timespec spent{};
    if (!m_thread.joinable() || pthread_getcpuclockid(const_cast<std::thread&>(m_thread).native_handle(), &clock) != 0
        || clock_gettime(clock, &spent) != 0)
        return 0;
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

void FakeUploadServer::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

void FakeUploadServer::Script(int code, Scripted scripted)
{
    std::lock_guard lock(m_lock);
    m_script[code] = std::move(scripted);
}

std::vector<UploadRequest> FakeUploadServer::Requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

std::vector<UploadedFile> FakeUploadServer::Files() const
{
    std::lock_guard lock(m_lock);
    return m_files;
}

std::vector<QByteArray> FakeUploadServer::RawRequests() const
{
    std::lock_guard lock(m_lock);
    std::vector<QByteArray> raw;
    for (const UploadRequest& request : m_requests)
        raw.push_back(request.raw);
    return raw;
}

void FakeUploadServer::SetTranscriptSink(std::function<void(const QString& line)> sink)
{
    std::lock_guard lock(m_lock);
    m_sink = std::move(sink);
}

void FakeUploadServer::Note(const QString& line)
{
    std::function<void(const QString&)> sink;
    {
        std::lock_guard lock(m_lock);
        sink = m_sink;
    }
    if (sink)
        sink(line);
}

void FakeUploadServer::Run()
{
    while (!Stopping()) {
        pollfd entry{m_listener, POLLIN, 0};
        if (poll(&entry, 1, kSliceMs) <= 0)
            continue;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        ++m_connections;
        Serve(connection);
        ::close(connection);
        ++m_served;
    }
}

bool FakeUploadServer::ReadRequest(int connection, UploadRequest& request)
{
    // The first byte within the idle wait; then whatever follows it until
    // the line is quiet, kept up to one byte over the most a request holds.
    // A request without an argument is whole at its code and blank: no
    // quiet wait for it.
    QByteArray bytes;
    bytes.reserve(kMaxUploadRequest + 1);
    const Clock::time_point idleEnd = Clock::now() + std::chrono::milliseconds(m_options.idleMs);
    while (bytes.isEmpty()) {
        if (Stopping() || Clock::now() >= idleEnd)
            return false;
        pollfd entry{connection, POLLIN, 0};
        if (poll(&entry, 1, kSliceMs) <= 0)
            continue;
        char buffer[512];
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        bytes.append(buffer, got);
    }
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(m_options.waitMs);
    while (!IsWholeRequest(bytes) && !Stopping() && Clock::now() < end) {
        pollfd entry{connection, POLLIN, 0};
        if (poll(&entry, 1, m_options.quietMs) <= 0)
            break;
        char buffer[512];
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        bytes.append(buffer, int(std::min<qsizetype>(got, kMaxUploadRequest + 1 - bytes.size())));
    }
    request = ParseUploadRequest(bytes.left(kMaxUploadRequest + 1));
    return true;
}

bool FakeUploadServer::SendReply(int connection, const QByteArray& line)
{
    const QByteArray bytes = line + (m_options.crlf ? QByteArray("\r\n") : QByteArray("\n"));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = send(connection, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += sent;
    }
    return true;
}

struct FakeUploadServer::ReceivedFile
{
    QString path;
    QTemporaryFile file;
    qint64 size = 0;
    QByteArray sha256;
    QByteArray failure; // the refusal 0004 gets, when the data did not come whole
};

std::unique_ptr<FakeUploadServer::ReceivedFile> FakeUploadServer::ReceiveFile(const QString& path, int listener)
{
    // Beside the system's folders, not in its file system, so that no reader
    // of the host sees it before 0004; on the same disk, so that it can be
    // renamed into place.
    auto received = std::make_unique<ReceivedFile>();
    received->path = path;
    received->file.setFileTemplate(clientaccess::SystemFolder(m_options.system) + QStringLiteral("/.upload-XXXXXX"));
    if (!received->file.open()) {
        received->failure = RefusalReply(QStringLiteral("The host cannot take the file."));
        return received;
    }
    const auto fail = [&received](const char* reason) {
        received->failure = RefusalReply(QString::fromLatin1(reason));
        return std::move(received);
    };

    // One data connection, read to its end.
    int data = -1;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_options.waitMs);
    while (data < 0) {
        if (Stopping() || Clock::now() >= deadline)
            return fail("No data connection came.");
        pollfd entry{listener, POLLIN, 0};
        if (poll(&entry, 1, kSliceMs) > 0)
            data = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Large reads: a file of megabytes in 8 KB steps was mostly system calls.
    std::vector<char> buffer(kDataBuffer);
    const Clock::time_point begun = Clock::now();
    Clock::time_point lastProgress = begun;
    for (;;) {
        if (Stopping() || Clock::now() - lastProgress > std::chrono::milliseconds(m_options.waitMs)) {
            ::close(data);
            return fail("The data did not end.");
        }
        size_t wanted = buffer.size();
        if (m_options.readBytesPerSecond > 0) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count();
            const qint64 allowed = qint64(m_options.readBytesPerSecond) * ms / 1000 - received->size;
            if (allowed <= 0) {
                // Holding back is the server's doing, not a silent client.
                std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs / 5));
                lastProgress = Clock::now();
                continue;
            }
            wanted = std::min<size_t>(wanted, size_t(allowed));
        }
        pollfd entry{data, POLLIN, 0};
        if (poll(&entry, 1, kSliceMs) <= 0)
            continue;
        const ssize_t got = recv(data, buffer.data(), wanted, 0);
        if (got < 0) {
            ::close(data);
            return fail("The data connection failed.");
        }
        if (got == 0)
            break;
        if (received->file.write(buffer.data(), got) != got) {
            ::close(data);
            return fail("The host could not write the file.");
        }
        hash.addData(QByteArrayView(buffer.data(), got));
        received->size += got;
        lastProgress = Clock::now();
        if (m_options.resetDataAfter >= 0 && received->size >= m_options.resetDataAfter) {
            // A close with a reset, whatever the client still has on its way.
            const linger reset{1, 0};
            setsockopt(data, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(data);
            ++m_dataResets;
            Note(QStringLiteral("RESET %1 after %2 bytes").arg(path).arg(received->size));
            return fail("The data connection was reset.");
        }
    }
    ::close(data);
    if (!received->file.flush())
        return fail("The host could not write the file.");
    received->sha256 = hash.result().toHex();
    return received;
}

QString FakeUploadServer::StoreRefusal(const QString& path, QString* local, bool* makeFolders) const
{
    // The path's form is checked already: "", "QDLS", folders, the file.
    QStringList folders = path.split(u'/', Qt::SkipEmptyParts);
    const QString name = folders.takeLast();
    bool folderExists = false;
    const QString folder =
        clientaccess::ResolveIgnoringCase(clientaccess::IfsFolder(m_options.system), folders, &folderExists);
    if (folder.isEmpty())
        return QStringLiteral("Path %1 is not valid.").arg(path);
    *makeFolders = !(folderExists && QFileInfo(folder).isDir());
    if (*makeFolders && !clientaccess::LibraryExists(m_options.system, folders[1]))
        return QStringLiteral("Folder /%1 not found, and there is no library %2.")
            .arg(folders.join(u'/'), folders[1].toUpper());
    *local = clientaccess::ResolveIgnoringCase(folder, {name});
    return {};
}

QByteArray FakeUploadServer::StoreFile(ReceivedFile& received)
{
    if (!received.failure.isEmpty())
        return received.failure;
    QString error;
    bool stored = false;
    clientaccess::ChangeStore(
        [&](clientaccess::StoreState&) {
            QString local;
            bool makeFolders = false;
            error = StoreRefusal(received.path, &local, &makeFolders);
            if (!error.isEmpty())
                return false;
            if (makeFolders && !QDir().mkpath(QFileInfo(local).absolutePath())) {
                error = QStringLiteral("Folder of %1 cannot be made.").arg(received.path);
                return false;
            }
            received.file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            // rename(2) replaces a file there in one step, as the store's
            // writers do.
            if (::rename(QFile::encodeName(received.file.fileName()).constData(), QFile::encodeName(local).constData())
                != 0) {
                error = QStringLiteral("%1 cannot be stored: %2")
                            .arg(received.path, QString::fromLocal8Bit(strerror(errno)));
                return false;
            }
            received.file.setAutoRemove(false);
            stored = true;
            return false;
        },
        &error);
    if (!stored)
        return RefusalReply(error);

    const UploadedFile file{received.path, received.size, received.sha256};
    {
        std::lock_guard lock(m_lock);
        m_files.push_back(file);
    }
    Note(QStringLiteral("FILE %1 %2 %3").arg(received.path).arg(file.size).arg(QString::fromLatin1(file.sha256)));
    return QByteArrayLiteral("1001");
}

QByteArray FakeUploadServer::RunImport(const QString& library, const QString& parameters)
{
    const QString command = QStringLiteral("CALL PGM(%1/PCWVDCL) PARM(%2)").arg(library, parameters);
    std::vector<clientaccess::HostMessage> messages;
    const unsigned result = clientaccess::RunHostCommand(m_options.system, command, &messages);
    if (result == kCwbOk)
        return QByteArrayLiteral("1001");
    QByteArray reply = "1100";
    for (const clientaccess::HostMessage& message : messages)
        reply += ' ' + QByteArray::fromStdString(message.id) + ": " + QByteArray::fromStdString(message.text);
    if (messages.empty())
        reply += " The import failed.";
    return reply;
}

void FakeUploadServer::Serve(int connection)
{
    UploadConversation conversation;
    // The file of a transfer between its data and 0004; dropped by anything
    // else.
    std::unique_ptr<ReceivedFile> received;
    // After a stall nothing is answered, but what comes is still heard, and
    // the client's hang-up ends the conversation.
    bool stalled = false;
    for (;;) {
        UploadRequest request;
        if (!ReadRequest(connection, request))
            return;
        std::optional<Scripted> scripted;
        {
            std::lock_guard lock(m_lock);
            m_requests.push_back(request);
            if (const auto found = m_script.find(request.code); request.code >= 0 && found != m_script.end())
                scripted = found->second;
        }
        const QString code =
            request.code < 0 ? QStringLiteral("????") : QStringLiteral("%1").arg(request.code, 4, 10, QLatin1Char('0'));
        Note(QStringLiteral("REQUEST %1 %2").arg(code, OneLine(request.text)));
        if (stalled)
            continue;

        const UploadDecision decision = conversation.Next(request);
        std::unique_ptr<ReceivedFile> completed = std::move(received);
        if (decision.step == UploadStep::End)
            return;
        if (scripted && scripted->action == Action::Close)
            return;
        if (scripted && scripted->action == Action::Stall) {
            stalled = true;
            continue;
        }

        QByteArray reply;
        switch (decision.step) {
        case UploadStep::Refuse:
            reply = decision.reply;
            break;
        case UploadStep::Handshake:
            reply = "1002 2";
            break;
        case UploadStep::CheckMember:
            reply = clientaccess::WvdMemberExists(m_options.system, decision.library, decision.argument) ? "1000 1"
                                                                                                         : "1000 0";
            break;
        case UploadStep::BeginTransfer: {
            if (scripted)
                break;
            QString local;
            bool makeFolders = false;
            if (const QString refusal = StoreRefusal(decision.argument, &local, &makeFolders); !refusal.isEmpty()) {
                reply = RefusalReply(refusal);
                break;
            }
            quint16 port = 0;
            const int listener = ListenOnLoopback(0, &port, m_options.readBytesPerSecond > 0 ? kSlowWindow : 0);
            if (listener < 0) {
                reply = RefusalReply(QStringLiteral("No listener for the data."));
                break;
            }
            if (!SendReply(connection, "1000 " + QByteArray::number(port))) {
                ::close(listener);
                return;
            }
            conversation.TransferBegun();
            received = ReceiveFile(decision.argument, listener);
            ::close(listener);
            continue;
        }
        case UploadStep::EndTransfer:
            if (!scripted && completed)
                reply = StoreFile(*completed);
            break;
        case UploadStep::RunImport:
            reply = RunImport(decision.library, decision.argument);
            break;
        case UploadStep::End:
            return;
        }
        if (scripted)
            reply = scripted->reply;
        for (auto until = Clock::now() + std::chrono::milliseconds(scripted ? scripted->delayMs : 0);
             !Stopping() && Clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
        if (!SendReply(connection, reply))
            return;
    }
}

} // namespace kwvd::fakes
