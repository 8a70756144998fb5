// The queue document and the host program's life: a program that is not
// there, a host that cannot be reached, a program that answers its probe
// late, lists that replace the rows, and two documents asking about one
// entry at once.

#include "faxclient/ClientMessages.h"
#include "faxclient/tests/QueueDocTestSupport.h"
#include "platform/clientaccess/CommandRunner.h"

#include <vector>

namespace {

class QueueConnection : public QueueDocTest
{
protected:
    // A run that leaves QUEUE.DVQ with the host's list and ends its
    // conversation.
    void LeaveCache(const QJsonArray& entries)
    {
        RegisterEntries(entries);
        ASSERT_TRUE(Open());
        ASSERT_TRUE(IdleUntilSettled(*conversation, 120));
        ASSERT_TRUE(document->IsListComplete());
        document->OnCloseDocument();
        document.reset();
        conversation->StopHostConversation();
        ASSERT_TRUE(WaitUntilQueuesGone(*conversation));
        conversation.reset();
    }

    // The document opened on a conversation of these settings.
    bool OpenWith(const ConversationSettings& conversationSettings)
    {
        conversation = StartConversation(conversationSettings);
        document = std::make_unique<CQueueDoc>(*conversation, settings, frame, &windows);
        document->AddView(&view);
        return document->OnOpenDocument(CachePath()) != FALSE;
    }

    void Refresh() { document->SetFilterAndType(std::string(), 11); }

    static QJsonArray Refs(const char* prefix, int count)
    {
        QJsonArray entries;
        for (int i = 1; i <= count; ++i)
            entries.append(Entry(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 5, 10, QLatin1Char('0'))));
        return entries;
    }
};

} // namespace

TEST_F(QueueConnection, AProgramThatIsNotThereIsSaidOnceAndTheCachedRowsShowUntilRefreshFindsIt)
{
    LeaveCache(Refs("C", 3));
    prompts.Renew();
    ConversationSettings missing = Settings();
    missing.remoteProgram = QStringLiteral("KWVD/NOPGM");

    ASSERT_TRUE(OpenWith(missing));
    EXPECT_EQ(document->Records().size(), 3u);
    EXPECT_FALSE(document->IsConnected());
    EXPECT_FALSE(document->IsListComplete());
    EXPECT_EQ(conversation->PendingRequests(), 0) << "BUSY is off";
    EXPECT_TRUE(IdleUntilDrained(*conversation));
    const QString notStarted =
        QString::fromLatin1(kMsgProgramNotStarted)
            .arg(QStringLiteral("KWVD/NOPGM"), QStringLiteral("KWV2201: Program NOPGM in library KWVD not found."));
    EXPECT_EQ(prompts.Texts(), QStringList{notStarted});

    // Refresh tries again, and once the program is there finds the list.
    RegisterFakeAs("NOPGM");
    RegisterEntries(Refs("C", 2));
    Refresh();
    ASSERT_TRUE(IdleUntilDrained(*conversation));
    EXPECT_TRUE(document->IsConnected());
    EXPECT_TRUE(document->IsListComplete());
    EXPECT_EQ(ListedRefs(), (std::vector<std::string>{"C00001", "C00002"}));
    EXPECT_EQ(prompts.Texts(), QStringList{notStarted});
}

TEST_F(QueueConnection, AHostThatCannotBeReachedIsSaidOnceAndTheCachedRowsShow)
{
    LeaveCache(Refs("C", 3));
    prompts.Renew();
    QString error;
    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QString::fromLatin1(kSystem), false, false, &error));

    ASSERT_TRUE(OpenWith(Settings()));
    EXPECT_EQ(document->Records().size(), 3u);
    EXPECT_FALSE(document->IsConnected());
    EXPECT_FALSE(document->IsListComplete());
    EXPECT_EQ(conversation->PendingRequests(), 0);
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("KWV1003: System KWVDSYS cannot be reached.")});

    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QString::fromLatin1(kSystem), true, false, &error));
    Refresh();
    ASSERT_TRUE(IdleUntilDrained(*conversation));
    EXPECT_TRUE(document->IsConnected());
    EXPECT_TRUE(document->IsListComplete());
    EXPECT_EQ(document->Records().size(), 3u);
    EXPECT_EQ(prompts.Texts().size(), 1);
}

TEST_F(QueueConnection, AProgramThatAnswersTheProbeLateIsTheOneThatServes)
{
    CreateQueue("AAAAAAI");
    CreateQueue("AAAAAAO");
    RegisterEntries(Refs("P", 2),
                    QJsonObject{{QStringLiteral("faults"), QJsonArray{QJsonObject{{QStringLiteral("request"), 0},
                                                                                  {QStringLiteral("delayMs"), 3000},
                                                                                  {QStringLiteral("times"), 1}}}},
                                {QStringLiteral("idleSeconds"), 30}});
    // A program of an earlier run, slow to answer, CALLed on the host as
    // the client or an operator does: the host's job list shows it.
    std::vector<kwvd::clientaccess::HostMessage> messages;
    ASSERT_EQ(kwvd::clientaccess::RunHostCommand(QString::fromLatin1(kSystem),
                                                 QStringLiteral("CALL PGM(KWVD/FAXPGM) PARM(AAAAAAI AAAAAAO)"),
                                                 &messages),
              kCwbOk);
    ASSERT_TRUE(WaitFor([this] { return FakePids().size() == 1; }));

    prompts->AnswerMessageBox(IDOK);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(conversation->HostProgramRunning());
    ASSERT_TRUE(IdleUntilDrained(*conversation));

    EXPECT_EQ(Calls().size(), 1) << "no second program on the queues";
    EXPECT_EQ(FakePids().size(), 1u);
    EXPECT_TRUE(document->IsListComplete());
    EXPECT_EQ(document->Records().size(), 2u);
    EXPECT_EQ(conversation->HostVersion(), 310);
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(kMsgQueuesActive)});
}

TEST_F(QueueConnection, AWholeListReplacesTheRowsBothWays)
{
    settings.MaxQRecords = 9999;
    LeaveCache(Refs("L", 500));
    struct Step
    {
        const char* prefix;
        int count;
    };
    for (const Step& step : {Step{"S", 6}, Step{"L", 500}}) {
        RegisterEntries(Refs(step.prefix, step.count));
        ASSERT_TRUE(Open());
        ASSERT_TRUE(IdleUntilSettled(*conversation, 120));
        EXPECT_TRUE(document->IsListComplete()) << step.prefix;
        const std::vector<std::string> refs = ListedRefs();
        ASSERT_EQ(refs.size(), static_cast<size_t>(step.count)) << step.prefix;
        EXPECT_TRUE(
            std::all_of(refs.begin(), refs.end(), [&](const std::string& ref) { return ref[0] == *step.prefix; }))
            << step.prefix << ": the lists are not mixed";
        document->OnCloseDocument();
        document.reset();
        CQueueDoc cached;
        ASSERT_TRUE(cached.CDocument::OnOpenDocument(CachePath()));
        EXPECT_EQ(cached.Records().size(), static_cast<size_t>(step.count)) << step.prefix << ": QUEUE.DVQ";
        conversation->StopHostConversation();
        ASSERT_TRUE(WaitUntilQueuesGone(*conversation));
        conversation.reset();
    }
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
}

// A box as the program shows it: the end of replies that follows the refusal
// comes while the user reads it.
class RepliesReadUnderBox : public ScriptedPromptService
{
public:
    RepliesReadUnderBox(std::shared_ptr<ScriptedPromptService> inner, std::function<void()> whileOpen)
        : m_inner(std::move(inner)), m_whileOpen(std::move(whileOpen))
    {}

protected:
    int DoMessageBox(const QString& text, const QString& caption, UINT type) override
    {
        m_whileOpen();
        return m_inner->MessageBox(text, caption, type);
    }

private:
    std::shared_ptr<ScriptedPromptService> m_inner;
    std::function<void()> m_whileOpen;
};

struct RefusedListCase
{
    const char* name;
    const char* fault;
    const char* box;
};

class RefusedList : public QueueConnection, public ::testing::WithParamInterface<RefusedListCase>
{};

// A refresh the host refuses closes the queue; the rows it had stay in
// QUEUE.DVQ, since the refusal named none of them.
TEST_P(RefusedList, KeepsTheCachedRows)
{
    LeaveCache(Refs("C", 3));
    prompts.Renew();
    QJsonObject more;
    more.insert(QStringLiteral("faults"), QJsonDocument::fromJson(GetParam().fault).array());
    RegisterEntries(Refs("C", 3), more);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(document->Records().size(), 3u);

    const auto underBox = std::make_shared<RepliesReadUnderBox>(prompts.Service(), [this] {
        ASSERT_TRUE(WaitFor([&] { return LogLines(QStringLiteral("reply code=98")).size() >= 2; }));
        const QDeadlineTimer deadline(5000);
        while (conversation->ReadPass() && !deadline.hasExpired()) {
        }
    });
    const std::shared_ptr<PromptService> before = SetPrompts(underBox);
    Refresh();
    const bool drained = IdleUntilDrained(*conversation);
    SetPrompts(before);
    ASSERT_TRUE(drained);
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(GetParam().box)});
    if (document && conversation->QueueDocument() == document.get())
        document->OnCloseDocument();
    CQueueDoc cached;
    ASSERT_TRUE(cached.CDocument::OnOpenDocument(CachePath()));
    EXPECT_EQ(cached.Records().size(), 3u) << "QUEUE.DVQ";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedList,
    ::testing::Values(RefusedListCase{"HostError", R"([{"request": 11, "skip": 1, "reply": 80, "times": 1}])",
                                      "Error reported by AS/400, Closing Document."},
                      RefusedListCase{"UserNotRegistered",
                                      R"([{"request": 11, "skip": 1, "reply": 82,
                                                                "key": "NOBODY", "times": 1}])",
                                      kMsgUserNotRegistered}),
    [](const ::testing::TestParamInfo<RefusedListCase>& row) { return std::string(row.param.name); });

TEST_F(QueueConnection, FaxAndInfoOnOneEntryEachGetTheirOwnAnswers)
{
    RegisterEntries(
        QJsonArray{Entry(QStringLiteral("ABC123"))},
        QJsonObject{{QStringLiteral("pages"),
                     QJsonObject{{QStringLiteral("ABC123"),
                                  QJsonObject{{QStringLiteral("stream"), QStringLiteral("page one\f")}}}}}});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    RecordingDocument fax("ABC123");
    conversation->AddFaxDocument(&fax);

    ASSERT_TRUE(
        conversation->SendHostRequest(kHostFaxPages, std::nullopt, QByteArray("ABC123"), 'N', std::nullopt, &fax));
    document->RequestDetails(document->Records()[0].get());
    ASSERT_TRUE(IdleUntilDrained(*conversation));

    std::vector<int> faxCodes;
    for (const RecordingDocument::Reply& reply : fax.replies)
        faxCodes.push_back(reply.code);
    EXPECT_EQ(faxCodes, (std::vector<int>{5, 98}));
    EXPECT_TRUE(fax.replies[0].body.startsWith("page one\f"));
    EXPECT_FALSE(fax.closed);
    EXPECT_EQ(windows.edits, 1) << "the entry dialog opened on the details";
    EXPECT_EQ(Requests("01").size(), 1);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
    EXPECT_TRUE(document->AwaitingKeys().empty());
    conversation->RemoveFaxDocument(&fax);
}

TEST_F(QueueConnection, AReplyOfAnUnknownCodeLeavesNoStatusBehind)
{
    RegisterEntries(QJsonArray{Entry(QStringLiteral("ABC123"))},
                    QJsonObject{{QStringLiteral("faults"), QJsonArray{QJsonObject{{QStringLiteral("request"), 10},
                                                                                  {QStringLiteral("reply"), 77},
                                                                                  {QStringLiteral("times"), 1}}}}});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    document->RequestDetails(document->Records()[0].get());
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_EQ(frame.messages.back().text, QStringLiteral("Requesting Record Details"));
    ASSERT_TRUE(IdleUntilDrained(*conversation));

    EXPECT_EQ(frame.messages.back().text, QString()) << "the request's end clears it";
    EXPECT_EQ(windows.edits, 0);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
}
