// The fake's faults over time, read off its queues through the Client Access
// layer as the client reads them: what arrives, in what order, that nothing
// comes before its time, and how the program ends.

#include "platform/clientaccess/CodePages.h"
#include "platform/clientaccess/DataQueueStore.h"
#include "platform/clientaccess/DataQueues.h"
#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/HostStore.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScopedEmuhostStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QCoreApplication>);

constexpr char kSystem[] = "FAXSYS";
constexpr char kLibrary[] = "KWVD";
constexpr char kSendQueue[] = "FAXDQI";
constexpr char kReceiveQueue[] = "FAXDQO";
constexpr unsigned long kCcsid = 37;
// The longest a test waits for a reply or for the program to end.
constexpr int kBoundSeconds = 10;

struct TimedCase
{
    const char* name;
    const char* fault;    // the fixture's one fault
    const char* requests; // codes written at the start, in order
    // What the test sees, in order: "CC/KEY" a reply ("*n": n of them), "|"
    // nothing in the receive queue right after the one before, "delete" the
    // test deletes both queues, and the program's end: "exit" (its fault,
    // the queues stay), "gone" (its queues went) or "idle".
    const char* script;
    int leastMs; // the last of it comes no sooner after the first request
    int idleSeconds;
};

void PrintTo(const TimedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Converter
{
public:
    Converter(unsigned long from, unsigned long to) { cwbNL_CreateConverterEx(from, to, kCwbNlPlain, &m_handle, 0); }
    ~Converter() { cwbNL_DeleteConverter(m_handle, 0); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    QByteArray operator()(const QByteArray& text) const
    {
        QByteArray out(text.size(), '\0');
        unsigned long converted = 0;
        cwbNL_Convert(m_handle, static_cast<unsigned long>(text.size()), static_cast<unsigned long>(out.size()),
                      text.constData(), out.data(), &converted, nullptr, 0);
        return out.left(static_cast<qsizetype>(converted));
    }

private:
    cwbNL_Converter m_handle = 0;
};

class FakeFaxHostOverTime : public ::testing::TestWithParam<TimedCase>
{
protected:
    void SetUp() override
    {
        using namespace kwvd::clientaccess;
        QString error;
        HostSystem system;
        system.name = QString::fromLatin1(kSystem);
        system.ccsid = kCcsid;
        system.userId = QStringLiteral("FAXUSER");
        ASSERT_TRUE(AddSystem(system, true, &error)) << error.toStdString();
        ASSERT_TRUE(AddLibrary(system.name, QString::fromLatin1(kLibrary), &error)) << error.toStdString();
        for (const char* queue : {kSendQueue, kReceiveQueue})
            ASSERT_EQ(
                CreateDataQueue(system.name, QString::fromLatin1(kLibrary), QString::fromLatin1(queue), {}, nullptr),
                kCwbOk);
        ASSERT_EQ(cwbDQ_Open(kSendQueue, kLibrary, kSystem, &m_send, 0), kCwbOk);
        ASSERT_EQ(cwbDQ_Open(kReceiveQueue, kLibrary, kSystem, &m_receive, 0), kCwbOk);
        cwbDQ_CreateData(&m_data);
        cwbDQ_SetConvert(m_data, false);
        cwbDQ_SetData(m_data, m_buffer.data(), static_cast<unsigned long>(m_buffer.size()));
    }

    void TearDown() override
    {
        if (m_fake.state() != QProcess::NotRunning) {
            m_fake.kill();
            m_fake.waitForFinished(kBoundSeconds * 1000);
        }
        cwbDQ_DeleteData(m_data);
        cwbDQ_Close(m_send);
        cwbDQ_Close(m_receive);
    }

    // The fake on three entries and a monitor text, with this fault.
    void StartFake(const char* fault, int idleSeconds)
    {
        QJsonArray entries;
        for (const char* ref : {"R00001", "R00002", "R00003"})
            entries.append(
                QJsonObject{{QStringLiteral("fields"), QJsonObject{{QStringLiteral("7"), QString::fromLatin1(ref)},
                                                                   {QStringLiteral("8"), QStringLiteral("Q")}}}});
        const QJsonObject fixture{{QStringLiteral("version"), QStringLiteral("3.10")},
                                  {QStringLiteral("entries"), entries},
                                  {QStringLiteral("monitor"), QJsonArray{QStringLiteral("Line 1 down")}},
                                  {QStringLiteral("faults"), QJsonArray{QJsonDocument::fromJson(fault).object()}},
                                  {QStringLiteral("idleSeconds"), idleSeconds}};
        QFile file(m_work.filePath(QStringLiteral("fixture.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(fixture).toJson());
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KWVD_EMUHOST_SYSTEM"), QString::fromLatin1(kSystem));
        m_fake.setProcessEnvironment(environment);
        m_fake.start(QStringLiteral(KWVD_FAKE_FAX_HOST),
                     {QStringLiteral("--library"), QString::fromLatin1(kLibrary), QStringLiteral("--fixture"),
                      file.fileName(), QStringLiteral("--log"), LogPath(), QString::fromLatin1(kSendQueue),
                      QString::fromLatin1(kReceiveQueue)});
        ASSERT_TRUE(m_fake.waitForStarted(kBoundSeconds * 1000));
    }

    // A request as the client writes it: the header in host form, one blank
    // for the payload (a list then asks for every entry).
    void Request(int code)
    {
        const QByteArray key = code == 60 ? "Q1MONR" : "QUEUE1";
        QByteArray entry = m_toHost(QByteArray::number(code).rightJustified(2, '0') + QByteArray(10, ' ') + key + 'N');
        entry += '\x40';
        cwbDQ_Data data = 0;
        cwbDQ_CreateData(&data);
        cwbDQ_SetConvert(data, false);
        cwbDQ_SetData(data, reinterpret_cast<unsigned char*>(entry.data()), static_cast<unsigned long>(entry.size()));
        EXPECT_EQ(cwbDQ_Write(m_send, data, true, 0), kCwbOk);
        cwbDQ_DeleteData(data);
    }

    // The oldest reply as "CC/KEY", waiting at most waitSeconds; "none"
    // when nothing came, "gone" when the queue is.
    QString Read(long waitSeconds)
    {
        const unsigned result = cwbDQ_Read(m_receive, m_data, waitSeconds, 0);
        if (result == kCwbNoData)
            return QStringLiteral("none");
        if (result != kCwbOk)
            return QStringLiteral("gone");
        unsigned long length = 0;
        cwbDQ_GetDataLen(m_data, &length);
        EXPECT_EQ(length, 483u) << "a header and a record of 473 bytes";
        const QByteArray header = m_fromHost(QByteArray(reinterpret_cast<const char*>(m_buffer.data()), 10));
        return QString::fromLatin1(header.left(2) + '/' + header.mid(2, 6).trimmed());
    }

    bool QueueThere(const char* queue) const
    {
        kwvd::clientaccess::DataQueueInfo info;
        return kwvd::clientaccess::FindDataQueue(QString::fromLatin1(kSystem), QString::fromLatin1(kLibrary),
                                                 QString::fromLatin1(queue), &info, nullptr)
               == kCwbOk;
    }

    QString LogPath() const { return m_work.filePath(QStringLiteral("fake.log")); }
    QString Log() const
    {
        QFile log(LogPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }

    // The program's end as the script names it, or what it was instead.
    QString End(const QString& expected)
    {
        if (!m_fake.waitForFinished(kBoundSeconds * 1000))
            return QStringLiteral("still running");
        if (m_fake.exitStatus() != QProcess::NormalExit || m_fake.exitCode() != 0)
            return QStringLiteral("exit code %1").arg(m_fake.exitCode());
        const bool queues = QueueThere(kSendQueue) && QueueThere(kReceiveQueue);
        const QString reason = expected == u"exit"   ? QStringLiteral("fault exit")
                               : expected == u"gone" ? QStringLiteral("queues gone")
                                                     : QStringLiteral("idle");
        if (!Log().contains(QStringLiteral(" end ") + reason))
            return QStringLiteral("ended otherwise:\n") + Log();
        if (queues != (expected != u"gone"))
            return queues ? QStringLiteral("queues still there") : QStringLiteral("queues gone");
        return expected;
    }

    ScopedEmuhostStore m_store;
    QTemporaryDir m_work;
    Converter m_toHost{1252, kCcsid};
    Converter m_fromHost{kCcsid, 1252};
    cwbDQ_QueueHandle m_send = 0;
    cwbDQ_QueueHandle m_receive = 0;
    cwbDQ_Data m_data = 0;
    std::vector<unsigned char> m_buffer = std::vector<unsigned char>(1024);
    QProcess m_fake;
};

TEST_P(FakeFaxHostOverTime, SendsWhatItsFaultSaysInOrderAndNoSooner)
{
    const TimedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFake(c.fault, c.idleSeconds));
    QElapsedTimer clock;
    clock.start();
    for (const QString& code : QString::fromLatin1(c.requests).split(u' '))
        Request(code.toInt());

    QStringList expected;
    QStringList seen;
    qint64 lastMs = 0;
    for (const QString& token : QString::fromLatin1(c.script).split(u' ')) {
        if (token == u"|") {
            expected << token;
            const QString early = Read(0);
            seen << (early == u"none" ? token : QStringLiteral("early ") + early);
        } else if (token == u"delete") {
            for (const char* queue : {kSendQueue, kReceiveQueue})
                kwvd::clientaccess::DeleteDataQueue(QString::fromLatin1(kSystem), QString::fromLatin1(kLibrary),
                                                    QString::fromLatin1(queue), nullptr);
        } else if (token == u"exit" || token == u"gone" || token == u"idle") {
            expected << token;
            seen << End(token);
        } else {
            const QStringList reply = token.split(u'*');
            for (int n = reply.size() > 1 ? reply[1].toInt() : 1; n > 0; --n) {
                expected << reply[0];
                seen << Read(kBoundSeconds);
            }
        }
        lastMs = clock.elapsed();
    }
    EXPECT_EQ(seen.join(u' ').toStdString(), expected.join(u' ').toStdString()) << c.name << "\n"
                                                                                << Log().toStdString();
    EXPECT_GE(lastMs, c.leastMs) << c.name;
    if (m_fake.state() != QProcess::NotRunning) {
        EXPECT_EQ(Read(0).toStdString(), "none") << c.name << ": nothing more";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FakeFaxHostOverTime,
    ::testing::Values(
        TimedCase{"AnEndOfRepliesAfterTheEnd", R"({"request": 11, "late98Ms": 400})", "11",
                  "11/QUEUE1*3 98/QUEUE1 | 98/QUEUE1", 400, 5},
        TimedCase{"TheWholeAnswerAgainLater", R"({"request": 11, "againMs": 400})", "11",
                  "11/QUEUE1*3 98/QUEUE1 | 11/QUEUE1*3 98/QUEUE1", 400, 5},
        TimedCase{"SilentOnOneRequestWhileLaterOnesAreServed", R"({"request": 11, "silentMs": 600})", "11 60",
                  "60/Q1MONR 98/Q1MONR | 11/QUEUE1*3 98/QUEUE1", 600, 5},
        TimedCase{"SilentPastTheIdleBoundEndsIdle", R"({"request": 11, "silentMs": 60000})", "11", "| idle |", 1000, 1},
        TimedCase{"TheProgramEndsMidAnswer", R"({"request": 11, "exitAfter": 2})", "11 11", "11/QUEUE1*2 exit |", 0, 5},
        TimedCase{"TheQueuesDeletedAfterTheAnswer", R"({"request": 11, "deleteQueuesMs": 500})", "11",
                  "11/QUEUE1*3 98/QUEUE1 | gone", 500, 5},
        TimedCase{"TheQueuesDeletedAfterTheSecondRequest", R"({"request": 11, "skip": 1, "deleteQueuesMs": 500})",
                  "11 11", "11/QUEUE1*3 98/QUEUE1 11/QUEUE1*3 98/QUEUE1 | gone", 500, 5},
        TimedCase{"TheSendQueueAloneDeleted", R"({"request": 11, "deleteQueuesMs": 300, "sendQueueOnly": true})", "11",
                  "11/QUEUE1*3 98/QUEUE1 | gone", 300, 5},
        // Alive and busy after its queues went, then it ends. The reply it
        // sent before may go with the queues, unread: none is counted on.
        TimedCase{"TheQueuesDeletedMidAnswerWhileItRuns", R"({"request": 11, "deleteQueuesAt": 1, "busyMs": 500})",
                  "11", "gone", 500, 5},
        // The reply sent as 98 is still one of the answer: only it changes.
        TimedCase{"OneReplySentAsAnEndOfReplies", R"({"request": 11, "wrongCode": 98, "at": 0})", "11",
                  "98/QUEUE1 11/QUEUE1*2 98/QUEUE1 |", 0, 5},
        TimedCase{"AnAnswerSplitWithPauses", R"({"request": 11, "groupOf": 2, "pauseMs": 300})", "11",
                  "11/QUEUE1*2 | 11/QUEUE1 98/QUEUE1", 300, 5},
        TimedCase{"QueuesGoneDuringAPauseEndIt", R"({"request": 11, "groupOf": 1, "pauseMs": 30000})", "11",
                  "11/QUEUE1 | delete gone", 0, 60}),
    [](const ::testing::TestParamInfo<TimedCase>& info) { return std::string(info.param.name); });

} // namespace
