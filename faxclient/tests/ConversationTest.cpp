// The conversation against the emulated host: the bytes that reach the send
// queue, the replies read back, the back-off of the idle handler, the error
// display's answers through injected faults.

#include "ConversationFixture.h"

#include "faxclient/ClientMessages.h"

#include <QDir>

namespace {

using kwvd::clientaccess::ClearInjectedFaults;
using kwvd::clientaccess::SetInjectedFault;

class Requests : public Conversation
{
protected:
    // A program that starts and does nothing: the requests stay in the send
    // queue for the test to read.
    void RegisterIdleProgram()
    {
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::AddProgram(
            QString::fromLatin1(kSystem),
            {QStringLiteral("KWVD"), QStringLiteral("FAXPGM"), QStringLiteral("/bin/true"), {}}, &error));
    }

    static QByteArray Handshake310() { return ReplyEntry("00      NN", Ebcdic("3.1020250314102030#"), 473); }
};

} // namespace

TEST_F(Requests, HeadersReachTheHostInItsCcsidAndEntriesStayWithin512Bytes)
{
    RegisterIdleProgram();
    auto conversation = StartConversation();
    ASSERT_TRUE(conversation->SendHostRequest(kHostFaxPages, std::nullopt, QByteArray("ABC123"), 'N', std::nullopt));
    EXPECT_EQ(conversation->SendQueueName(), QStringLiteral("AAAAAAI"));
    EXPECT_EQ(conversation->ReceiveQueueName(), QStringLiteral("AAAAAAO"));
    EXPECT_EQ(conversation->PendingRequests(), 2) << "the opening request and this one";
    QFile names(m_store.FilePath(QStringLiteral("KWVDSYS/ifs/QDLS/DARVEL/REGPCUSR.LOG")));
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    EXPECT_EQ(names.readAll(), "PC1,AAAAAA;");

    // Before any reply a request without payload carries one blank.
    EXPECT_EQ(Take("AAAAAAI").toHex(), "f0f0" + QByteArray("40").repeated(16)
                                           + "d5"
                                             "40");
    EXPECT_EQ(Take("AAAAAAI").toHex(), "f0f5"
                                       "40404040404040404040"
                                       "c1c2c3f1f2f3"
                                       "d5"
                                       "40");

    ASSERT_EQ(Put("AAAAAAO", Handshake310()), kCwbOk);
    EXPECT_TRUE(conversation->ReceiveHostMessage());
    EXPECT_EQ(conversation->HostVersion(), 310);
    EXPECT_EQ(conversation->RecordLength(), 473);
    EXPECT_EQ(conversation->MemberMarker(), '#');
    ASSERT_EQ(frame.offsets.size(), 1u);

    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_EQ(Take("AAAAAAI").size(), 493) << "header and 474 blanks";
    // Another entry: a second request of the fax's key would wait for its end.
    ASSERT_TRUE(conversation->SendHostRequest(kHostUpdateRecord, std::nullopt, QByteArray("ABC124"), 'Y',
                                              QByteArray(473, '\x40')));
    EXPECT_EQ(Take("AAAAAAI").size(), 492) << "header and a record";
    const int pending = conversation->PendingRequests();
    EXPECT_FALSE(conversation->SendHostRequest(kHostUpdateRecord, std::nullopt, QByteArray("ABC123"), 'Y',
                                               QByteArray(494, '\x40')))
        << "more than 512 bytes cannot go";
    EXPECT_TRUE(Take("AAAAAAI").isEmpty());
    EXPECT_EQ(conversation->PendingRequests(), pending);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
}

TEST_F(Requests, TheFirstReplySetsTheRecordLengthAndRepliesOfAnotherLengthAreRefused)
{
    RegisterIdleProgram();
    auto conversation = StartConversation();
    RecordingDocument monitor("Q1MONR");
    conversation->SetQueueDocument(&monitor);
    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    ASSERT_EQ(conversation->PendingRequests(), 2);

    // A host below 2.50 sends no record length of its own.
    ASSERT_EQ(Put("AAAAAAO", ReplyEntry("60Q1MONRNN", "", 469)), kCwbOk);
    EXPECT_TRUE(conversation->ReceiveHostMessage());
    EXPECT_EQ(conversation->RecordLength(), 469);
    ASSERT_EQ(monitor.replies.size(), 1u);
    EXPECT_EQ(monitor.replies[0].body.size(), 469);

    // Refused, and said once for the request they answer.
    for (const int bodyLength : {468, 470}) {
        ASSERT_EQ(Put("AAAAAAO", ReplyEntry("98Q1MONRNN", "", bodyLength)), kCwbOk);
        EXPECT_TRUE(conversation->ReceiveHostMessage()) << bodyLength;
        EXPECT_EQ(monitor.replies.size(), 1u) << bodyLength << ": refused";
        EXPECT_EQ(conversation->PendingRequests(), 2) << bodyLength;
        EXPECT_EQ(conversation->RecordLength(), 469) << bodyLength;
    }
    EXPECT_EQ(prompts.Texts(),
              QStringList{QString::fromLatin1(kMsgReplyRefused)
                              .arg(QStringLiteral("KWVD/FAXPGM"), QStringLiteral("the message monitor"))
                              .arg(478)
                              .arg(479)});
    ASSERT_EQ(Put("AAAAAAO", ReplyEntry("98Q1MONRNN", "", 469)), kCwbOk);
    EXPECT_TRUE(conversation->ReceiveHostMessage());
    EXPECT_EQ(monitor.replies.size(), 2u);
    EXPECT_EQ(conversation->PendingRequests(), 1) << "the opening request waits for its handshake";

    // 98 replies beyond the requests answer nothing: dropped, never counted.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Put("AAAAAAO", ReplyEntry("98Q1MONRNN", "", 469)), kCwbOk);
        EXPECT_TRUE(conversation->ReceiveHostMessage());
    }
    EXPECT_EQ(monitor.replies.size(), 2u);
    EXPECT_EQ(conversation->DroppedReplies(), 3);
    EXPECT_EQ(conversation->PendingRequests(), 1);
    EXPECT_FALSE(conversation->ReceiveHostMessage()) << "nothing left: 6017";
    EXPECT_EQ(prompts.Texts().size(), 1);
}

TEST_F(Requests, AnEntryTooLongForTheBufferIsTakenOffAndDropped)
{
    // Queues another program made, the receive queue taking longer entries.
    CreateQueue("AAAAAAI");
    CreateQueue("AAAAAAO", 1000);
    RegisterIdleProgram();
    auto conversation = StartConversation();
    prompts->AnswerMessageBox(IDOK);
    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    RecordingDocument monitor("Q1MONR");
    conversation->SetQueueDocument(&monitor);
    ASSERT_EQ(Put("AAAAAAO", QByteArray(600, '\x40')), kCwbOk);
    ASSERT_EQ(Put("AAAAAAO", ReplyEntry("98Q1MONRNN", "", 20)), kCwbOk);
    EXPECT_TRUE(conversation->ReceiveHostMessage());
    EXPECT_TRUE(monitor.replies.empty());
    EXPECT_TRUE(conversation->ReceiveHostMessage()) << "the entry behind it comes next";
    EXPECT_EQ(monitor.replies.size(), 1u);
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(kMsgQueuesActive)});
}

TEST_F(Requests, TheIdleHandlerBacksOffWhileTheHostIsSilent)
{
    RegisterIdleProgram();
    struct Case
    {
        const char* name;
        long maxIdle;
        std::vector<long> gaps; // idle calls between reads
    };
    const Case cases[] = {
        {"MaxIdle 500 stops at 512", 500, {2, 4, 8, 16, 32, 64, 128, 256, 512, 512}},
        {"MaxIdle 1 keeps 1", 1, {1, 1, 1, 1}},
        {"MaxIdle 0 keeps 1", 0, {1, 1, 1}},
        {"MaxIdle 4", 4, {2, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        ConversationSettings settings = Settings();
        settings.dqWaitTime = 0;
        settings.maxIdle = c.maxIdle;
        auto conversation = StartConversation(settings);
        ASSERT_TRUE(
            conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
        long count = 0;
        EXPECT_TRUE(conversation->OnIdle(count++));
        EXPECT_EQ(conversation->IdleReads(), 1) << c.name << ": the first call reads";
        std::vector<long> gaps;
        while (gaps.size() < c.gaps.size()) {
            const long reads = conversation->IdleReads();
            long passed = 0;
            while (conversation->IdleReads() == reads) {
                EXPECT_TRUE(conversation->OnIdle(count++));
                ++passed;
            }
            gaps.push_back(passed - 1);
        }
        EXPECT_EQ(gaps, c.gaps) << c.name;
        conversation->StopHostConversation();
        // The next run has queues of its own.
        ASSERT_EQ(kwvd::clientaccess::DeleteDataQueue(QString::fromLatin1(kSystem), QStringLiteral("KWVD"),
                                                      QStringLiteral("AAAAAAI"), nullptr),
                  kCwbOk);
        ASSERT_EQ(kwvd::clientaccess::DeleteDataQueue(QString::fromLatin1(kSystem), QStringLiteral("KWVD"),
                                                      QStringLiteral("AAAAAAO"), nullptr),
                  kCwbOk);
    }

    // A message puts the interval back to 1, and the next call reads: an
    // answer of many replies is read on every call.
    ConversationSettings settings = Settings();
    settings.dqWaitTime = 0;
    auto conversation = StartConversation(settings);
    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    long count = 0;
    for (int i = 0; i < 8; ++i)
        conversation->OnIdle(count++);
    EXPECT_GT(conversation->IdleInterval(), 2);
    ASSERT_EQ(Put("AAAAAAO", ReplyEntry("98Q1MONRNN", "", 20)), kCwbOk);
    while (!conversation->LastIdleReadTookMessage())
        conversation->OnIdle(count++);
    EXPECT_EQ(conversation->IdleInterval(), 1);
    const long reads = conversation->IdleReads();
    conversation->OnIdle(count++);
    EXPECT_EQ(conversation->IdleReads(), reads + 1);
    // Nothing came: the back-off starts again.
    conversation->OnIdle(count++);
    EXPECT_EQ(conversation->IdleReads(), reads + 1);
}

TEST_F(Requests, RepliesWaitingInTheQueueAreReadBeforeTheBoundCountsAsSilence)
{
    RegisterIdleProgram();
    // Every bound has passed by the first idle pass.
    requestBound = std::chrono::milliseconds(0);
    auto conversation = StartConversation();
    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    ASSERT_EQ(Put("AAAAAAO", Handshake310()), kCwbOk);
    ASSERT_EQ(Put("AAAAAAO", ReplyEntry("98Q1MONRNN", "", 473)), kCwbOk);
    EXPECT_TRUE(IdleUntilSettled(*conversation));
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
    EXPECT_EQ(conversation->HostVersion(), 310);
    EXPECT_TRUE(conversation->HostProgramRunning());

    // Past the bound with nothing in the queue: told once, all dropped, and
    // the program is looked at again before the next request. The program
    // (/bin/true) has ended by then, and the box says so.
    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_TRUE(IdleUntilSettled(*conversation));
    EXPECT_EQ(prompts.Texts(),
              QStringList{QString::fromLatin1(kMsgProgramEnded)
                              .arg(QStringLiteral("KWVD/FAXPGM"), QStringLiteral("the message monitor"))});
    // The job (/bin/true) ends in its own time; idle passes look at it
    // until it has, within a bound.
    const QDeadlineTimer deadline(10000);
    long count = 0;
    while (conversation->HostProgramRunning() && !deadline.hasExpired())
        conversation->OnIdle(count++);
    EXPECT_FALSE(conversation->HostProgramRunning());
    EXPECT_EQ(prompts.Texts().size(), 1) << "told once";
}

// A document's handler opens a box, under which the idle driver still reads:
// an error reply for that document asks to close it while its handler runs.
// The close waits until the handler has returned, and comes once.
TEST_F(Requests, ACloseAskedUnderAHandlersBoxWaitsForTheHandler)
{
    RegisterIdleProgram();
    auto conversation = StartConversation();
    struct BoxOpeningDocument : RecordingDocument
    {
        using RecordingDocument::RecordingDocument;
        int OnHostMessage(int code, const QByteArray& header, const QByteArray& body) override
        {
            const int result = RecordingDocument::OnHostMessage(code, header, body);
            if (code == 10 && underBox) {
                underBox();
                closedUnderBox = closed;
            }
            return result;
        }
        void CloseFromConversation() override
        {
            RecordingDocument::CloseFromConversation();
            ++closes;
        }
        std::function<void()> underBox;
        bool closedUnderBox = false;
        int closes = 0;
    } queue("R00001");
    conversation->AddFaxDocument(&queue);
    queue.underBox = [&] {
        // The host's error for the same entry arrives while the box is up.
        ASSERT_EQ(Put("AAAAAAO", ReplyEntry("80R00001NN", "", 473)), kCwbOk);
        conversation->ReadPass();
    };
    ASSERT_TRUE(conversation->SendHostRequest(10, std::nullopt, QByteArray("R00001"), 'N', std::nullopt, &queue));
    ASSERT_EQ(Put("AAAAAAO", Handshake310()), kCwbOk);
    ASSERT_EQ(Put("AAAAAAO", ReplyEntry("10R00001NN", "", 473)), kCwbOk);
    const QDeadlineTimer deadline(10000);
    long count = 0;
    while (queue.replies.size() < 2 && !deadline.hasExpired())
        conversation->OnIdle(count++);
    ASSERT_EQ(queue.replies.size(), 2u);
    EXPECT_EQ(queue.replies[1].code, 80);
    EXPECT_FALSE(queue.closedUnderBox) << "closed while its handler still ran";
    EXPECT_EQ(queue.closes, 1);
}

TEST_F(Requests, NothingPendingNeverReads)
{
    auto conversation = StartConversation();
    RecordingDocument queue("QUEUE1");
    conversation->SetQueueDocument(&queue);
    for (long count = 0; count < 50; ++count)
        EXPECT_FALSE(conversation->OnIdle(count));
    EXPECT_EQ(conversation->IdleReads(), 0);
    queue.wantsIdle = true;
    EXPECT_TRUE(conversation->OnIdle(50)) << "a document that wants idle time gets it";
    queue.wantsIdle = false;
    // The application's idle handler: the framework's own work first.
    CQorClientApp app;
    app.SetFrameworkIdle([](long) { return true; });
    EXPECT_TRUE(app.OnIdle(51));
    EXPECT_EQ(app.Conversation().IdleReads(), 0);
}

TEST_F(Requests, TheErrorDisplayDecidesAndNoMessageIsShownTwice)
{
    RegisterIdleProgram();
    // A create failing without a message is tried again.
    ASSERT_TRUE(SetInjectedFault("cwbDQ_Create", kCwbStoreError, "", "", true));
    auto conversation = StartConversation();
    ASSERT_TRUE(conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_TRUE(prompts.Texts().isEmpty());
    const int pending = conversation->PendingRequests();

    struct Case
    {
        const char* name;
        const char* messageId;
        bool once;
        bool sent;
        QStringList shown;
    };
    const Case cases[] = {
        {"a write refused with a message fails the request after showing it",
         "KWV4001",
         true,
         false,
         {QStringLiteral("KWV4001: Write refused.")}},
        {"a write failing once without a message is repeated", "", true, true, {}},
        {"a write that keeps failing without a message is given up", "", false, false, {}},
    };
    int expectedPending = pending;
    // Keys of their own: a request of a key still out would wait unwritten.
    char keyLetter = 'A';
    for (const Case& c : cases) {
        prompts.Renew();
        ASSERT_TRUE(
            SetInjectedFault("cwbDQ_Write", kCwbStoreError, c.messageId, *c.messageId ? "Write refused." : "", c.once));
        EXPECT_EQ(conversation->SendHostRequest(kHostRecordDetails, std::nullopt, QByteArray("Q1MON") + keyLetter++,
                                                'N', std::nullopt),
                  c.sent)
            << c.name;
        expectedPending += c.sent ? 1 : 0;
        EXPECT_EQ(conversation->PendingRequests(), expectedPending) << c.name;
        EXPECT_EQ(prompts.Texts(), c.shown) << c.name;
        ASSERT_TRUE(ClearInjectedFaults());
    }

    // A read failing other than with "nothing arrived" is shown once, drops
    // the requests and ends polling until the next request.
    prompts.Renew();
    ASSERT_TRUE(SetInjectedFault("cwbDQ_Read", kCwbStoreError, "KWV4002", "Read refused.", false));
    long count = 0;
    EXPECT_TRUE(conversation->OnIdle(count++));
    EXPECT_EQ(conversation->PendingRequests(), 0);
    for (int i = 0; i < 5; ++i)
        conversation->OnIdle(count++);
    EXPECT_EQ(conversation->IdleReads(), 1);
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("KWV4002: Read refused.")});
    ASSERT_TRUE(ClearInjectedFaults());

    // Without an error handle the display answers 2.
    conversation->StopHostConversation();
    EXPECT_EQ(conversation->ShowHostError(kCwbStoreError), 2);
}

TEST_F(Requests, TheConvertersFollowTheSystem)
{
    const auto Dollar = [](CFaxHostConversation& conversation) {
        char out[2] = {0, 0};
        EXPECT_EQ(conversation.TranslateToHost("$", out, 1), 1);
        return static_cast<unsigned char>(out[0]);
    };
    struct Case
    {
        const char* name;
        const char* systemName;
        unsigned char dollar;
        QStringList shown;
    };
    const Case cases[] = {
        {"the named system (285)", "KWVDSYS", 0x4A, {}},
        {"an empty name: the default system's", "", 0x4A, {}},
        {"a system since removed: the default system's", "GONE", 0x4A, {}},
    };
    for (const Case& c : cases) {
        prompts.Renew();
        ConversationSettings settings = Settings();
        settings.systemName = QString::fromLatin1(c.systemName);
        auto conversation = StartConversation(settings);
        EXPECT_EQ(Dollar(*conversation), c.dollar) << c.name;
        EXPECT_EQ(prompts.Texts(), c.shown) << c.name;
        EXPECT_EQ(conversation->SystemName(), c.name == cases[0].name ? QStringLiteral("KWVDSYS") : QString())
            << c.name;
    }

    // A system without a CCSID of its own: a warning, and 37.
    QString error;
    kwvd::clientaccess::HostSystem other;
    other.name = QStringLiteral("OTHER");
    ASSERT_TRUE(kwvd::clientaccess::AddSystem(other, false, &error));
    prompts.Renew();
    ConversationSettings settings = Settings();
    settings.systemName = QStringLiteral("OTHER");
    auto onOther = StartConversation(settings);
    EXPECT_EQ(Dollar(*onOther), 0x5B);
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(kMsgDefaultCodePage)});

    // Chosen with the first request, KWVDSYS brings its own converters.
    RegisterIdleProgram();
    prompts.Renew();
    settings.systemName.clear();
    ASSERT_TRUE(kwvd::clientaccess::RemoveSystem(QStringLiteral("OTHER"), &error));
    other.ccsid = 37;
    ASSERT_TRUE(kwvd::clientaccess::AddSystem(other, true, &error)) << error.toStdString();
    auto chosen = StartConversation(settings);
    EXPECT_EQ(Dollar(*chosen), 0x5B) << "started on the default system OTHER (37)";
    frame.selection = QStringLiteral("KWVDSYS");
    ASSERT_TRUE(chosen->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_EQ(frame.systemNames, QStringList{QStringLiteral("KWVDSYS")});
    EXPECT_EQ(Dollar(*chosen), 0x4A);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
}

TEST_F(Requests, WithoutAnySystemTheFirstRequestSaysSo)
{
    QString error;
    ASSERT_TRUE(kwvd::clientaccess::RemoveSystem(QString::fromLatin1(kSystem), &error));
    ConversationSettings settings = Settings();
    settings.systemName.clear();
    auto conversation = StartConversation(settings);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << "converters for 37, without a box";
    EXPECT_FALSE(
        conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("No AS/400 system is configured.")});
    EXPECT_FALSE(conversation->SystemChosen());
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_TRUE(frame.messages.back().text.isEmpty()) << "the status line is cleared";
}

TEST_F(Requests, ADamagedRecordOfTheUniqueNamesIsNamedInOneBoxAndNothingIsWritten)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        const char* message;
        const char* record;
    };
    const Case cases[] = {
        {"this computer's record cut", "OTHER1,AAAAAA;\r\nPC1,A", kMsgUniqueError1, "PC1,A"},
        {"another computer's record cut", "OTHER1,AAAA", kMsgUniqueDamaged, "OTHER1,AAAA"},
    };
    RegisterIdleProgram();
    const QString path = m_store.FilePath(QStringLiteral("KWVDSYS/ifs/QDLS/DARVEL/REGPCUSR.LOG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Renew();
        {
            QFile names(path);
            ASSERT_TRUE(names.open(QIODevice::WriteOnly | QIODevice::Truncate));
            names.write(c.file);
        }
        auto conversation = StartConversation();
        EXPECT_FALSE(
            conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
        EXPECT_EQ(prompts.Texts(),
                  QStringList{QString::fromLatin1(c.message)
                              + QStringLiteral("\n\nFile: \\\\KWVDSYS\\QDLS\\DARVEL\\REGPCUSR.LOG\nRecord: ")
                              + QLatin1String(c.record)});
        QFile names(path);
        ASSERT_TRUE(names.open(QIODevice::ReadOnly));
        EXPECT_EQ(names.readAll(), c.file);
        EXPECT_FALSE(QueueExists("AAAAAAI"));
    }
}

TEST_F(Requests, AFolderThatMapsToNothingCannotGiveTheQueueNames)
{
    RegisterIdleProgram();
    frame.folder = QStringLiteral("\\\\NOSUCH\\QDLS\\DARVEL\\");
    auto conversation = StartConversation();
    EXPECT_FALSE(
        conversation->SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt));
    EXPECT_EQ(
        prompts.Texts(),
        QStringList{
            QString::fromLatin1(kMsgUniqueFileOpen).arg(QStringLiteral("\\\\NOSUCH\\QDLS\\DARVEL\\REGPCUSR.LOG"))});
    EXPECT_FALSE(QueueExists("AAAAAAI"));
}
