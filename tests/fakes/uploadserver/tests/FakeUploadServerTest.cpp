// The fake transfer server as strict as the host, driven by a small client
// of the test's own over loopback: requests out of order, not requests at
// all and paths outside the document library refused with their reason, a
// file stored only once its transfer completes, nothing made for a library
// that is not there, and a control connection that may idle.

#include "tests/fakes/uploadserver/FakeUploadServer.h"

#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/HostStore.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/UploadRequests.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using namespace uploadtest;

using kwvd::fakes::FakeUploadServer;
using Scripted = FakeUploadServer::Scripted;
using Action = FakeUploadServer::Action;

const QString kSystem = QStringLiteral("KWVDSYS");

// One TCP connection to 127.0.0.1, every wait bounded.
class LoopbackConnection
{
public:
    explicit LoopbackConnection(quint16 port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~LoopbackConnection() { Close(); }
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    bool Connected() const { return m_fd >= 0; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    bool Send(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            done += sent;
        }
        return true;
    }

    // One line without its LF; nothing when the peer closed or stayed silent.
    std::optional<QByteArray> ReadLine(int waitMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (!m_pending.contains('\n')) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            pollfd entry{m_fd, POLLIN, 0};
            if (left <= 0 || poll(&entry, 1, int(left)) <= 0)
                return std::nullopt;
            char buffer[4096];
            const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                m_closed = true;
                return std::nullopt;
            }
            m_pending.append(buffer, got);
        }
        const qsizetype end_ = m_pending.indexOf('\n');
        const QByteArray line = m_pending.left(end_);
        m_pending.remove(0, end_ + 1);
        return line;
    }

    // Whether the peer closed within the wait (after any line it sent).
    bool ClosedWithin(int waitMs)
    {
        while (!m_closed && ReadLine(waitMs))
            ;
        return m_closed;
    }

private:
    int m_fd = -1;
    QByteArray m_pending;
    bool m_closed = false;
};

// A request and what must come back: a reply line, kPort for "1000 <port>"
// after which the data goes over a data connection, or nothing (0005).
const char* const kPort = "<port>";

struct Exchange
{
    QByteArray request;
    const char* reply;
    QByteArray data{};
};

struct RefusalCase
{
    const char* name;
    std::vector<Exchange> exchanges;
    // Files in the system's file system afterwards (paths below ifs/) and
    // their bytes; none but these under QDLS.
    std::map<QString, QByteArray> stored{};
    // Paths below ifs/ that must not exist afterwards.
    std::vector<const char*> absent{};
    std::vector<std::pair<int, Scripted>> script{};
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

const QByteArray kJvx = "JVX028 INVOICE\r\n";

Exchange Handshake()
{
    return {kHandshake, "1002 2"};
}

// 0003 to path, answered with a port, and the bytes sent.
Exchange Transfer(const QByteArray& path, const QByteArray& data = kJvx)
{
    return {"0003 " + path, kPort, data};
}

const RefusalCase kRefusalCases[] = {
    {.name = "WholeTransferStoresTheFile",
     .exchanges = {Handshake(), Transfer("/QDLS/KWVD/PCIN/INVOICE.JVX"), {kSent, "1001"}, {kEnd, nullptr}},
     .stored = {{"QDLS/KWVD/PCIN/INVOICE.JVX", kJvx}}},
    {.name = "PathInAnyCaseFindsTheFolder",
     .exchanges = {Handshake(), Transfer("/qdls/kwvd/pcin/logo", "MM"), {kSent, "1001"}},
     .stored = {{"QDLS/KWVD/PCIN/logo", "MM"}}},
    {.name = "MemberCheckBeforeTheHandshake",
     .exchanges = {{kCheck, "1100 Request 0007 before the handshake 0001."}, Handshake(), {kCheck, "1000 0"}}},
    {.name = "TransferBeforeTheHandshake",
     .exchanges = {{kSend, "1100 Request 0003 before the handshake 0001."},
                   {kSent, "1100 Request 0004 before the "
                           "handshake 0001."}}},
    {.name = "ImportBeforeTheHandshake", .exchanges = {{kImport, "1100 Request 0006 before the handshake 0001."}}},
    {.name = "CompletionWithoutATransfer", .exchanges = {Handshake(), {kSent, "1100 No file transfer to complete."}}},
    {.name = "CompletionTwice",
     .exchanges = {Handshake(),
                   Transfer("/QDLS/KWVD/PCIN/INVOICE.JVX"),
                   {kSent, "1001"},
                   {kSent, "1100 No file transfer to complete."}},
     .stored = {{"QDLS/KWVD/PCIN/INVOICE.JVX", kJvx}}},
    {.name = "SecondHandshake",
     .exchanges = {Handshake(), {kHandshake, "1100 The conversation has had its handshake already."}}},
    {.name = "UnknownRequest", .exchanges = {Handshake(), {"0009 ", "1100 Unknown request 0009."}}},
    {.name = "CodeWithoutItsBlank",
     .exchanges = {{"0001", "1100 Request not valid: it must begin with a four-digit code and a blank."}}},
    {.name = "CodeNotDigits",
     .exchanges = {{"O001 ", "1100 Request not valid: it must begin with a four-digit code and a blank."}}},
    {.name = "RequestTooLong",
     .exchanges = {Handshake(),
                   {"0007 " + QByteArray(5000, 'K'), "1100 Request longer than 4096 bytes."},
                   {kCheck, "1000 0"}}},
    {.name = "EndBeforeCompletionStoresNothing",
     .exchanges = {Handshake(), Transfer("/QDLS/KWVD/PCIN/INVOICE.JVX"), {kEnd, nullptr}},
     .absent = {"QDLS/KWVD/PCIN/INVOICE.JVX"}},
    {.name = "CloseBeforeCompletionStoresNothing",
     .exchanges = {Handshake(), Transfer("/QDLS/KWVD/PCIN/INVOICE.JVX")},
     .absent = {"QDLS/KWVD/PCIN/INVOICE.JVX"}},
    {.name = "OtherRequestDropsTheTransfer",
     .exchanges = {Handshake(),
                   Transfer("/QDLS/KWVD/PCIN/INVOICE.JVX"),
                   {kCheck, "1100 Request 0007 came before the transfer was completed with 0004; the file is dropped."},
                   {kSent, "1100 No file transfer to complete."}},
     .absent = {"QDLS/KWVD/PCIN/INVOICE.JVX"}},
    {.name = "PathOutsideTheDocumentLibrary",
     .exchanges = {Handshake(),
                   {"0003 /QSYS.LIB/KWVD.LIB/X.JVX",
                    "1100 Path /QSYS.LIB/KWVD.LIB/X.JVX is not in the document library /QDLS."},
                   {kSent, "1100 No file transfer to complete."}},
     .absent = {"QSYS.LIB/KWVD.LIB/X.JVX"}},
    {.name = "PathWithoutItsRoot",
     .exchanges = {Handshake(),
                   {"0003 QDLS/KWVD/PCIN/X.JVX",
                    "1100 Path QDLS/KWVD/PCIN/X.JVX is not in the document library /QDLS."}}},
    {.name = "PathUpAndOut",
     .exchanges = {Handshake(),
                   {"0003 /QDLS/KWVD/../../QSYS.LIB/KWVD.LIB/X", "1100 Name .. not valid for the document library."}},
     .absent = {"QSYS.LIB/KWVD.LIB/X"}},
    {.name = "FileRightUnderQdls",
     .exchanges = {Handshake(), {"0003 /QDLS/X.JVX", "1100 Path /QDLS/X.JVX names no folder of the document library."}},
     .absent = {"QDLS/X.JVX"}},
    {.name = "PathNamesNoFile",
     .exchanges = {Handshake(), {"0003 /QDLS/KWVD/PCIN/", "1100 Path /QDLS/KWVD/PCIN/ names no file."}}},
    {.name = "NameNotEightDotThree",
     .exchanges = {Handshake(),
                   {"0003 /QDLS/KWVD/PCIN/LONGIMAGENAME.MMR",
                    "1100 Name LONGIMAGENAME.MMR not valid for the document library."}}},
    {.name = "BackslashIsNoSeparator",
     .exchanges = {Handshake(),
                   {"0003 /QDLS/KWVD/PCIN/A\\B.JVX", "1100 Name A\\B.JVX not valid for the document library."}}},
    {.name = "LineEndInThePathStaysInOneReply",
     .exchanges = {Handshake(),
                   {"0003 /QDLS/KWVD/PC\nIN/X.JVX", "1100 Name PC?IN not valid for the document library."},
                   {kCheck, "1000 0"}}},
    {.name = "MissingLibraryMakesNoFolder",
     .exchanges = {Handshake(),
                   {"0003 /QDLS/NOLIB/PCIN/X.JVX",
                    "1100 Folder /QDLS/NOLIB/PCIN not found, and there is no library NOLIB."}},
     .absent = {"QDLS/NOLIB"}},
    {.name = "LibraryWithoutItsFolderGetsIt",
     .exchanges = {Handshake(), Transfer("/QDLS/SPARE/PCIN/X.JVX"), {kSent, "1001"}},
     .stored = {{"QDLS/SPARE/PCIN/X.JVX", kJvx}}},
    {.name = "FolderWithoutALibraryTakesFiles",
     .exchanges = {Handshake(), Transfer("/QDLS/SHARED/IN/X.JVX"), {kSent, "1001"}},
     .stored = {{"QDLS/SHARED/IN/X.JVX", kJvx}}},
    {.name = "ScriptedRefusalOfTheCompletionStoresNothing",
     .exchanges = {Handshake(), Transfer("/QDLS/KWVD/PCIN/INVOICE.JVX"), {kSent, "1100 disk full"}},
     .absent = {"QDLS/KWVD/PCIN/INVOICE.JVX"},
     .script = {{4, {Action::Reply, "1100 disk full"}}}},
    {.name = "ScriptedReplyAnswersOutOfOrderToo",
     .exchanges = {{kCheck, "1000 1"}},
     .script = {{7, {Action::Reply, "1000 1"}}}},
};

class FakeUploadServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::InitialiseHost(kSystem, &error)) << error.toStdString();
        ASSERT_TRUE(kwvd::clientaccess::AddLibrary(kSystem, QStringLiteral("SPARE"), &error)) << error.toStdString();
        ASSERT_TRUE(kwvd::clientaccess::AddHostFolder(kSystem, QStringLiteral("QDLS/SHARED/IN"), &error))
            << error.toStdString();
    }

    std::unique_ptr<FakeUploadServer> StartServer(int idleMs = 10000)
    {
        FakeUploadServer::Options options;
        options.system = kSystem;
        options.quietMs = 40;
        options.waitMs = 3000;
        options.idleMs = idleMs;
        auto server = std::make_unique<FakeUploadServer>(options);
        QString error;
        EXPECT_TRUE(server->Start(&error)) << error.toStdString();
        return server;
    }

    static QString Ifs() { return kwvd::clientaccess::IfsFolder(kSystem); }

    // The files below QDLS, as paths below ifs/, with their bytes.
    static std::map<QString, QByteArray> QdlsFiles()
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(Ifs() + QStringLiteral("/QDLS"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[QDir(Ifs()).relativeFilePath(file.fileName())] = file.readAll();
        }
        return files;
    }

    // Files a transfer left beside the system's folders.
    static QStringList LeftOver()
    {
        return QDir(kwvd::clientaccess::SystemFolder(kSystem))
            .entryList({QStringLiteral(".upload-*")}, QDir::Files | QDir::Hidden);
    }

    ScopedEmuhostStore m_store;
};

class RefusalTable : public FakeUploadServerTest, public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(RefusalTable, RepliesAndStoredFiles)
{
    const RefusalCase& c = GetParam();
    std::unique_ptr<FakeUploadServer> server = StartServer();
    for (const auto& [code, scripted] : c.script)
        server->Script(code, scripted);
    {
        LoopbackConnection client(server->Port());
        ASSERT_TRUE(client.Connected()) << c.name;
        for (const Exchange& exchange : c.exchanges) {
            ASSERT_TRUE(client.Send(exchange.request)) << c.name;
            if (exchange.reply == nullptr)
                continue;
            const std::optional<QByteArray> reply = client.ReadLine();
            ASSERT_TRUE(reply) << c.name << ": no reply to " << exchange.request.left(40).toStdString();
            if (exchange.reply != kPort) {
                EXPECT_EQ(reply->toStdString(), exchange.reply) << c.name;
                continue;
            }
            ASSERT_TRUE(reply->startsWith("1000 ")) << c.name << ": " << reply->toStdString();
            bool ok = false;
            const quint16 port = reply->mid(5).toUShort(&ok);
            ASSERT_TRUE(ok) << c.name << ": " << reply->toStdString();
            LoopbackConnection data(port);
            ASSERT_TRUE(data.Connected()) << c.name;
            ASSERT_TRUE(data.Send(exchange.data)) << c.name;
        }
    }
    // The server serves one connection after the other: a second one
    // answered means the first has ended.
    {
        LoopbackConnection next(server->Port());
        ASSERT_TRUE(next.Send(kHandshake));
        ASSERT_EQ(next.ReadLine(), QByteArray("1002 2")) << c.name;
    }
    server->Stop();

    std::map<QString, QByteArray> expected;
    for (const auto& [path, bytes] : c.stored)
        expected[path] = bytes;
    EXPECT_EQ(QdlsFiles(), expected) << c.name;
    for (const char* path : c.absent)
        EXPECT_FALSE(QFileInfo::exists(Ifs() + u'/' + QString::fromLatin1(path))) << c.name << ": " << path;
    EXPECT_TRUE(LeftOver().isEmpty()) << c.name << ": " << LeftOver().join(u' ').toStdString();
    EXPECT_EQ(server->Files().size(), c.stored.size()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Server, RefusalTable, ::testing::ValuesIn(kRefusalCases), NamedByRow);

TEST_F(FakeUploadServerTest, ControlConnectionWaitsMinutesForTheUser)
{
    // As long as a question may stay open on the user's screen.
    EXPECT_GE(FakeUploadServer::Options{}.idleMs, 3 * 60 * 1000);
}

TEST_F(FakeUploadServerTest, IdleConnectionOutlivesTheOtherWaitsAndEndsAtItsOwn)
{
    FakeUploadServer::Options options;
    options.system = kSystem;
    options.quietMs = 40;
    options.waitMs = 200;
    options.idleMs = 1500;
    FakeUploadServer server(options);
    ASSERT_TRUE(server.Start());

    LoopbackConnection client(server.Port());
    ASSERT_TRUE(client.Send(kHandshake));
    ASSERT_EQ(client.ReadLine(), QByteArray("1002 2"));
    // Silent longer than every wait but the idle one, as while a question is
    // open: the server keeps the connection.
    EXPECT_FALSE(client.ClosedWithin(700));
    ASSERT_TRUE(client.Send(kCheck));
    EXPECT_EQ(client.ReadLine(), QByteArray("1000 0"));
    const auto silent = std::chrono::steady_clock::now();
    EXPECT_TRUE(client.ClosedWithin(6000));
    const auto waited = std::chrono::steady_clock::now() - silent;
    EXPECT_GE(waited, std::chrono::milliseconds(1300));
    server.Stop();
}

} // namespace
