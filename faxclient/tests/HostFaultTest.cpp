// The queue against a host fax program that misbehaves: one row per fault
// of the fake. After the fault and one Refresh the list is the host's,
// whole, nothing is left in the receive queue, nothing is outstanding and
// the user saw at most the one message the fault deserves.

#include "faxclient/ClientMessages.h"
#include "faxclient/tests/QueueDocTestSupport.h"

#include <QProcess>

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
    ASSERT_TRUE(IdleUntilDrained(*app));
    EXPECT_EQ(document->Records().size(), static_cast<size_t>(c.rowsAfterFault)) << c.name;
    EXPECT_EQ(document->IsListComplete(), c.completeAfterFault) << c.name;
    EXPECT_EQ(app->PendingRequests(), 0) << c.name << ": BUSY is off";
    EXPECT_EQ(frame.offsets.size(), 1u) << c.name << ": only the opening request's handshake sets the host clock";
    // The user presses Refresh once the fake has written all it meant to:
    // the program answers in order, so a poll's answer comes after them.
    // (The same request sent while a doubled answer still arrives cannot
    // be told from it: the wire carries no more than code and key.)
    if (c.programs == 1) {
        ASSERT_TRUE(app->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
        ASSERT_TRUE(IdleUntilDrained(*app));
    }

    // A program started from now on answers without fault.
    RegisterWith({});
    document->SetFilterAndType(std::string(), 11);
    ASSERT_TRUE(IdleUntilDrained(*app)) << c.name;

    EXPECT_EQ(document->Records().size(), static_cast<size_t>(kEntries)) << c.name;
    EXPECT_TRUE(document->IsListComplete()) << c.name;
    EXPECT_TRUE(document->IsConnected()) << c.name;
    EXPECT_EQ(app->PendingRequests(), 0) << c.name;
    EXPECT_TRUE(Take("AAAAAAO").isEmpty()) << c.name << ": a reply was left in the receive queue";
    const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
    EXPECT_EQ(prompts.Texts(), expected) << c.name;
    EXPECT_EQ(FakePids().size(), static_cast<size_t>(c.programs)) << c.name;
}

const std::string kSilentList = Silent("the queue list").toStdString();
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
        FaultCase{"TheProgramEndsMidList", R"({"request": 11, "exitAfter": 4, "times": 1})", kSilentList.c_str(), 4,
                  false, 2}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
