// The socket upload client against the fake transfer server on a thread of
// the test: the exact request bytes of a whole upload, the server's answers
// and faults as a table, the reply reader on its own, a short send on the
// data connection and a silent server.

#include "designer/shell/host/AS400SoxClient.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/HostStore.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MemFile.h"
#include "tests/fakes/uploadserver/FakeUploadServer.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/UploadRequests.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace sox_client_test {

namespace {

using namespace uploadtest;

using kwvd::fakes::FakeUploadServer;
using Scripted = FakeUploadServer::Scripted;
using Action = FakeUploadServer::Action;

const QString kSystem = QStringLiteral("KWVDSYS");
const QByteArray kJvx = QByteArrayLiteral("JVX028 INVOICE\r\nrecords of the definition\r\n");

// Goes on until the user stops it (stop set from the window's timer).
struct StoppedByTheUser : SoxUploadMonitor
{
    bool stop = false;
    void FileProgress(const QString&, qint64, qint64) override {}
    bool KeepGoing() override { return !stop; }
};

class SoxClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::InitialiseHost(kSystem, &error)) << error.toStdString();
        m_previousTimeouts = CAS400SoxClient::DefaultTimeouts();
        CAS400SoxClient::SetDefaultTimeouts({3000, 3000, 3000});
        ASSERT_TRUE(m_folder.isValid());
    }
    void TearDown() override { CAS400SoxClient::SetDefaultTimeouts(m_previousTimeouts); }

    // A server that takes a file's data at most so fast, with the longer
    // waits a large file needs.
    static FakeUploadServer::Options SlowServer(int readBytesPerSecond)
    {
        FakeUploadServer::Options options;
        options.system = kSystem;
        options.quietMs = 60;
        options.waitMs = 5000;
        options.readBytesPerSecond = readBytesPerSecond;
        return options;
    }

    std::unique_ptr<FakeUploadServer> StartServer(bool crlf = false, int readBytesPerSecond = 0)
    {
        FakeUploadServer::Options options;
        options.system = kSystem;
        options.quietMs = 60;
        options.waitMs = 3000;
        options.crlf = crlf;
        options.readBytesPerSecond = readBytesPerSecond;
        auto server = std::make_unique<FakeUploadServer>(options);
        QString error;
        EXPECT_TRUE(server->Start(&error)) << error.toStdString();
        return server;
    }

    // A folder holding the one file to send.
    QString FolderWith(const QString& name, const QByteArray& bytes)
    {
        const QString folder = m_folder.filePath(QStringLiteral("send"));
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return folder;
    }

    // A.JVX, then two images B.MMR and C.MMR of 5000 bytes.
    QString FolderOfThree()
    {
        const QString folder = FolderWith(QStringLiteral("A.JVX"), kJvx);
        for (const char* name : {"B.MMR", "C.MMR"})
            FolderWith(QString::fromLatin1(name), QByteArray(5000, 'b'));
        return folder;
    }

    static QByteArray Sha256(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }

    ScopedEmuhostStore m_store;
    QTemporaryDir m_folder;
    SoxTimeouts m_previousTimeouts;
};

// One upload as the socket export makes it: connect, check the member, send
// the folder, call the import; stops at the first step that fails.
struct UploadCase
{
    const char* name;
    std::vector<std::pair<int, Scripted>> script{};
    bool crlf = false;
    const char* program = "PCWVDCL";
    // 0 every step succeeded, else the step that failed: 1 connect,
    // 2 member check, 3 files, 4 import.
    int failedStep = 0;
    std::string errorText{};
    int serverLevel = 2;
    // The member check's flag; -1 untouched.
    int exists = 0;
    int reply = 1001;
    std::vector<QByteArray> requests{};
};

void PrintTo(const UploadCase& c, std::ostream* os)
{
    *os << c.name;
}

Scripted Reply(const char* line)
{
    return {Action::Reply, QByteArray(line)};
}

const UploadCase kUploadCases[] = {
    {.name = "EveryStepAnswered", .requests = {kHandshake, kCheck, kSend, kSent, kImport, kEnd}},
    {.name = "LinesEndedByCrLfReadAsByLf", .crlf = true, .requests = {kHandshake, kCheck, kSend, kSent, kImport, kEnd}},
    {.name = "LevelTooLargeStaysOneAndNoMemberCheck",
     .script = {{1, Reply("1002 12345")}},
     .serverLevel = 1,
     .exists = -1,
     .requests = {kHandshake, kSend, kSent, kImport, kEnd}},
    {.name = "BareHandshakeCodeIsTheLevel",
     .script = {{1, Reply("1002")}},
     .serverLevel = 1002,
     .requests = {kHandshake, kCheck, kSend, kSent, kImport, kEnd}},
    {.name = "WrongHandshakeCodeEndsTheConversation",
     .script = {{1, Reply("1003 2")}},
     .failedStep = 1,
     .errorText = "Invalid Handshake.",
     .serverLevel = 1,
     .requests = {kHandshake, kEnd}},
    {.name = "MemberTextOneExists",
     .script = {{7, Reply("1000 1")}},
     .exists = 1,
     .requests = {kHandshake, kCheck, kSend, kSent, kImport, kEnd}},
    {.name = "MemberOfFourCharactersIsItsOwnText",
     .script = {{7, Reply("1000")}},
     .exists = 1,
     .requests = {kHandshake, kCheck, kSend, kSent, kImport, kEnd}},
    {.name = "MemberTextEmptyIsAnError",
     .script = {{7, Reply("1000 ")}},
     .failedStep = 2,
     .errorText = "Check WVD Member Return Value invalid.",
     .requests = {kHandshake, kCheck, kEnd}},
    {.name = "MemberAnswerNeitherYesNorNoStops",
     .script = {{7, Reply("1000 ?")}},
     .failedStep = 2,
     .errorText = "Check WVD Member Return Value invalid.\n?",
     .requests = {kHandshake, kCheck, kEnd}},
    {.name = "MemberRefusalIsNoAnswer",
     .script = {{7, Reply("1100 Library KWVD not found.")}},
     .failedStep = 2,
     .errorText = "Check WVD Member Return Value invalid.\nLibrary KWVD not found.",
     .requests = {kHandshake, kCheck, kEnd}},
    {.name = "CloseBeforeTheMemberReply",
     .script = {{7, {Action::Close, {}}}},
     .failedStep = 2,
     .errorText = "Failed to Receive Transfer go ahead from Server.",
     .requests = {kHandshake, kCheck}},
    {.name = "PortNotANumberIsTheReason",
     .script = {{3, Reply("1100 Name not valid.")}},
     .failedStep = 3,
     .errorText = "Error sending File(s):\nFile: INVOICE.jvx Not Sent, Error: Name not valid.\n",
     .requests = {kHandshake, kCheck, kSend, kEnd}},
    {.name = "TransferNotConfirmed",
     .script = {{4, Reply("1100 disk full")}},
     .failedStep = 3,
     .errorText =
         "Error sending File(s):\nFile: INVOICE.jvx Not Sent, Error: File transfer not completed successfully.\n",
     .requests = {kHandshake, kCheck, kSend, kSent, kEnd}},
    {.name = "OtherProgramIsRefusedWithoutContact",
     .program = "CRTWVD",
     .failedStep = 4,
     .errorText = "Invalid Remote Program: CRTWVD",
     .reply = 1000,
     .requests = {kHandshake, kCheck, kSend, kSent, kEnd}},
    {.name = "ReplyOverOnePieceIsReadWhole",
     .script = {{6, {Action::Reply, "1100 " + QByteArray(300, 'E')}}},
     .failedStep = 4,
     .errorText = std::string(300, 'E'),
     .reply = 1100,
     .requests = {kHandshake, kCheck, kSend, kSent, kImport, kEnd}},
    {.name = "ImportFailureTextIsTheError",
     .script = {{6, Reply("1100 KWV2303 File not found.")}},
     .failedStep = 4,
     .errorText = "KWV2303 File not found.",
     .reply = 1100,
     .requests = {kHandshake, kCheck, kSend, kSent, kImport, kEnd}},
    {.name = "ImportWarningsComeWithTheirCode",
     .script = {{6, Reply("1200 KWV9001 Field widths adjusted.")}},
     .failedStep = 4,
     .errorText = "KWV9001 Field widths adjusted.",
     .reply = 1200,
     .requests = {kHandshake, kCheck, kSend, kSent, kImport, kEnd}},
};

class SoxUploadTable : public SoxClientTest, public ::testing::WithParamInterface<UploadCase>
{};

TEST_P(SoxUploadTable, RequestsAndOutcome)
{
    const UploadCase& c = GetParam();
    std::unique_ptr<FakeUploadServer> server = StartServer(c.crlf);
    for (const auto& [code, scripted] : c.script)
        server->Script(code, scripted);
    const QString folder = FolderWith(QStringLiteral("INVOICE.jvx"), kJvx);

    int failedStep = 0;
    QString errorText;
    int level = 0;
    BOOL exists = -1;
    int reply = 0;
    {
        CAS400SoxClient client;
        const auto step = [&](int number, BOOL ok) {
            if (!ok && failedStep == 0) {
                failedStep = number;
                errorText = client.GetErrorText();
            }
            return ok;
        };
        if (step(1, client.Connect(QStringLiteral("127.0.0.1"), server->Port()))
            && step(2, client.CheckMember(QStringLiteral("KWVD"), QStringLiteral("INVOICE"), &exists))
            && step(3, client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/"))))
            step(4, client.RunRemoteProgram(QStringLiteral("KWVD"), QStringLiteral("INVOICE KWVD"),
                                            QString::fromLatin1(c.program), &reply));
        level = client.GetServerLevel();
    }
    // The client has gone: once the server has served the conversation to
    // its end, it has heard everything the client sent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Served() == 1; }, 5000)) << c.name;
    server->Stop();

    EXPECT_EQ(failedStep, c.failedStep) << c.name;
    EXPECT_EQ(errorText, QString::fromStdString(c.errorText)) << c.name;
    EXPECT_EQ(level, c.serverLevel) << c.name;
    if (c.failedStep == 0 || c.failedStep > 2) {
        EXPECT_EQ(exists, c.exists) << c.name;
    }
    if (c.failedStep == 0 || c.failedStep == 4) {
        EXPECT_EQ(reply, c.reply) << c.name;
    }
    EXPECT_EQ(server->RawRequests(), c.requests) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Upload, SoxUploadTable, ::testing::ValuesIn(kUploadCases), NamedByRow);

TEST_F(SoxClientTest, WholeUploadStoresTheFileAndImportsIt)
{
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = FolderWith(QStringLiteral("INVOICE.jvx"), kJvx);
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("localhost"), server->Port())) << client.GetErrorText().toStdString();
        ASSERT_TRUE(client.SendFiles(folder, QStringLiteral("/qdls/kwvd/pcin/")));
        int reply = 0;
        ASSERT_TRUE(client.RunRemoteProgram(QStringLiteral("KWVD"), QStringLiteral("INVOICE KWVD"),
                                            QStringLiteral("PCWVDCL"), &reply))
            << client.GetErrorText().toStdString();
    }
    server->Stop();
    const std::vector<kwvd::fakes::UploadedFile> files = server->Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, QStringLiteral("/QDLS/KWVD/PCIN/INVOICE.JVX"));
    EXPECT_EQ(files[0].sha256, Sha256(kJvx));
    QFile stored(kwvd::clientaccess::IfsFolder(kSystem) + QStringLiteral("/QDLS/KWVD/PCIN/INVOICE.JVX"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), kJvx);
    EXPECT_TRUE(kwvd::clientaccess::WvdMemberExists(kSystem, QStringLiteral("KWVD"), QStringLiteral("INVOICE")));
}

TEST_F(SoxClientTest, FailedFileLeavesTheConversationForTheNext)
{
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = FolderWith(QStringLiteral("INVOICE.jvx"), kJvx);
    QFile longName(QDir(folder).filePath(QStringLiteral("LONGIMAGENAME.mmr")));
    ASSERT_TRUE(longName.open(QIODevice::WriteOnly));
    longName.write("MM");
    longName.close();
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));

    QString error;
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        EXPECT_FALSE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
        error = client.GetErrorText();
    }
    server->Stop();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error sending File(s):\nFile: LONGIMAGENAME.mmr Not Sent, Error: ")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("INVOICE")));
    // Sent in the order of the names, the refused one first.
    ASSERT_EQ(server->Files().size(), 1u);
    EXPECT_EQ(server->Files()[0].path, QStringLiteral("/QDLS/KWVD/PCIN/INVOICE.JVX"));
}

// A path that names no file to read is refused before anything is asked of
// the server, and the next file still goes.
TEST_F(SoxClientTest, PathWithoutAFileIsRefusedBeforeTheServerIsAsked)
{
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = FolderWith(QStringLiteral("INVOICE.jvx"), kJvx);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("SUB.JVX")));
    const QString paths[] = {QDir(folder).filePath(QStringLiteral("MISSING.JVX")),
                             QDir(folder).filePath(QStringLiteral("SUB.JVX"))};
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        for (const QString& path : paths) {
            EXPECT_FALSE(client.SendFile(path, QStringLiteral("/QDLS/KWVD/PCIN/"))) << path.toStdString();
            EXPECT_EQ(client.GetErrorText(), QStringLiteral("Failed to open File.")) << path.toStdString();
            EXPECT_FALSE(client.ConversationEnded()) << path.toStdString();
        }
        EXPECT_TRUE(
            client.SendFile(QDir(folder).filePath(QStringLiteral("INVOICE.jvx")), QStringLiteral("/QDLS/KWVD/PCIN/")))
            << client.GetErrorText().toStdString();
    }
    server->Stop();
    ASSERT_EQ(server->Files().size(), 1u);
    EXPECT_EQ(server->Files()[0].path, QStringLiteral("/QDLS/KWVD/PCIN/INVOICE.JVX"));
    for (const QByteArray& request : server->RawRequests())
        EXPECT_FALSE(request.contains("MISSING") || request.contains("SUB.JVX")) << request.toStdString();
}

TEST_F(SoxClientTest, EmptyFolderSucceedsWithoutSending)
{
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = m_folder.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        EXPECT_TRUE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
    }
    server->Stop();
    EXPECT_TRUE(server->Files().empty());
    for (const QByteArray& request : server->RawRequests())
        EXPECT_FALSE(request.startsWith("0003")) << request.toStdString();
}

TEST_F(SoxClientTest, ShortSendsArriveWholeAndInOrder)
{
    std::unique_ptr<FakeUploadServer> server = StartServer();
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes.append(static_cast<char>(i * 7 + i / 256));
    const QString folder = FolderWith(QStringLiteral("IMAGE.MMR"), bytes);
    int sends = 0;
    {
        CAS400SoxClient client;
        // Each send takes only part of what it is offered.
        client.SetDataSend([&sends](int socket, int file, off_t* offset, size_t count) {
            ++sends;
            return ::sendfile(socket, file, offset, std::min<size_t>(count, 1000 + sends % 7));
        });
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        ASSERT_TRUE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")))
            << client.GetErrorText().toStdString();
    }
    server->Stop();
    EXPECT_GT(sends, 19);
    ASSERT_EQ(server->Files().size(), 1u);
    EXPECT_EQ(server->Files()[0].size, bytes.size());
    EXPECT_EQ(server->Files()[0].sha256, Sha256(bytes));
}

TEST_F(SoxClientTest, DataSendErrorSendsNoCompletion)
{
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = FolderWith(QStringLiteral("INVOICE.jvx"), kJvx);
    QString error;
    {
        CAS400SoxClient client;
        client.SetDataSend([](int, int, off_t*, size_t) -> ssize_t {
            errno = ECONNRESET;
            return -1;
        });
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        EXPECT_FALSE(
            client.SendFile(QDir(folder).filePath(QStringLiteral("INVOICE.jvx")), QStringLiteral("/QDLS/KWVD/PCIN/")));
        error = client.GetErrorText();
    }
    server->Stop();
    EXPECT_EQ(error, QStringLiteral("Socket Error Sending File. Error Message:\nError Code: %1\nThe Server reset the "
                                    "data connection.\n")
                         .arg(ECONNRESET));
    for (const QByteArray& request : server->RawRequests())
        EXPECT_NE(request, kSent);
}

// The data connection's send plays a fault at a point of the file (the real
// send otherwise): a file that arrives stores exactly its bytes; one that
// fails leaves nothing on the host and no completion behind it.
struct SendFaultCase
{
    const char* name;
    // The send for the file at path, with the fault.
    std::function<CAS400SoxClient::DataSend(const QString& path)> send;
    // Empty: the file arrives whole.
    QString errorText{};
};

void PrintTo(const SendFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// What the connection takes of each send, in turn; the rest is offered again.
CAS400SoxClient::DataSend Taking(std::vector<size_t> limits)
{
    return [limits, calls = size_t(0)](int socket, int file, off_t* offset, size_t count) mutable {
        return ::sendfile(socket, file, offset, std::min(count, limits[calls++ % limits.size()]));
    };
}

// From the offset on, each send fails with error.
CAS400SoxClient::DataSend FailingFrom(off_t from, int error)
{
    return [from, error](int socket, int file, off_t* offset, size_t count) -> ssize_t {
        if (*offset >= from) {
            errno = error;
            return -1;
        }
        return ::sendfile(socket, file, offset, std::min<size_t>(count, 60000));
    };
}

QString SocketErrorText(int error, const char* reason)
{
    return QStringLiteral("Socket Error Sending File. Error Message:\nError Code: %1\n%2")
        .arg(error)
        .arg(QString::fromLatin1(reason));
}

const QString kReadErrorText = QStringLiteral("Socket Error Sending File.\n");

const SendFaultCase kSendFaultCases[] = {
    {"ShortSendsAtOddOffsets",
     [](const QString&) {
         return Taking({1, 4093, 65537, 7, 12289});
     }},
    {"WouldBlockAndInterruptedBetweenProgress",
     [](const QString&) {
         return [calls = 0](int socket, int file, off_t* offset, size_t count) mutable -> ssize_t {
             switch (calls++ % 3) {
             case 0:
                 errno = EAGAIN;
                 return -1;
             case 1:
                 errno = EINTR;
                 return -1;
             default:
                 return ::sendfile(socket, file, offset, std::min<size_t>(count, 40001));
             }
         };
     }},
    {"ResetMidFile", [](const QString&) { return FailingFrom(100000, ECONNRESET); },
     SocketErrorText(ECONNRESET, "The Server reset the data connection.\n")},
    {"ReadErrorMidFile", [](const QString&) { return FailingFrom(100000, EIO); }, kReadErrorText},
    {"FileThatCannotBeSentFromItsDescriptor", [](const QString&) { return FailingFrom(0, EINVAL); }, kReadErrorText},
    // The real send into a connection closed for writing: a broken pipe, not
    // the end of the program.
    {"ConnectionClosedMidFile",
     [](const QString&) {
         return [](int socket, int file, off_t* offset, size_t count) {
             if (*offset >= 100000)
                 ::shutdown(socket, SHUT_WR);
             return ::sendfile(socket, file, offset, std::min<size_t>(count, 60000));
         };
     },
     SocketErrorText(EPIPE, "The Server closed the data connection.\n")},
    {"FileCutShortWhileSending",
     [](const QString& path) {
         return [path](int socket, int file, off_t* offset, size_t count) {
             if (*offset >= 100000)
                 QFile::resize(path, 150001);
             return ::sendfile(socket, file, offset, std::min<size_t>(count, 60000));
         };
     },
     kReadErrorText},
};

class SoxSendFaultTable : public SoxClientTest, public ::testing::WithParamInterface<SendFaultCase>
{};

TEST_P(SoxSendFaultTable, FileArrivesExactlyOrNotAtAll)
{
    const SendFaultCase& c = GetParam();
    std::unique_ptr<FakeUploadServer> server = StartServer();
    QByteArray bytes(300007, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 + i / 509);
    const QString path = QDir(FolderWith(QStringLiteral("IMAGE.MMR"), bytes)).filePath(QStringLiteral("IMAGE.MMR"));
    BOOL sent = FALSE;
    QString error;
    {
        CAS400SoxClient client;
        client.SetDataSend(c.send(path));
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        sent = client.SendFile(path, QStringLiteral("/QDLS/KWVD/PCIN/"));
        error = client.GetErrorText();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Served() == 1; }, 5000)) << c.name;
    server->Stop();

    QFile stored(kwvd::clientaccess::IfsFolder(kSystem) + QStringLiteral("/QDLS/KWVD/PCIN/IMAGE.MMR"));
    if (c.errorText.isEmpty()) {
        EXPECT_TRUE(sent) << c.name << ": " << error.toStdString();
        ASSERT_EQ(server->Files().size(), 1u) << c.name;
        EXPECT_EQ(server->Files()[0].sha256, Sha256(bytes)) << c.name;
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_TRUE(stored.readAll() == bytes) << c.name;
        return;
    }
    EXPECT_FALSE(sent) << c.name;
    EXPECT_EQ(error, c.errorText) << c.name;
    EXPECT_TRUE(server->Files().empty()) << c.name;
    EXPECT_FALSE(stored.exists()) << c.name;
    const std::vector<QByteArray> expected = {kHandshake, "0003 /QDLS/KWVD/PCIN/IMAGE.MMR", kEnd};
    EXPECT_EQ(server->RawRequests(), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(SendFault, SoxSendFaultTable, ::testing::ValuesIn(kSendFaultCases), NamedByRow);

// A folder of three files whose second confirmation comes after the bound:
// the reply that comes late must not be taken for the answer to anything
// else, so nothing more is sent (an end of the conversation right behind
// the unanswered request could be read as part of it), and the user learns
// what did not go.
TEST_F(SoxClientTest, LateReplyEndsTheConversation)
{
    CAS400SoxClient::SetDefaultTimeouts({1000, 300, 300});
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = FolderOfThree();
    // Once B is on its way, its confirmation is held back past the bound.
    struct DelayB : SoxUploadMonitor
    {
        FakeUploadServer* server;
        void FileProgress(const QString& name, qint64, qint64) override
        {
            if (name == QStringLiteral("B.MMR"))
                server->Script(4, {Action::Delay, "1001", 1200});
        }
        bool KeepGoing() override { return true; }
    } monitor;
    monitor.server = server.get();

    QString error;
    bool ended = false;
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        client.SetMonitor(&monitor);
        EXPECT_FALSE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
        error = client.GetErrorText();
        ended = client.ConversationEnded();
        EXPECT_EQ(client.SentFiles(), QStringList{QStringLiteral("A.JVX")});
        // Nothing goes on an ended conversation, whatever is asked next.
        int reply = 0;
        EXPECT_FALSE(client.RunRemoteProgram(QStringLiteral("KWVD"), QStringLiteral("A KWVD"),
                                             QStringLiteral("PCWVDCL"), &reply));
    }
    // The server ends the conversation only after its late reply, when it
    // finds the connection closed: what the client sent, it sent before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Served() == 1; }, 10000));
    server->Stop();
    EXPECT_TRUE(ended);
    EXPECT_EQ(error, QStringLiteral("Error sending File(s):\nFile: B.MMR Not Sent, Error: Failed to receive File "
                                    "transfer complete confirmation.\nThe conversation with the Server has ended, "
                                    "so these files were not sent: C.MMR\n"));
    const std::vector<QByteArray> expected = {kHandshake, "0003 /QDLS/KWVD/PCIN/A.JVX", kSent,
                                              "0003 /QDLS/KWVD/PCIN/B.MMR", kSent};
    EXPECT_EQ(server->RawRequests(), expected);
}

// A peer of the test's own on the loopback: it takes one connection, reads
// whatever comes and answers every request by dripping a line, one byte at
// a time.
class DrippingPeer
{
public:
    DrippingPeer(QByteArray line, int byteEveryMs) : m_line(std::move(line)), m_everyMs(byteEveryMs)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~DrippingPeer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    quint16 Port() const { return m_port; }
    QByteArray Received() const
    {
        std::lock_guard lock(m_lock);
        return m_received;
    }
    // The connection is over: the client closed it or the peer gave up.
    bool Ended() const { return m_ended; }

private:
    void Run()
    {
        pollfd entry{m_listener, POLLIN, 0};
        if (::poll(&entry, 1, 5000) <= 0)
            return;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        qsizetype next = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_stop && std::chrono::steady_clock::now() < until) {
            char buffer[256];
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                break;
            if (got > 0) {
                std::lock_guard lock(m_lock);
                m_received.append(buffer, got);
            }
            if (!Received().isEmpty() && next < m_line.size()
                && ::send(connection, m_line.constData() + next++, 1, MSG_NOSIGNAL) < 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(m_everyMs));
        }
        ::close(connection);
        m_ended = true;
    }

    QByteArray m_line;
    int m_everyMs;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    mutable std::mutex m_lock;
    QByteArray m_received;
    std::thread m_thread;
};

TEST_F(SoxClientTest, DrippedReplyIsBoundAsAWhole)
{
    CAS400SoxClient::SetDefaultTimeouts({1000, 400, 400});
    // Each byte comes well within the bound, the line never within it.
    DrippingPeer peer("1002 2" + QByteArray(40, ' ') + '\n', 50);
    QElapsedTimer elapsed;
    elapsed.start();
    {
        CAS400SoxClient client;
        EXPECT_FALSE(client.Connect(QStringLiteral("127.0.0.1"), peer.Port()));
        EXPECT_LT(elapsed.elapsed(), 1500);
        EXPECT_EQ(client.GetErrorText(), QStringLiteral("Failed Receiving Handshake."));
        EXPECT_TRUE(client.ConversationEnded());
    }
    // The peer reads until the client has closed the connection: all it
    // sent came before that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.Ended(); }, 5000));
    // The handshake alone: no end of the conversation behind a request
    // still unanswered.
    EXPECT_EQ(peer.Received(), QByteArray("0001 "));
}

TEST_F(SoxClientTest, UnknownHostIsNamed)
{
    CAS400SoxClient client;
    EXPECT_FALSE(client.Connect(QStringLiteral("no-such-host.invalid"), 3772));
    EXPECT_EQ(
        client.GetErrorText(),
        QStringLiteral("Failed to connect to Server.\nThe host name \"no-such-host.invalid\" could not be found.\n"));
}

// The user stops a folder upload: the server is told the conversation is
// over at a step boundary or in the middle of the data; in a wait for a
// reply the connection only closes. What the server confirmed is known.
struct CancelCase
{
    const char* name;
    // Stop once this holds for the last progress (file, sent, size).
    std::function<bool(const QString&, qint64, qint64)> stopWhen;
    std::vector<std::pair<int, Scripted>> script{};
    std::vector<QByteArray> requests{};
    QStringList sent{};
    QStringList unconfirmed{};
};

void PrintTo(const CancelCase& c, std::ostream* os)
{
    *os << c.name;
}

const CancelCase kCancelCases[] = {
    {"BeforeTheFirstFile", [](const QString&, qint64, qint64) { return true; }, {}, {kHandshake, kEnd}},
    {"InTheData",
     [](const QString& name, qint64 sent, qint64 size) { return name == "B.MMR" && sent > 0 && sent < size; },
     {},
     {kHandshake, "0003 /QDLS/KWVD/PCIN/A.JVX", kSent, "0003 /QDLS/KWVD/PCIN/B.MMR", kEnd},
     {QStringLiteral("A.JVX")}},
    {"WaitingForAConfirmation",
     [](const QString& name, qint64 sent, qint64 size) { return name == "A.JVX" && sent == size; },
     {{4, {Action::Stall, {}}}},
     {kHandshake, "0003 /QDLS/KWVD/PCIN/A.JVX", kSent},
     {},
     {QStringLiteral("A.JVX")}},
};

class SoxCancelTable : public SoxClientTest, public ::testing::WithParamInterface<CancelCase>
{};

TEST_P(SoxCancelTable, StopsAndKnowsWhatWent)
{
    const CancelCase& c = GetParam();
    CAS400SoxClient::SetDefaultTimeouts({1000, 5000, 5000});
    // A server that takes the data slowly enough that the user has a moment
    // in the middle of a file.
    std::unique_ptr<FakeUploadServer> server = StartServer(false, 1024 * 1024);
    for (const auto& [code, scripted] : c.script)
        server->Script(code, scripted);
    const QString folder = FolderWith(QStringLiteral("A.JVX"), kJvx);
    {
        QFile file(QDir(folder).filePath(QStringLiteral("B.MMR")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2 * 1024 * 1024, 'b'));
    }
    struct Monitor : SoxUploadMonitor
    {
        const CancelCase* c = nullptr;
        QString name;
        qint64 sent = -1;
        qint64 size = -1;
        void FileProgress(const QString& file, qint64 done, qint64 total) override
        {
            name = file;
            sent = done;
            size = total;
        }
        bool KeepGoing() override { return !c->stopWhen(name, sent, size); }
    } monitor;
    monitor.c = &c;

    QElapsedTimer elapsed;
    QString error;
    QStringList sent;
    QStringList unconfirmed;
    bool cancelled = false;
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        client.SetMonitor(&monitor);
        elapsed.start();
        EXPECT_FALSE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
        error = client.GetErrorText();
        sent = client.SentFiles();
        unconfirmed = client.UnconfirmedFiles();
        cancelled = client.WasCancelled();
        EXPECT_TRUE(client.ConversationEnded()) << c.name;
    }
    EXPECT_LT(elapsed.elapsed(), 3000) << c.name;
    // The server hears the client's hang-up, even while it holds back a
    // reply: all the client sent came before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Served() == 1; }, 10000)) << c.name;
    server->Stop();
    EXPECT_TRUE(cancelled) << c.name;
    EXPECT_EQ(error, QStringLiteral("The upload was cancelled.")) << c.name;
    EXPECT_EQ(sent, c.sent) << c.name;
    EXPECT_EQ(unconfirmed, c.unconfirmed) << c.name;
    EXPECT_EQ(server->RawRequests(), c.requests) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cancel, SoxCancelTable, ::testing::ValuesIn(kCancelCases), NamedByRow);

// A server that reads slowly, stopped in the middle of a large file as a
// user would after watching it for a while: the progress moved with what
// the server took, the file is reported not sent, and it never reaches the
// host, however long the server goes on reading.
TEST_F(SoxClientTest, SlowServerStoppedMidFileKeepsNothing)
{
    CAS400SoxClient::SetDefaultTimeouts({1000, 5000, 5000});
    FakeUploadServer server(SlowServer(512 * 1024));
    ASSERT_TRUE(server.Start());
    constexpr qint64 kSize = 2 * 1024 * 1024;
    const QString folder = FolderWith(QStringLiteral("BIG.MMR"), QByteArray(kSize, 'b'));

    // Stops once the figure has moved three times, or after a while in any
    // case, as the user does.
    struct Monitor : SoxUploadMonitor
    {
        QElapsedTimer watching;
        std::vector<qint64> between; // each new figure strictly between 0 and the size
        void FileProgress(const QString&, qint64 sent, qint64 size) override
        {
            if (sent > 0 && sent < size && (between.empty() || between.back() != sent))
                between.push_back(sent);
        }
        bool KeepGoing() override { return between.size() < 3 && watching.elapsed() < 1500; }
    } monitor;
    monitor.watching.start();

    QStringList sent;
    QStringList unconfirmed;
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server.Port()));
        client.SetMonitor(&monitor);
        EXPECT_FALSE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
        EXPECT_TRUE(client.WasCancelled());
        sent = client.SentFiles();
        unconfirmed = client.UnconfirmedFiles();
    }
    // The server reads on at its pace, then ends the conversation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Served() == 1; }, 15000));
    server.Stop();

    EXPECT_GE(monitor.between.size(), 3u) << "the progress figure did not move";
    EXPECT_TRUE(std::is_sorted(monitor.between.begin(), monitor.between.end()));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(unconfirmed.isEmpty());
    EXPECT_TRUE(server.Files().empty());
    for (const QByteArray& request : server.RawRequests())
        EXPECT_NE(request, kSent);
    EXPECT_FALSE(QFileInfo::exists(
        QDir(kwvd::clientaccess::IfsFolder(kSystem)).filePath(QStringLiteral("QDLS/KWVD/PCIN/BIG.MMR"))));
}

// A server whose job fails in the middle of a file of a few megabytes and
// resets the data connection: the client sees it within two seconds, not at
// the end of its wait, names it, and tells the server the conversation is
// over on the control connection, which still stands. Nothing is stored.
TEST_F(SoxClientTest, DataConnectionResetIsSeenAtOnceAndNamed)
{
    CAS400SoxClient::SetDefaultTimeouts({1000, 30000, 30000});
    // Slow enough that most of the file waits in the client's connection
    // when the reset comes.
    FakeUploadServer::Options options = SlowServer(2 * 1024 * 1024);
    options.resetDataAfter = 256 * 1024;
    FakeUploadServer server(options);
    ASSERT_TRUE(server.Start());
    const QString folder = FolderWith(QStringLiteral("BIG.MMR"), QByteArray(3 * 1024 * 1024, 'b'));

    // The bound: two seconds after the reset the user would give up.
    struct Monitor : SoxUploadMonitor
    {
        FakeUploadServer* server = nullptr;
        QElapsedTimer sinceReset;
        bool gaveUp = false;
        void FileProgress(const QString&, qint64, qint64) override {}
        bool KeepGoing() override
        {
            if (server->DataResets() > 0 && !sinceReset.isValid())
                sinceReset.start();
            gaveUp = gaveUp || (sinceReset.isValid() && sinceReset.elapsed() > 2000);
            return !gaveUp;
        }
    } monitor;
    monitor.server = &server;

    QString error;
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server.Port()));
        client.SetMonitor(&monitor);
        EXPECT_FALSE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
        error = client.GetErrorText();
        EXPECT_TRUE(client.SentFiles().isEmpty());
        EXPECT_TRUE(client.UnconfirmedFiles().isEmpty());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Served() == 1; }, 10000));
    server.Stop();

    EXPECT_EQ(server.DataResets(), 1);
    EXPECT_FALSE(monitor.gaveUp) << "the reset was not seen within two seconds";
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error sending File(s):\nFile: BIG.MMR Not Sent, Error: Socket Error "
                                                "Sending File. Error Message:\n")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("The Server reset the data connection.\n"))) << error.toStdString();
    EXPECT_TRUE(server.Files().empty());
    const std::vector<QByteArray> expected = {kHandshake, "0003 /QDLS/KWVD/PCIN/BIG.MMR", kEnd};
    EXPECT_EQ(server.RawRequests(), expected);
    EXPECT_FALSE(QFileInfo::exists(
        QDir(kwvd::clientaccess::IfsFolder(kSystem)).filePath(QStringLiteral("QDLS/KWVD/PCIN/BIG.MMR"))));
}

// A server that stops taking a file's data (one byte a second: no window
// opens, nothing more is acknowledged) while megabytes are still to go or
// still unacknowledged: the client's bound ends the wait with its text, the
// data connection is reset, and the server keeps nothing.
TEST_F(SoxClientTest, DataTheServerStopsTakingEndsWithItsText)
{
    CAS400SoxClient::SetDefaultTimeouts({1000, 1000, 1000});
    FakeUploadServer server(SlowServer(1));
    ASSERT_TRUE(server.Start());
    const QString folder = FolderWith(QStringLiteral("HUGE.MMR"), QByteArray(32 * 1024 * 1024, 'h'));

    QElapsedTimer elapsed;
    elapsed.start();
    QString error;
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server.Port()));
        EXPECT_FALSE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
        error = client.GetErrorText();
        EXPECT_TRUE(client.SentFiles().isEmpty());
        EXPECT_TRUE(client.UnconfirmedFiles().isEmpty());
    }
    EXPECT_LT(elapsed.elapsed(), 10000);
    // The server holds back for ever; only its stop ends it.
    server.Stop();

    EXPECT_EQ(error, QStringLiteral("Error sending File(s):\nFile: HUGE.MMR Not Sent, Error: ")
                         + SocketErrorText(ETIMEDOUT, "The Server took nothing more for 1 seconds.\n") + u'\n');
    EXPECT_TRUE(server.Files().empty());
    for (const QByteArray& request : server.RawRequests())
        EXPECT_NE(request, kSent);
}

// A server that reads a request and never answers: every wait of the client
// ends, with the text of the step that waited.
struct StallCase
{
    const char* name;
    int stalledCode;
    const char* errorText;
};

void PrintTo(const StallCase& c, std::ostream* os)
{
    *os << c.name;
}

const StallCase kStallCases[] = {
    {"Handshake", 1, "Failed Receiving Handshake."},
    {"MemberCheck", 7, "Failed to Receive Transfer go ahead from Server."},
    {"DataPort", 3,
     "Error sending File(s):\nFile: INVOICE.jvx Not Sent, Error: Failed to Receive Transfer go ahead "
     "from Server.\n"},
    {"TransferComplete", 4,
     "Error sending File(s):\nFile: INVOICE.jvx Not Sent, Error: Failed to receive File "
     "transfer complete confirmation.\n"},
    {"Import", 6, "Failed to receive call Remote Program confirmation."},
};

class SoxStallTable : public SoxClientTest, public ::testing::WithParamInterface<StallCase>
{};

TEST_P(SoxStallTable, WaitEndsWithItsText)
{
    const StallCase& c = GetParam();
    CAS400SoxClient::SetDefaultTimeouts({1000, 300, 300});
    std::unique_ptr<FakeUploadServer> server = StartServer();
    server->Script(c.stalledCode, {Action::Stall, {}});
    const QString folder = FolderWith(QStringLiteral("INVOICE.jvx"), kJvx);

    QElapsedTimer elapsed;
    elapsed.start();
    QString error;
    {
        CAS400SoxClient client;
        BOOL exists = FALSE;
        int reply = 0;
        if (!client.Connect(QStringLiteral("127.0.0.1"), server->Port())
            || !client.CheckMember(QStringLiteral("KWVD"), QStringLiteral("INVOICE"), &exists)
            || !client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/"))
            || !client.RunRemoteProgram(QStringLiteral("KWVD"), QStringLiteral("INVOICE KWVD"),
                                        QStringLiteral("PCWVDCL"), &reply))
            error = client.GetErrorText();
    }
    server->Stop();
    EXPECT_EQ(error, QString::fromUtf8(c.errorText)) << c.name;
    EXPECT_LT(elapsed.elapsed(), 20000) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Stall, SoxStallTable, ::testing::ValuesIn(kStallCases), NamedByRow);

// The user stops the upload while the conversation sleeps in the wait for
// each reply, the stop coming from the window's own loop: the wait ends at
// once, not at its bound; the connection only closes (the request is owed
// its reply, so no end of conversation may follow it); the server hears
// the hang-up.
class SoxStopWhileWaitingTable : public SoxClientTest, public ::testing::WithParamInterface<StallCase>
{};

TEST_P(SoxStopWhileWaitingTable, EndsAtOnceAndOnlyCloses)
{
    const StallCase& c = GetParam();
    EnsureQtApplication<QApplication>();
    constexpr int kBoundMs = 10000;
    CAS400SoxClient::SetDefaultTimeouts({1000, kBoundMs, kBoundMs});
    std::unique_ptr<FakeUploadServer> server = StartServer();
    server->Script(c.stalledCode, {Action::Stall, {}});
    const QString stalledLine = QStringLiteral("REQUEST %1").arg(c.stalledCode, 4, 10, QLatin1Char('0'));
    std::atomic<bool> heard{false};
    server->SetTranscriptSink([&](const QString& line) {
        if (line.startsWith(stalledLine))
            heard = true;
    });
    const QString folder = FolderWith(QStringLiteral("INVOICE.jvx"), kJvx);
    StoppedByTheUser monitor;

    // The window's timer: once the server holds the request, the user stops.
    QElapsedTimer sinceStop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (heard && !monitor.stop) {
            monitor.stop = true;
            sinceStop.start();
        }
    });
    watch.start(10);

    qint64 took = -1;
    QString error;
    bool cancelled = false;
    bool ended = false;
    {
        CAS400SoxClient client;
        client.SetMonitor(&monitor);
        BOOL exists = FALSE;
        int reply = 0;
        if (!client.Connect(QStringLiteral("127.0.0.1"), server->Port())
            || !client.CheckMember(QStringLiteral("KWVD"), QStringLiteral("INVOICE"), &exists)
            || !client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/"))
            || !client.RunRemoteProgram(QStringLiteral("KWVD"), QStringLiteral("INVOICE KWVD"),
                                        QStringLiteral("PCWVDCL"), &reply)) {
            took = sinceStop.isValid() ? sinceStop.elapsed() : -1;
            error = client.GetErrorText();
            cancelled = client.WasCancelled();
            ended = client.ConversationEnded();
        }
    }
    watch.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Served() == 1; }, 10000)) << c.name;
    server->Stop();

    ASSERT_GE(took, 0) << c.name << ": the stop never came, or the upload went on";
    EXPECT_LT(took, kBoundMs / 4) << c.name;
    EXPECT_TRUE(cancelled) << c.name;
    EXPECT_TRUE(ended) << c.name;
    EXPECT_EQ(error, QStringLiteral("The upload was cancelled.")) << c.name;
    const std::vector<QByteArray> requests = server->RawRequests();
    ASSERT_FALSE(requests.empty()) << c.name;
    EXPECT_TRUE(requests.back().startsWith(QByteArray::number(c.stalledCode).rightJustified(4, '0')))
        << c.name << ": " << requests.back().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stop, SoxStopWhileWaitingTable, ::testing::ValuesIn(kStallCases), NamedByRow);

// A silent server, waited on at length: the window's timers run during the
// wait, and with a monitor a stop asked for from one of them ends the wait
// at once rather than at its bound. The monitor takes no events itself, so
// only the client's wait can run the timer.
TEST_F(SoxClientTest, WindowLivesWhileTheClientWaits)
{
    EnsureQtApplication<QApplication>();
    constexpr int kBoundMs = 2000;
    CAS400SoxClient::SetDefaultTimeouts({1000, kBoundMs, kBoundMs});
    const QString folder = FolderWith(QStringLiteral("A.JVX"), kJvx);
    for (const bool withMonitor : {false, true}) {
        SCOPED_TRACE(withMonitor ? "with a monitor" : "without a monitor");
        std::unique_ptr<FakeUploadServer> server = StartServer();
        server->Script(3, {Action::Stall, {}});
        StoppedByTheUser monitor;

        QElapsedTimer elapsed;
        qint64 firedAt = -1;
        qint64 took = -1;
        QString error;
        {
            CAS400SoxClient client;
            ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
            if (withMonitor)
                client.SetMonitor(&monitor);
            elapsed.start();
            QTimer::singleShot(200, [&] {
                firedAt = elapsed.elapsed();
                monitor.stop = true;
            });
            EXPECT_FALSE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
            took = elapsed.elapsed();
            error = client.GetErrorText();
            EXPECT_EQ(client.WasCancelled(), withMonitor);
        }
        server->Stop();
        EXPECT_GE(firedAt, 0);
        EXPECT_LT(firedAt, kBoundMs / 2);
        if (withMonitor) {
            EXPECT_LT(took, kBoundMs / 2);
            EXPECT_EQ(error, QStringLiteral("The upload was cancelled."));
        } else {
            EXPECT_GE(took, kBoundMs - 100);
            EXPECT_EQ(error, QStringLiteral("Error sending File(s):\nFile: A.JVX Not Sent, Error: Failed to Receive "
                                            "Transfer go ahead from Server.\n"));
        }
    }
}

// A monitor that runs the window's events itself as it is asked whether to
// go on (as the export dialog does) may take the wake the conversation
// sent for its next news: the upload must still go on at once, not sit
// until some other event comes. Nothing else wakes the loop here but the
// rescue, which comes later than the whole upload needs.
TEST_F(SoxClientTest, NewsTakenByTheMonitorsOwnLoopIsStillServed)
{
    EnsureQtApplication<QApplication>();
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = FolderOfThree();
    // Counts the wakes the conversation posts as the monitor's loop runs.
    struct Wakes : QObject
    {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen += event->type() == QEvent::User ? 1 : 0;
            return false;
        }
    } wakes;
    struct Monitor : SoxUploadMonitor
    {
        Wakes* wakes = nullptr;
        QString name;
        qint64 sent = -1;
        qint64 size = -1;
        int took = 0;
        void FileProgress(const QString& file, qint64 done, qint64 total) override
        {
            name = file;
            sent = done;
            size = total;
        }
        bool KeepGoing() override
        {
            // Once each file has gone whole, the loop runs here until it has
            // taken the conversation's next wake.
            if (sent == size && sent > 0) {
                const int before = wakes->seen;
                if (QTest::qWaitFor([&] { return wakes->seen > before; }, 3000))
                    ++took;
                sent = -1;
            }
            return true;
        }
    } monitor;
    monitor.wakes = &wakes;

    bool rescued = false;
    BOOL sent = FALSE;
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        client.SetMonitor(&monitor);
        qApp->installEventFilter(&wakes);
        // Each stuck wait is woken again in time, so a fault fails the row
        // rather than hanging it.
        QTimer rescue;
        QObject::connect(&rescue, &QTimer::timeout, [&] { rescued = true; });
        rescue.start(5000);
        sent = client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/"));
        qApp->removeEventFilter(&wakes);
        EXPECT_EQ(client.SentFiles().size(), 3);
    }
    server->Stop();
    EXPECT_TRUE(sent);
    EXPECT_GE(monitor.took, 1) << "the monitor's loop never took a wake";
    EXPECT_FALSE(rescued) << "the upload waited for another event";
}

// A window that throws as it is asked whether to go on: the exception
// reaches the caller (the program's own handler reports it), the upload
// stops as if cancelled, the conversation ends as a stop between steps
// does, and the client closes cleanly; the process must not end.
TEST_F(SoxClientTest, AMonitorThatThrowsStopsTheUpload)
{
    EnsureQtApplication<QApplication>();
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = FolderWith(QStringLiteral("A.JVX"), kJvx);
    struct Monitor : SoxUploadMonitor
    {
        void FileProgress(const QString&, qint64, qint64) override {}
        bool KeepGoing() override { throw std::runtime_error("the window failed"); }
    } monitor;

    bool threw = false;
    bool cancelled = false;
    {
        CAS400SoxClient client;
        ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
        client.SetMonitor(&monitor);
        try {
            client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/"));
        } catch (const std::runtime_error&) {
            threw = true;
        }
        cancelled = client.WasCancelled();
        EXPECT_TRUE(client.SentFiles().isEmpty());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Served() == 1; }, 10000));
    server->Stop();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(cancelled);
    const std::vector<QByteArray> expected = {kHandshake, kEnd};
    EXPECT_EQ(server->RawRequests(), expected);
}

// The server hangs up between two steps, while the window's loop idles
// (the user reads a question before the next step): the connection's
// readiness must not wake that loop over and over, and the next step still
// fails with its own text.
TEST_F(SoxClientTest, HangUpBetweenStepsLeavesTheWindowIdle)
{
    EnsureQtApplication<QApplication>();
    CAS400SoxClient::SetDefaultTimeouts({1000, 2000, 2000});
    std::unique_ptr<FakeUploadServer> server = StartServer();
    const QString folder = FolderWith(QStringLiteral("A.JVX"), kJvx);
    CAS400SoxClient client;
    ASSERT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), server->Port()));
    server->Stop();

    int wakes = 0;
    QEventLoop idle;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakes; });
    QTimer::singleShot(300, &idle, &QEventLoop::quit);
    idle.exec();
    QObject::disconnect(counting);
    EXPECT_LT(wakes, 50);

    EXPECT_FALSE(client.SendFiles(folder, QStringLiteral("/QDLS/KWVD/PCIN/")));
    EXPECT_EQ(client.GetErrorText(), QStringLiteral("Error sending File(s):\nFile: A.JVX Not Sent, Error: Failed to "
                                                    "Receive Transfer go ahead from Server.\n"));
}

TEST_F(SoxClientTest, RefusedConnectionCarriesItsErrorCode)
{
    // A port that was just free: nothing listens there.
    quint16 port = 0;
    {
        std::unique_ptr<FakeUploadServer> server = StartServer();
        port = server->Port();
    }
    CAS400SoxClient client;
    EXPECT_FALSE(client.Connect(QStringLiteral("127.0.0.1"), port));
    EXPECT_EQ(client.GetErrorText(),
              QStringLiteral("Failed to connect to Server.\nError Code: %1\n").arg(ECONNREFUSED));
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(SoxClientTest, NothingGoesBeforeAHandshake)
{
    CAS400SoxClient client;
    BOOL exists = 7;
    int reply = 0;
    EXPECT_FALSE(client.CheckMember(QStringLiteral("KWVD"), QStringLiteral("INVOICE"), &exists));
    EXPECT_EQ(client.GetErrorText(), QStringLiteral("No Active Conversation"));
    EXPECT_EQ(exists, 7);
    const QString folder = FolderWith(QStringLiteral("INVOICE.jvx"), kJvx);
    EXPECT_FALSE(client.SendFile(QDir(folder).filePath(QStringLiteral("INVOICE.jvx")), QStringLiteral("/QDLS/")));
    EXPECT_EQ(client.GetErrorText(), QStringLiteral("No Active Conversation"));
    EXPECT_FALSE(
        client.RunRemoteProgram(QStringLiteral("KWVD"), QStringLiteral("X"), QStringLiteral("PCWVDCL"), &reply));
    EXPECT_EQ(client.GetErrorText(), QStringLiteral("No Active Conversation"));
    EXPECT_EQ(reply, 1000);
}

// The reply reader on bytes as they arrive.
struct ReplyCase
{
    const char* name;
    QByteArray bytes;
    BOOL read;
    int code; // preset 4242
    const char* text;
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

const ReplyCase kReplyCases[] = {
    {"CodeBlankText", "1002 2\n", TRUE, 1002, "2"},
    {"CrLfAsLf", "1000 1\r\n", TRUE, 1000, "1"},
    {"CrTakesTheNextByteAndEndsTheLine", "1100 ab\rcd\n", TRUE, 1100, "abc"},
    {"FourCharactersAreTheText", "1002\n", TRUE, 1002, "1002"},
    {"ShorterLineKeepsThePresetCode", "10\n", TRUE, 4242, ""},
    {"EndInTheMiddleOfALine", "1001 done", TRUE, 1001, "done"},
    {"EndBeforeAnything", "", FALSE, 4242, ""},
    {"ExactlyOnePieceThenTheEnd", "1100 " + QByteArray(123, 'x'), FALSE, 1100, nullptr},
    {"LongLineReadPieceByPiece", "1100 " + QByteArray(300, 'y') + "\nnext", TRUE, 1100, nullptr},
    {"Windows1252Text", "1100 caf\xe9 \x80\n", TRUE, 1100, "caf\xc3\xa9 \xe2\x82\xac"},
};

class SoxReplyTable : public ::testing::TestWithParam<ReplyCase>
{};

TEST_P(SoxReplyTable, ReadAsTheClientReadsIt)
{
    const ReplyCase& c = GetParam();
    QByteArray bytes = c.bytes;
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    int code = 4242;
    QString text;
    EXPECT_EQ(CAS400SoxClient::ReceiveReply(ar, &code, text), c.read) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    // Rows without a text expect everything after the code and blank.
    QString expected = c.text ? QString::fromUtf8(c.text) : QString::fromLatin1(c.bytes.mid(5));
    if (!c.text && expected.contains(u'\n'))
        expected.truncate(expected.indexOf(u'\n'));
    EXPECT_EQ(text, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Reply, SoxReplyTable, ::testing::ValuesIn(kReplyCases), NamedByRow);

TEST(SoxRequest, WireForm)
{
    // The code as "%.4d" writes it, whatever its size.
    const std::pair<int, const char*> codes[] = {{1, "0001 "},    {42, "0042 "},     {305, "0305 "}, {1234, "1234 "},
                                                 {9999, "9999 "}, {10000, "10000 "}, {-5, "-0005 "}};
    for (const auto& [code, wire] : codes)
        EXPECT_EQ(CAS400SoxClient::FormatRequest(code, QString()), std::string(wire)) << code;
    EXPECT_EQ(CAS400SoxClient::FormatRequest(7, CAS400SoxClient::PadLibrary(QStringLiteral("KWVD")) + "INVOICE"),
              std::string("0007 KWVD      INVOICE"));
    // Cut to ten characters; a character without a byte goes as "?".
    EXPECT_EQ(CAS400SoxClient::FormatRequest(6, CAS400SoxClient::PadLibrary(QStringLiteral("LIBRARYNAME1"))
                                                    + QStringLiteral("\u20ac\u4e00")),
              std::string("0006 LIBRARYNAM\x80?"));
}

} // namespace

} // namespace sox_client_test
