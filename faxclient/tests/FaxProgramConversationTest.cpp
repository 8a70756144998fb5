// Whole conversations with the fake host fax program started by the host's
// CALL: the job log says what was called, the fake's log what it was asked.

#include "ConversationFixture.h"

#include "faxclient/ClientMessages.h"
#include "faxclient/Qrecord.h"

#include "tests/support/ScopedEnvironment.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace {

const QByteArray kFixture310 = R"({"version": "3.10", "hostTime": "2025-03-14T10:20:30", "marker": "#",
                                   "monitor": ["Fax line 1 down"], "idleSeconds": 60})";

const QString kCall = QStringLiteral("CALL PGM(KWVD/FAXPGM) PARM(AAAAAAI AAAAAAO)");

class WithFakeHost : public Conversation
{
protected:
    // A monitor poll answered to its end.
    bool Poll(CFaxHostConversation& conversation)
    {
        return conversation.SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt)
               && IdleUntilSettled(conversation);
    }
};

// A user who answers the start-up question only after something happened on
// the host meanwhile.
class ActsWhileAsked : public ScriptedPromptService
{
public:
    explicit ActsWhileAsked(std::function<void()> meanwhile) : m_meanwhile(std::move(meanwhile)) {}

protected:
    int DoMessageBox(const QString& text, const QString& caption, UINT type) override
    {
        if (text == QString::fromLatin1(kMsgQueuesActive))
            m_meanwhile();
        return ScriptedPromptService::DoMessageBox(text, caption, type);
    }

private:
    std::function<void()> m_meanwhile;
};

} // namespace

TEST_F(WithFakeHost, AFreshRunCallsTheProgramOnceAndTakesItsHandshake)
{
    RegisterFake(kFixture310);
    auto conversation = StartConversation();
    RecordingDocument monitor("Q1MONR");
    conversation->SetQueueDocument(&monitor);
    ASSERT_TRUE(Poll(*conversation));
    EXPECT_EQ(Calls(), QStringList{kCall});
    EXPECT_EQ(conversation->HostVersion(), 310);
    EXPECT_EQ(conversation->RecordLength(), 473);
    EXPECT_EQ(conversation->MemberMarker(), '#');
    ASSERT_EQ(frame.offsets.size(), 1u);
    ASSERT_EQ(monitor.replies.size(), 2u);
    EXPECT_EQ(monitor.replies[0].code, 60);
    EXPECT_TRUE(monitor.replies[0].body.startsWith("Fax line 1 down"));
    EXPECT_EQ(monitor.replies[1].code, 98);
    EXPECT_EQ(LogLines(QStringLiteral("request code=00")).size(), 1);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();

    // Stopping writes 99; the fake deletes its queues and ends.
    const std::vector<pid_t> pids = FakePids();
    ASSERT_EQ(pids.size(), 1u);
    conversation->StopHostConversation();
    EXPECT_TRUE(WaitFor([&] { return !QueueExists("AAAAAAI") && !QueueExists("AAAAAAO"); }));
    EXPECT_TRUE(WaitFor([&] { return !LogLines(QStringLiteral("end stop")).isEmpty(); }));
    EXPECT_EQ(LogLines(QStringLiteral("request code=99")).size(), 1);
}

TEST_F(WithFakeHost, QueuesServedByALiveProgramAreUsedWithoutASecondCall)
{
    RegisterFake(kFixture310);
    auto first = StartConversation();
    ASSERT_TRUE(Poll(*first));
    ASSERT_EQ(Calls(), QStringList{kCall});

    // Cancel opens nothing.
    auto cancelled = StartConversation();
    prompts->AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(cancelled->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(kMsgQueuesActive)});
    EXPECT_FALSE(cancelled->QueuesOpen());
    EXPECT_EQ(cancelled->PendingRequests(), 0);

    prompts.Renew();
    auto second = StartConversation();
    prompts->AnswerMessageBox(IDOK);
    ASSERT_TRUE(Poll(*second));
    EXPECT_TRUE(second->HostProgramRunning());
    EXPECT_EQ(Calls(), QStringList{kCall}) << "the program of the first run answered the probe";
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(kMsgQueuesActive)});
    EXPECT_EQ(FakePids().size(), 1u);
}

// The program of the last run, told to stop, deletes its queues while the
// question waits: OK makes them again, without a host message.
class QueuesDeletedWhileAsked : public WithFakeHost, public ::testing::WithParamInterface<std::vector<const char*>>
{};

TEST_P(QueuesDeletedWhileAsked, AreMadeAgainAndServedByOneProgram)
{
    CreateQueue("AAAAAAI");
    CreateQueue("AAAAAAO");
    RegisterFake(kFixture310);
    auto user = std::make_shared<ActsWhileAsked>([this] {
        for (const char* queue : GetParam())
            DeleteQueue(queue);
    });
    ScopedPromptService scope(user);
    user->AnswerMessageBox(IDOK);
    auto conversation = StartConversation();
    ASSERT_TRUE(Poll(*conversation));
    QStringList texts;
    for (const RecordedPrompt& prompt : user->Recorded())
        texts << prompt.text;
    EXPECT_EQ(texts, QStringList{QString::fromLatin1(kMsgQueuesActive)});
    EXPECT_EQ(Calls(), QStringList{kCall});
    EXPECT_EQ(LogLines(QStringLiteral("request code=60")).size(), 1);
    EXPECT_EQ(conversation->PendingRequests(), 0);
    EXPECT_TRUE(QueueExists("AAAAAAI") && QueueExists("AAAAAAO"));
}

INSTANTIATE_TEST_SUITE_P(WhichQueues, QueuesDeletedWhileAsked,
                         ::testing::Values(std::vector<const char*>{"AAAAAAI", "AAAAAAO"},
                                           std::vector<const char*>{"AAAAAAI"}, std::vector<const char*>{"AAAAAAO"}),
                         [](const ::testing::TestParamInfo<std::vector<const char*>>& row) {
                             return std::string(row.param.size() == 2 ? "Both" : row.param.front());
                         });

TEST_F(WithFakeHost, QueuesLeftWithoutAProgramGetOneCallAndOneHandshake)
{
    CreateQueue("AAAAAAI");
    CreateQueue("AAAAAAO");
    ASSERT_EQ(Put("AAAAAAI", Ebcdic("60          Q1MONRN")), kCwbOk) << "left from an earlier run";
    RegisterFake(kFixture310);
    auto conversation = StartConversation();
    prompts->AnswerMessageBox(IDOK);
    ASSERT_TRUE(Poll(*conversation));
    EXPECT_EQ(Calls(), QStringList{kCall});
    EXPECT_EQ(LogLines(QStringLiteral("request code=00")).size(), 1) << "the unanswered probe was taken back";
    EXPECT_EQ(LogLines(QStringLiteral("request code=60")).size(), 1);
    EXPECT_EQ(conversation->PendingRequests(), 0);
    EXPECT_EQ(conversation->HostVersion(), 310);
}

namespace {

// Where the host's job list shows no program on the queue pair, the probe
// that must go unanswered before a start holds nobody up: with a probe wait
// far longer than the bound here, the request goes out well within it.
struct NoJobCase
{
    const char* name;
    // Left before the request: the queues alone, or a program of an earlier
    // run on them that was then ended.
    bool earlierProgram;
    int calls;
};

void PrintTo(const NoJobCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoJobOnTheQueues : public WithFakeHost, public ::testing::WithParamInterface<NoJobCase>
{};

TEST_P(NoJobOnTheQueues, TheProbeDoesNotHoldUpTheStart)
{
    RegisterFake(kFixture310);
    if (GetParam().earlierProgram) {
        auto earlier = StartConversation();
        ASSERT_TRUE(Poll(*earlier));
        for (const pid_t pid : FakePids())
            ::kill(pid, SIGKILL);
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<pid_t> pids = FakePids();
            return std::none_of(pids.begin(), pids.end(), [](pid_t pid) { return Alive(pid); });
        }));
    } else {
        CreateQueue("AAAAAAI");
        CreateQueue("AAAAAAO");
    }
    auto conversation = StartConversation();
    conversation->SetOpeningProbeWait(120);
    prompts->AnswerMessageBox(IDOK);
    QElapsedTimer asked;
    asked.start();
    ASSERT_TRUE(Poll(*conversation));
    EXPECT_LT(asked.elapsed(), 60000) << "the probe waited for a program the host does not run";
    EXPECT_EQ(Calls().size(), GetParam().calls);
    EXPECT_EQ(conversation->HostVersion(), 310);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoJobOnTheQueues,
                         ::testing::Values(NoJobCase{"QueuesLeftFromAnEarlierRun", false, 1},
                                           NoJobCase{"TheProgramOfAnEarlierRunWasEnded", true, 2}),
                         [](const ::testing::TestParamInfo<NoJobCase>& info) { return std::string(info.param.name); });

} // namespace

TEST_F(WithFakeHost, AnUnmatched82ResetsAndTheNextRequestFindsTheProgramStillServing)
{
    RegisterFake(R"({"version": "3.09", "faults": [{"request": 60, "reply": 82, "key": "NOBODY", "times": 1}],
                     "idleSeconds": 60})");
    auto conversation = StartConversation();
    RecordingDocument queue("QUEUE1");
    conversation->SetQueueDocument(&queue);
    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_TRUE(IdleUntilSettled(*conversation));
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(kMsgUserNotRegistered)});
    EXPECT_TRUE(queue.closed);
    EXPECT_EQ(conversation->QueueDocument(), nullptr);
    EXPECT_FALSE(conversation->HostProgramRunning());
    EXPECT_EQ(conversation->RecordLength(), 469);

    // The program that answered 82 still serves the queues: it takes the
    // probe, and no second program is called beside it. The 98 left from
    // before the reset answers nothing.
    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_TRUE(conversation->HostProgramRunning());
    EXPECT_TRUE(IdleUntilSettled(*conversation));
    EXPECT_EQ(Calls(), QStringList{kCall});
    EXPECT_EQ(FakePids().size(), 1u);
    EXPECT_EQ(prompts.Texts().size(), 1) << "shown once";
}

TEST_F(WithFakeHost, RepliesReachTheDocumentOfTheirKey)
{
    RegisterFake(R"({"version": "3.10", "hostTime": "2025-03-14T10:20:30", "idleSeconds": 60,
                     "entries": [{"locked": true, "fields": {"Ref": "AB12", "Status": "Q", "Group": 42}}],
                     "pages": {"AB12": {"stream": "line one\nline two\f"}},
                     "faults": [{"request": 10, "lengthDelta": 1, "times": 1}]})");
    auto conversation = StartConversation();
    RecordingDocument fax("AB12");
    conversation->AddFaxDocument(&fax);
    ASSERT_TRUE(conversation->SendHostRequest(kHostFaxPages, std::nullopt, QByteArray("AB12"), 'N', std::nullopt));
    ASSERT_TRUE(IdleUntilSettled(*conversation));
    ASSERT_EQ(fax.replies.size(), 2u) << "a short Ref still meets its replies";
    EXPECT_EQ(fax.replies[0].code, 5);
    EXPECT_TRUE(fax.replies[0].body.startsWith("line one\nline two\f"));

    // The first details reply is a byte too long: dropped, the 98 still comes.
    fax.replies.clear();
    ASSERT_TRUE(conversation->SendHostRequest(kHostRecordDetails, std::nullopt, QByteArray("AB12"), 'N', std::nullopt));
    ASSERT_TRUE(IdleUntilSettled(*conversation));
    ASSERT_EQ(fax.replies.size(), 1u);
    EXPECT_EQ(fax.replies[0].code, 98);
    ASSERT_TRUE(conversation->SendHostRequest(kHostRecordDetails, std::nullopt, QByteArray("AB12"), 'N', std::nullopt));
    ASSERT_TRUE(IdleUntilSettled(*conversation));
    ASSERT_EQ(fax.replies.size(), 3u);
    EXPECT_EQ(fax.replies[1].code, 10);
    EXPECT_EQ(fax.replies[1].header[8], 'Y') << "the entry is locked";
    EXPECT_EQ(fax.replies[1].body.mid(24, 3).toHex(), "00042f");

    // The client's reader and the fake's writer agree on the record.
    ScopedRegistryFolder registry;
    const QByteArray& body = fax.replies[1].body;
    CQrecord record(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), conversation.get());
    EXPECT_EQ(record.RecordLength(), 473);
    EXPECT_EQ(record.GetField(7), "AB12");
    EXPECT_EQ(record.GetField(6), "000042");
    EXPECT_EQ(record.GetField(8), "Q");
}
