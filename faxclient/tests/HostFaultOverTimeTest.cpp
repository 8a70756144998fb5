// The queue document over a conversation (no application, no windows)
// against a host fax program whose faults play out over time, with the
// idle driver reading as it does in the program:
// one row per fault, each on the second list (the first one, on opening,
// comes whole and leaves 11 rows). Asserted: the rows, the list's light,
// the boxes, the programs CALLed (the emulated host's job log) and what
// QUEUE.DVQ holds after the window closes.

#include "faxclient/ClientIdleDriver.h"
#include "faxclient/ClientMessages.h"
#include "faxclient/tests/QueueDocTestSupport.h"

#include <QTest>

#include <functional>
#include <set>

namespace faults_over_time {

constexpr int kEntries = 11;
// Every record reply is the header and a record of version 3.10.
constexpr int kRecordLength = 473;

const QString kProgram = QStringLiteral("KWVD/FAXPGM");

enum class Light {
    Green, // the list is whole
    Amber, // connected, the list not whole
    Dark,  // not connected
};

const char* LightName(Light light)
{
    switch (light) {
    case Light::Green:
        return "green";
    case Light::Amber:
        return "amber";
    case Light::Dark:
        return "dark";
    }
    return "?";
}

class HostFaultsOverTime;

struct TimedCase
{
    const char* name;
    const char* fault; // applies to the second list's first block; "": none
    // What the user and the host do after the first list came whole.
    std::function<void(HostFaultsOverTime&)> play;
    int rows;
    Light light;
    QStringList messages;
    int calls;
    int cachedRows;
    int maxQRecords = 50;
    std::chrono::milliseconds bound{1500};
    // Before the client opens its queues.
    std::function<void()> setup = {};
};

void PrintTo(const TimedCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostFaultsOverTime : public QueueDocTest, public ::testing::WithParamInterface<TimedCase>
{
public:
    using Conversation::CreateQueue;
    using Conversation::DeleteQueue;
    using Conversation::LogLines;
    using Conversation::prompts;
    using Conversation::QueueExists;
    using QueueDocTest::conversation;
    using QueueDocTest::document;
    using QueueDocTest::Requests;

    // Refresh, as F5 does.
    void Refresh() { document->SetFilterAndType(std::string(), 11); }

    int RepliesWritten() const { return static_cast<int>(LogLines(QStringLiteral("reply code=")).size()); }

    // Until the fake has written this many replies in all.
    void AwaitReplies(int count, int seconds = 15)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return RepliesWritten() >= count; }, seconds * 1000))
            << RepliesWritten() << " replies written, " << count << " awaited";
    }

    // Until nothing is outstanding and a later read of the receive queue
    // found it empty: whatever was written before has been taken.
    void AwaitSettled(int seconds = 15)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0; }, seconds * 1000));
        const long reads = conversation->IdleReads();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return conversation->IdleReads() > reads && !conversation->LastIdleReadTookMessage(); },
            seconds * 1000));
        ASSERT_EQ(conversation->PendingRequests(), 0);
    }

    // A reply as the host writes it, put into the receive queue.
    void PutReply(const char* header, const QByteArray& body = {})
    {
        ASSERT_EQ(Put("AAAAAAO", ReplyEntry(header, body, kRecordLength)), kCwbOk);
    }

    void AskInfo(int row)
    {
        ASSERT_LT(static_cast<size_t>(row), document->Records().size());
        document->RequestDetails(document->Records()[row].get());
    }

    Light ListLight() const
    {
        if (document->IsListComplete())
            return Light::Green;
        return document->IsConnected() ? Light::Amber : Light::Dark;
    }

    // The pids of the programs that logged a request.
    std::set<QString> ProgramsThatTookRequests() const
    {
        std::set<QString> pids;
        for (const QString& line : LogLines(QStringLiteral(" request code=")))
            pids.insert(line.section(u' ', 0, 0));
        return pids;
    }
};

QString Silent(const char* what)
{
    return QString::fromLatin1(kMsgProgramSilent).arg(kProgram, QString::fromLatin1(what));
}

QString Waits(const char* what)
{
    return QString::fromLatin1(kMsgRequestWaits).arg(kProgram, QString::fromLatin1(what));
}

QString Refused(int length)
{
    return QString::fromLatin1(kMsgReplyRefused)
        .arg(kProgram, QStringLiteral("the queue list"))
        .arg(length)
        .arg(kRecordLength + 10);
}

QString Unfinished()
{
    return QString::fromLatin1(kMsgListUnfinished).arg(kProgram);
}

// The opening's handshake and the first list whole.
constexpr int kOpeningReplies = 1 + kEntries + 1;
constexpr int kListReplies = kEntries + 1;

TEST_P(HostFaultsOverTime, TheRowsTheLightAndTheCacheTellTheTruth)
{
    const TimedCase& c = GetParam();
    requestBound = c.bound;
    settings.CacheQueue = 1;
    settings.MaxQRecords = c.maxQRecords;
    RegisterEntries(
        NumberedEntries(kEntries),
        QJsonObject{{QStringLiteral("faults"),
                     *c.fault != '\0' ? QJsonArray{QJsonDocument::fromJson(c.fault).object()} : QJsonArray{}},
                    {QStringLiteral("idleSeconds"), 30}});
    if (c.setup)
        c.setup();
    ASSERT_TRUE(Open());
    CClientIdleDriver driver(*conversation);
    driver.Wake();
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0; }, 10000));
    ASSERT_EQ(document->Records().size(), static_cast<size_t>(kEntries));
    ASSERT_TRUE(document->IsListComplete());

    c.play(*this);
    if (HasFatalFailure())
        return;

    EXPECT_EQ(document->Records().size(), static_cast<size_t>(c.rows)) << "rows";
    EXPECT_STREQ(LightName(ListLight()), LightName(c.light)) << "the list's light";
    EXPECT_EQ(prompts.Texts().join(u'|').toStdString(), c.messages.join(u'|').toStdString()) << "the boxes";
    EXPECT_EQ(Calls().size(), static_cast<qsizetype>(c.calls)) << Calls().join(u'|').toStdString();
    EXPECT_EQ(ProgramsThatTookRequests().size(), static_cast<size_t>(c.calls))
        << "one program per CALL, each serving its own requests";

    document->OnCloseDocument();
    CQueueDoc cached;
    ASSERT_TRUE(cached.CDocument::OnOpenDocument(CachePath()));
    EXPECT_EQ(cached.Records().size(), static_cast<size_t>(c.cachedRows)) << "QUEUE.DVQ";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostFaultsOverTime,
    ::testing::Values(
        // Held before this change's fixes already (the idle drain).
        TimedCase{"ALateEndOfReplies",
                  R"({"request": 11, "skip": 1, "times": 1, "late98Ms": 300})",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      t.AwaitReplies(kOpeningReplies + kListReplies + 1);
                      t.AwaitSettled();
                      t.Refresh();
                      t.AwaitReplies(kOpeningReplies + 2 * kListReplies + 1);
                      t.AwaitSettled();
                  },
                  kEntries,
                  Light::Green,
                  {},
                  1,
                  kEntries},
        TimedCase{"TheWholeAnswerAgainLater",
                  R"({"request": 11, "skip": 1, "times": 1, "againMs": 300})",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      t.AwaitReplies(kOpeningReplies + 2 * kListReplies);
                      t.AwaitSettled();
                      t.Refresh();
                      t.AwaitReplies(kOpeningReplies + 3 * kListReplies);
                      t.AwaitSettled();
                  },
                  kEntries,
                  Light::Green,
                  {},
                  1,
                  kEntries},
        TimedCase{"AnExtraEndOfRepliesMidList",
                  R"({"request": 11, "skip": 1, "times": 1, "groupOf": 5, "pauseMs": 1000})",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      t.AwaitReplies(kOpeningReplies + 5);
                      t.PutReply("98QUEUE1NN");
                      t.AwaitReplies(kOpeningReplies + kListReplies);
                      t.AwaitSettled();
                  },
                  kEntries,
                  Light::Amber,
                  {Unfinished()},
                  1,
                  kEntries},
        TimedCase{"AHandshakeCodeInTheList",
                  R"({"request": 11, "skip": 1, "times": 1, "groupOf": 5, "pauseMs": 1000})",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      t.AwaitReplies(kOpeningReplies + 5);
                      t.PutReply("00QUEUE1NN", QByteArray::fromStdString(t.document->Records()[5]->ToHostText()));
                      t.AwaitReplies(kOpeningReplies + kListReplies);
                      t.AwaitSettled();
                  },
                  kEntries,
                  Light::Amber,
                  {Unfinished()},
                  1,
                  kEntries},
        TimedCase{"ARecordLongerThanAnyReply",
                  R"({"request": 11, "skip": 1, "times": 1, "lengthDelta": 100, "at": 4})",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      t.AwaitReplies(kOpeningReplies + kListReplies);
                      t.AwaitSettled();
                  },
                  kEntries,
                  Light::Amber,
                  {Refused(kRecordLength + 10 + 100)},
                  1,
                  kEntries,
                  50,
                  std::chrono::milliseconds(1500),
                  // A receive queue made with room for longer entries than
                  // any reply: the host lets the record through.
                  [] { HostFaultsOverTime::CreateQueue("AAAAAAO", 1024); }},
        // Blocks of four: the second list's first block sends entry 2 twice.
        TimedCase{"ARecordTwiceInABlock",
                  R"({"request": 11, "skip": 3, "times": 1, "groupOf": 2, "pauseMs": 1000})",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      t.AwaitReplies(kEntries + 3 + 1 + 2);
                      t.PutReply("11QUEUE1NN", QByteArray::fromStdString(t.document->Records()[1]->ToHostText()));
                      t.AwaitSettled();
                  },
                  kEntries,
                  Light::Green,
                  {},
                  1,
                  kEntries,
                  4},
        // Busy past the bound: told once; Refresh and Info wait on the
        // program that still runs (told once more when their own bound
        // passes), and it answers them.
        TimedCase{"SilentPastTheBoundThenRefreshAndInfoTwice",
                  R"({"request": 11, "skip": 1, "times": 1, "delayMs": 5000})",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      ASSERT_TRUE(QTest::qWaitFor([&] { return t.prompts.Texts().size() == 1; }, 10000));
                      t.Refresh();
                      t.AskInfo(0);
                      t.AskInfo(1);
                      t.AwaitSettled();
                      EXPECT_EQ(t.Requests("10").size(), 2);
                      EXPECT_EQ(t.Requests("01").size(), 2) << "each Info's update followed its details";
                  },
                  kEntries,
                  Light::Green,
                  {Silent("the queue list"), Waits("the queue list")},
                  1,
                  kEntries},
        // The queues go once the client has read the second list (a
        // cleanup job on the host), and their program ends; Refresh makes
        // them again. Each step waits on its event, however slow the
        // machine.
        TimedCase{"TheQueuesDeletedThenRefresh",
                  "",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      t.AwaitReplies(kOpeningReplies + kListReplies);
                      t.AwaitSettled();
                      ASSERT_TRUE(t.document->IsListComplete());
                      HostFaultsOverTime::DeleteQueue("AAAAAAI");
                      HostFaultsOverTime::DeleteQueue("AAAAAAO");
                      ASSERT_TRUE(QTest::qWaitFor([&] { return t.conversation->QueuesLost(); }, 15000))
                          << "the idle read finds the queue gone";
                      ASSERT_TRUE(QTest::qWaitFor([&] { return !t.LogLines(QStringLiteral(" end")).isEmpty(); }, 15000))
                          << "the program of the lost queues ends at its next read";
                      t.Refresh();
                      t.AwaitSettled();
                  },
                  kEntries,
                  Light::Green,
                  {},
                  2,
                  kEntries},
        // Held before this change's fixes already (reads at most half a
        // second apart while a request is outstanding).
        TimedCase{"AQuietSpellThenTheAnswer",
                  R"({"request": 11, "skip": 1, "times": 1, "silentMs": 3000})",
                  [](HostFaultsOverTime& t) {
                      t.Refresh();
                      t.AwaitSettled();
                  },
                  kEntries,
                  Light::Green,
                  {},
                  1,
                  kEntries,
                  50,
                  std::chrono::milliseconds(3800)}),
    [](const ::testing::TestParamInfo<TimedCase>& info) { return std::string(info.param.name); });

} // namespace faults_over_time
