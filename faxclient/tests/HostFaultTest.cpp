// The queue document over a conversation (no application, no windows)
// against a host fax program that misbehaves: one row per fault of the
// fake, at the request or over time. After the fault and one Refresh
// the list is the host's, whole, nothing is left in the receive queue,
// nothing is outstanding and the user saw at most the one message the fault
// deserves.

#include "faxclient/ClientIdleDriver.h"
#include "faxclient/ClientMessages.h"
#include "faxclient/tests/QueueDocTestSupport.h"

#include <QProcess>
#include <QTest>

namespace {

constexpr int kEntries = 11;

struct FaultCase
{
    const char* name;
    const char* fault; // on the first list request
    // The one message the fault deserves, or none.
    const char* message;
    // Rows the first list leaves, and whether it is shown complete.
    int rowsAfterFault;
    bool completeAfterFault;
    int programs; // started over the whole run
    // Replies the fake writes for the opening and the faulty list, those it
    // sends later included; 0: none comes after the list's end.
    int repliesWritten = 0;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString kProgram = QStringLiteral("KWVD/FAXPGM");

QString Silent(const char* what)
{
    return QString::fromLatin1(kMsgProgramSilent).arg(kProgram, QString::fromLatin1(what));
}

QString Ended(const char* what)
{
    return QString::fromLatin1(kMsgProgramEnded).arg(kProgram, QString::fromLatin1(what));
}

QString Refused(int length)
{
    return QString::fromLatin1(kMsgReplyRefused).arg(kProgram, QStringLiteral("the queue list")).arg(length).arg(483);
}

class HostFaults : public QueueDocTest, public ::testing::WithParamInterface<FaultCase>
{
protected:
    void RegisterWith(const QJsonArray& faults)
    {
        RegisterEntries(NumberedEntries(kEntries),
                        QJsonObject{{QStringLiteral("faults"), faults}, {QStringLiteral("idleSeconds"), 30}});
    }
};

TEST_P(HostFaults, TheNextRequestIsAnsweredAndNothingIsLeftBehind)
{
    const FaultCase& c = GetParam();
    requestBound = std::chrono::milliseconds(1500);
    RegisterWith(QJsonArray{QJsonDocument::fromJson(c.fault).object()});

    ASSERT_TRUE(Open());
    ASSERT_TRUE(IdleUntilDrained(*conversation));
    if (c.repliesWritten > 0) {
        // What comes after the end is taken off as the idle driver goes on.
        ASSERT_TRUE(WaitFor([&] { return LogLines(QStringLiteral("reply code=")).size() >= c.repliesWritten; }));
        ASSERT_TRUE(IdleUntilDrained(*conversation));
    }
    EXPECT_EQ(document->Records().size(), static_cast<size_t>(c.rowsAfterFault)) << c.name;
    EXPECT_EQ(document->IsListComplete(), c.completeAfterFault) << c.name;
    EXPECT_EQ(conversation->PendingRequests(), 0) << c.name << ": BUSY is off";
    EXPECT_EQ(frame.offsets.size(), 1u) << c.name << ": only the opening request's handshake sets the host clock";
    // The user presses Refresh once the fake has written all it meant to:
    // the program answers in order, so a poll's answer comes after them.
    // (The same request sent while a doubled answer still arrives cannot
    // be told from it: the wire carries no more than code and key.)
    if (c.programs == 1) {
        ASSERT_TRUE(
            conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
        ASSERT_TRUE(IdleUntilDrained(*conversation));
    }

    // A program started from now on answers without fault.
    RegisterWith({});
    document->SetFilterAndType(std::string(), 11);
    ASSERT_TRUE(IdleUntilDrained(*conversation)) << c.name;

    EXPECT_EQ(document->Records().size(), static_cast<size_t>(kEntries)) << c.name;
    EXPECT_TRUE(document->IsListComplete()) << c.name;
    EXPECT_TRUE(document->IsConnected()) << c.name;
    EXPECT_EQ(conversation->PendingRequests(), 0) << c.name;
    EXPECT_TRUE(Take("AAAAAAO").isEmpty()) << c.name << ": a reply was left in the receive queue";
    const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
    EXPECT_EQ(prompts.Texts(), expected) << c.name;
    EXPECT_EQ(FakePids().size(), static_cast<size_t>(c.programs)) << c.name;
}

const std::string kSilentList = Silent("the queue list").toStdString();
const std::string kEndedList = Ended("the queue list").toStdString();
const std::string kRefusedShort = Refused(482).toStdString();
const std::string kRefusedLong = Refused(484).toStdString();

INSTANTIATE_TEST_SUITE_P(
    Faults, HostFaults,
    ::testing::Values(
        FaultCase{"AnExtraEndOfReplies", R"({"request": 11, "extra98": true, "times": 1})", "", kEntries, true, 1},
        FaultCase{"AHandshakeThatAnswersNothing", R"({"request": 11, "stray00": true, "times": 1})", "", kEntries, true,
                  1},
        FaultCase{"TheWholeAnswerTwice", R"({"request": 11, "doubled": true, "times": 1})", "", kEntries, true, 1},
        FaultCase{"AShortRecord", R"({"request": 11, "lengthDelta": -1, "at": 4, "times": 1})", kRefusedShort.c_str(),
                  kEntries - 1, false, 1},
        FaultCase{"ALongRecord", R"({"request": 11, "lengthDelta": 1, "at": 4, "times": 1})", kRefusedLong.c_str(),
                  kEntries - 1, false, 1},
        FaultCase{"NoReply", R"({"request": 11, "unanswered": true, "times": 1})", kSilentList.c_str(), 0, false, 1},
        FaultCase{"TheProgramEndsMidList", R"({"request": 11, "exitAfter": 4, "times": 1})", kEndedList.c_str(), 4,
                  false, 2},
        // Over time: the handshake, the list of 11 and its 98, and what
        // the fault sends later.
        FaultCase{"AnEndOfRepliesAfterTheEnd", R"({"request": 11, "late98Ms": 300, "times": 1})", "", kEntries, true, 1,
                  1 + 12 + 1},
        FaultCase{"TheWholeAnswerAgainLater", R"({"request": 11, "againMs": 300, "times": 1})", "", kEntries, true, 1,
                  1 + 12 + 12},
        // Silent longer than the bound in all, never between two replies.
        FaultCase{"AnAnswerSplitWithPauses", R"({"request": 11, "groupOf": 3, "pauseMs": 600, "times": 1})", "",
                  kEntries, true, 1},
        FaultCase{"TheProgramEndsAfterAPause",
                  R"({"request": 11, "groupOf": 4, "pauseMs": 300, "exitAfter": 6, "times": 1})", kEndedList.c_str(), 6,
                  false, 2}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The queue window idle, with the program's idle driver reading as it does
// in the program.
class HostFaultsWhileIdle : public QueueDocTest
{};

TEST_F(HostFaultsWhileIdle, AStrayEndOfRepliesWhileIdleIsDroppedBeforeTheNextList)
{
    RegisterEntries(NumberedEntries(kEntries),
                    QJsonObject{{QStringLiteral("faults"), QJsonArray{QJsonObject{{QStringLiteral("request"), 11},
                                                                                  {QStringLiteral("late98Ms"), 400},
                                                                                  {QStringLiteral("times"), 1}}}},
                                {QStringLiteral("idleSeconds"), 30}});
    const auto endsWritten = [this] { return LogLines(QStringLiteral("reply code=98")).size(); };
    ASSERT_TRUE(Open());
    CClientIdleDriver driver(*conversation);
    driver.Wake();
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0; }, 10000));
    ASSERT_EQ(document->Records().size(), static_cast<size_t>(kEntries));
    ASSERT_TRUE(document->IsListComplete());

    // The host sends one 98 more while nothing is asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return endsWritten() == 2; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return conversation->DroppedReplies() == 1; }, 3000))
        << "the stray stayed in the receive queue while the window was idle";

    // Refresh: the new list is the host's answer to it.
    document->SetFilterAndType(std::string(), 11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0 && endsWritten() == 3; }, 10000));
    EXPECT_EQ(document->Records().size(), static_cast<size_t>(kEntries)) << "the list after Refresh";
    EXPECT_TRUE(document->IsListComplete());
    EXPECT_EQ(conversation->DroppedReplies(), 1);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
    EXPECT_TRUE(Take("AAAAAAO").isEmpty()) << "a reply was left in the receive queue";

    document->OnCloseDocument();
    CQueueDoc cached;
    ASSERT_TRUE(cached.CDocument::OnOpenDocument(CachePath()));
    EXPECT_EQ(cached.Records().size(), static_cast<size_t>(kEntries)) << "QUEUE.DVQ keeps the host's rows";
}

// A program that ends with a request out, under a bound far longer than the
// test waits: its end is noticed from the host's job, the user told once,
// and the status line says where the list and its program stand.
struct EndCase
{
    const char* name;
    const char* fault;
    bool poll;          // the fault falls on a poll asked once the list is whole
    const char* pane;   // the status line after the box
    bool lightComplete; // green: the list is whole
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramEndWithARequestOut : public QueueDocTest, public ::testing::WithParamInterface<EndCase>
{};

TEST_P(ProgramEndWithARequestOut, IsNoticedBeforeTheBoundAndTheStatusLineSaysSo)
{
    const EndCase& c = GetParam();
    requestBound = std::chrono::seconds(60);
    RegisterEntries(NumberedEntries(kEntries),
                    QJsonObject{{QStringLiteral("faults"), QJsonArray{QJsonDocument::fromJson(c.fault).object()}},
                                {QStringLiteral("idleSeconds"), 30}});
    ASSERT_TRUE(Open());
    CClientIdleDriver driver(*conversation);
    driver.Wake();
    if (c.poll) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0; }, 10000));
        ASSERT_TRUE(document->IsListComplete());
        ASSERT_TRUE(
            conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    }
    // Far within the bound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.Texts().isEmpty(); }, 10000))
        << "the program's end was not noticed before the request's bound";
    EXPECT_TRUE(prompts.Texts().front().contains(QStringLiteral(" ended before it answered the request for ")))
        << prompts.Texts().join(u'|').toStdString();
    EXPECT_EQ(conversation->PendingRequests(), 0);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.back(), QString::fromLatin1(c.pane));
    EXPECT_EQ(document->ShowsComplete(), c.lightComplete);

    // Refresh starts a program, one without the fault: the list comes
    // whole and the line is clear.
    RegisterEntries(NumberedEntries(kEntries), QJsonObject{{QStringLiteral("idleSeconds"), 30}});
    document->SetFilterAndType(std::string(), 11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0; }, 15000));
    EXPECT_TRUE(document->IsListComplete());
    EXPECT_EQ(progress.back(), QString()) << progress.back().toStdString();
    EXPECT_EQ(prompts.Texts().size(), 1) << prompts.Texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ProgramEndWithARequestOut,
    ::testing::Values(EndCase{"AListCutAtItsStart", R"({"request": 11, "exitAfter": 4, "times": 1})", false,
                              kStatusListNotComplete, false},
                      EndCase{"APollOverAWholeList", R"({"request": 60, "exitAfter": 0, "times": 1})", true,
                              kStatusProgramEnded, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace
