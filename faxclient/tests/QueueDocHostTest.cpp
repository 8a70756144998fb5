// The queue document against the fake host fax program: the list in
// blocks, refreshes, the entry's details and update, notices, faxes that
// cannot be shown and the message monitor. The fake's request log is the
// oracle of what went to the host.

#include "faxclient/ClientMessages.h"
#include "faxclient/ClientStrings.h"
#include "faxclient/tests/QueueDocTestSupport.h"
#include "platform/framework/Clock.h"

#include <QFile>

namespace {

struct BlockCase
{
    const char* name;
    int maxQRecords;
    int entries;
    std::vector<const char*> payloads;
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueueDocBlocks : public QueueDocTest, public ::testing::WithParamInterface<BlockCase>
{};

TEST_P(QueueDocBlocks, AsksBlockAfterFullBlockUntilOneComesShort)
{
    const BlockCase& c = GetParam();
    settings.MaxQRecords = c.maxQRecords;
    RegisterEntries(NumberedEntries(c.entries));
    const kwvd::FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));

    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());

    QStringList expected;
    for (const char* payload : c.payloads)
        expected << QStringLiteral("|QUEUE1|N|") + HostHex(payload);
    EXPECT_EQ(Requests("11"), expected) << c.name;
    EXPECT_EQ(document->Records().size(), static_cast<size_t>(c.entries)) << c.name;
    EXPECT_EQ(view.added.size(), static_cast<size_t>(c.entries)) << c.name;
    EXPECT_TRUE(document->IsListComplete()) << c.name;
    EXPECT_TRUE(document->AwaitingKeys().empty()) << c.name;
    // The list asked, said at once; the count while it arrives, at most
    // five times a second (the clock stands still), then cleared.
    EXPECT_EQ(progress, QStringList({QStringLiteral("Receiving Queue: 0 records"),
                                     QStringLiteral("Receiving Queue: 1 records"), QString()}))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, QueueDocBlocks,
    ::testing::Values(BlockCase{"ThreeBlocksTheLastShort", 50, 120, {"00010050", "00510050", "01010050"}},
                      BlockCase{"ExactlyOneBlockThenAnEmptyOne", 50, 50, {"00010050", "00510050"}},
                      BlockCase{"BlockSizeZeroTakenAsOne", 0, 2, {"00010001", "00020001", "00030001"}},
                      BlockCase{"BlockSizeAboveFourDigitsHeld", 20000, 3, {"00019999"}}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// A host list longer than the four-digit block start can reach: the block
// of 1 to 9999 comes full, and the block from 9999 asked one entry longer
// brings an entry past it. The list is not whole: amber, one box, and
// QUEUE.DVQ keeps the rows marked as cut, read back so. A list of exactly
// that length is whole. The replies are handed to the document (the
// program takes the requests and leaves the answers to the test): 10,000
// records through the emulated queues take minutes. KWVD_LONG_LIST=1 runs
// the first against the fake program over the queues with 10,100 entries
// in blocks of 50.
class QueueDocLongList : public QueueDocTest
{
protected:
    // The fake takes list requests and answers none of them.
    void OpenWithListsLeftToTheTest()
    {
        settings.MaxQRecords = 9999;
        settings.CacheQueue = 1;
        RegisterEntries(
            NumberedEntries(0),
            QJsonObject{{QStringLiteral("faults"), QJsonArray{QJsonObject{{QStringLiteral("request"), 11},
                                                                          {QStringLiteral("unanswered"), true}}}}});
        ASSERT_TRUE(Open());
    }
    void Answer(int from, int to)
    {
        CQrecord blank(std::string(473, '\x40'), conversation.get());
        for (int number = from; number <= to; ++number) {
            CQrecord record(blank.ToHostText(), conversation.get());
            record.SetField(QueueRecord::kRefField,
                            QStringLiteral("R%1").arg(number, 5, 10, QLatin1Char('0')).toStdString());
            ASSERT_EQ(document->OnHostMessage(11, "11QUEUE1NN", QByteArray::fromStdString(record.ToHostText())), 1);
        }
        // The block's end through the conversation, which ends the request
        // there too: the next block is not held behind it.
        ASSERT_EQ(Put(conversation->ReceiveQueueName().toLatin1().constData(), ReplyEntry("98QUEUE1NN", {}, 473)),
                  kCwbOk);
        // The program's handshake may stand before it.
        while (conversation->ReceiveHostMessage()) {
        }
    }
    QString Payload(int index) const
    {
        const QStringList asked = Requests("11");
        return index < asked.size() ? asked[index].section(u'|', 3) : QString();
    }
};

TEST_F(QueueDocLongList, LongerThanBlocksCanReachIsShownAndCachedIncomplete)
{
    const bool overTheQueues = qEnvironmentVariableIntValue("KWVD_LONG_LIST") != 0;
    size_t rows = 0;
    if (overTheQueues) {
        settings.MaxQRecords = 50;
        settings.CacheQueue = 1;
        RegisterEntries(NumberedEntries(10100));
        ASSERT_TRUE(Open());
        ASSERT_TRUE(IdleUntilSettled(*conversation, 900));
        EXPECT_EQ(Requests("11").size(), 201);
        rows = 10001;
    } else {
        OpenWithListsLeftToTheTest();
        Answer(1, 9999);
        ASSERT_TRUE(WaitFor([&] { return Requests("11").size() == 2; }));
        EXPECT_EQ(Payload(1), HostHex("99990002")) << "the last block start, one entry longer";
        Answer(9999, 10000);
        EXPECT_EQ(Requests("11").size(), 2);
        rows = 10000;
    }
    EXPECT_EQ(document->Records().size(), rows);
    EXPECT_FALSE(document->IsListComplete()) << "never green";
    EXPECT_TRUE(document->IsConnected()) << "amber, not dark";
    EXPECT_TRUE(document->RowsCut());
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromLatin1(kMsgListTooLong).arg(QStringLiteral("KWVD/FAXPGM"))});

    document->OnCloseDocument();
    CQueueDoc cached;
    ASSERT_TRUE(cached.CDocument::OnOpenDocument(CachePath()));
    EXPECT_EQ(cached.Records().size(), rows);
    EXPECT_TRUE(cached.RowsCut()) << "QUEUE.DVQ marks the rows as the beginning of a longer list";
    EXPECT_EQ(cached.QueueType(), 11);
}

TEST_F(QueueDocLongList, ExactlyAsLongAsBlocksCanReachIsWhole)
{
    OpenWithListsLeftToTheTest();
    Answer(1, 9999);
    Answer(9999, 9999);
    ASSERT_TRUE(WaitFor([&] { return Requests("11").size() == 2; }));
    EXPECT_EQ(document->Records().size(), 9999u);
    EXPECT_TRUE(document->IsListComplete());
    EXPECT_FALSE(document->RowsCut());
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
}

TEST_F(QueueDocTest, StoredTypeOutsideTheSixAsksForTheSendList)
{
    settings.Type = 0;
    settings.Filter = QStringLiteral("FAXUSER");
    RegisterEntries(NumberedEntries(1));

    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Requests("11"), QStringList{QStringLiteral("FAXUSER|QUEUE1|N|") + HostHex("00010050")});
    EXPECT_EQ(document->QueueType(), 11);
}

TEST_F(QueueDocTest, RefreshWhileListArrivesIgnoresRecordsOfTheFirstList)
{
    // The first list's answer is held back, so that both requests go out
    // before any reply of it can be read.
    RegisterEntries(NumberedEntries(3),
                    QJsonObject{{QStringLiteral("faults"), QJsonArray{QJsonObject{{QStringLiteral("request"), 11},
                                                                                  {QStringLiteral("delayMs"), 400},
                                                                                  {QStringLiteral("times"), 1}}}}});
    ASSERT_TRUE(Open());
    document->SetFilterAndType(std::string(), 11);
    EXPECT_EQ(document->ListsOutstanding(), 2);

    ASSERT_TRUE(Settle());

    EXPECT_EQ(Requests("11").size(), 2);
    EXPECT_EQ(view.added, (std::vector<std::string>{"R00001", "R00002", "R00003"}));
    EXPECT_TRUE(view.replaced.empty());
    EXPECT_EQ(document->RecordsReceived(), 3);
    EXPECT_TRUE(document->IsListComplete());
}

TEST_F(QueueDocTest, ChoosingAnotherTypeEmptiesTheListAndAsksForIt)
{
    RegisterEntries(NumberedEntries(2));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    const int updates = view.updates;

    document->SetFilterAndType("JOHN SMITH", 12);
    EXPECT_TRUE(document->Records().empty());
    EXPECT_GT(view.updates, updates);
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Requests("12"), QStringList{QStringLiteral("JOHN SMITH|QUEUE1|N|") + HostHex("00010050")});
    EXPECT_EQ(document->Records().size(), 2u);
}

TEST_F(QueueDocTest, CachedListIsReplacedByRefInPlaceAndLosesWhatTheHostNoLongerLists)
{
    // The cache of an earlier run: A, B and C.
    RegisterEntries(QJsonArray{Entry("AAAAAA"), Entry("BBBBBB"), Entry("CCCCCC")});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    document->OnCloseDocument();
    ASSERT_TRUE(QFile::exists(CachePath()));
    document.reset();
    conversation->StopHostConversation();
    ASSERT_TRUE(WaitUntilQueuesGone(*conversation));

    // The host now lists B with another status, then A and a new D.
    const QByteArray fixture =
        QJsonDocument(QJsonObject{{QStringLiteral("version"), QStringLiteral("3.10")},
                                  {QStringLiteral("entries"),
                                   QJsonArray{Entry("BBBBBB", "H"), Entry("AAAAAA"), Entry("DDDDDD")}}})
            .toJson();
    RegisterFake(fixture);
    view.added.clear();
    conversation = StartConversation();
    document = std::make_unique<CQueueDoc>(*conversation, settings, frame, &windows);
    document->AddView(&view);
    ASSERT_TRUE(document->OnOpenDocument(CachePath()));
    EXPECT_EQ(ListedRefs(), (std::vector<std::string>{"AAAAAA", "BBBBBB", "CCCCCC"}));
    ASSERT_TRUE(Settle());

    // C, gone from the host, leaves with the whole list; A and B kept their
    // rows while it arrived.
    EXPECT_EQ(ListedRefs(), (std::vector<std::string>{"AAAAAA", "BBBBBB", "DDDDDD"}));
    EXPECT_EQ(document->Records()[1]->GetField(QueueRecord::kStatusField), "H");
    EXPECT_EQ(view.replaced, (std::vector<std::string>{"BBBBBB", "AAAAAA"}));
    EXPECT_EQ(view.added, (std::vector<std::string>{"DDDDDD"}));
    document->OnCloseDocument();
    document.reset();
    CQueueDoc reread;
    ASSERT_TRUE(reread.CDocument::OnOpenDocument(CachePath()));
    EXPECT_EQ(reread.Records().size(), 3u) << "QUEUE.DVQ holds the host's list";
}

TEST_F(QueueDocTest, WithoutCacheQueueNothingIsWrittenAtClose)
{
    settings.CacheQueue = 0;
    RegisterEntries(NumberedEntries(2));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());

    document->OnCloseDocument();

    EXPECT_FALSE(QFile::exists(CachePath()));
}

TEST_F(QueueDocTest, CloseWritesTheListChoiceAndMonitorValuesBack)
{
    settings.MsgMonitoring = 1;
    settings.MsgMonMins = 2;
    settings.MsgMonSecs = 5;
    RegisterEntries(NumberedEntries(1));
    ASSERT_TRUE(Open());
    document->SetFilterAndType("CLERK", 22);
    ASSERT_TRUE(Settle());
    settings = ClientSettings{};

    document->OnCloseDocument();

    EXPECT_EQ(settings.Filter, QStringLiteral("CLERK"));
    EXPECT_EQ(settings.Type, 22);
    EXPECT_EQ(settings.MsgMonitoring, 1);
    EXPECT_EQ(settings.MsgMonMins, 2);
    EXPECT_EQ(settings.MsgMonSecs, 5);
    EXPECT_EQ(conversation->QueueDocument(), nullptr);
}

TEST_F(QueueDocTest, UnreadableCacheIsReportedAndTheQueueOpensEmptyThenReplaced)
{
    QFile cache(CachePath());
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.write("\x05USER1\x0b\x00\x03\x00\xff\xff", 10);
    cache.close();
    RegisterEntries(NumberedEntries(1));

    ASSERT_TRUE(Open());
    EXPECT_TRUE(document->Records().empty());
    ASSERT_EQ(prompts.Texts().size(), 1);
    EXPECT_TRUE(prompts.Texts().front().contains(QStringLiteral("QUEUE.DVQ"))) << prompts.Texts().front().toStdString();
    ASSERT_TRUE(Settle());
    document->OnCloseDocument();

    // The next run reads the new cache.
    CQueueDoc reader;
    ASSERT_TRUE(reader.CDocument::OnOpenDocument(CachePath()));
    EXPECT_EQ(reader.Records().size(), 1u);
    EXPECT_EQ(prompts.Texts().size(), 1);
}

TEST_F(QueueDocTest, InfoThenOkWithoutChangeSendsTheRecordBackUnchanged)
{
    RegisterEntries(QJsonArray{Entry("ABC123")});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    const QString listed = QString::fromLatin1(QByteArray::fromStdString(document->Records()[0]->ToHostText()).toHex());

    document->RequestDetails(document->Records()[0].get());
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_EQ(frame.messages.back().text, QStringLiteral("Requesting Record Details"));
    EXPECT_EQ(frame.messages.back().icon, 111);
    ASSERT_TRUE(Settle());

    EXPECT_EQ(windows.edits, 1);
    EXPECT_EQ(Requests("10"), QStringList{QStringLiteral("|ABC123|N|") + listed});
    EXPECT_EQ(Requests("01"), QStringList{QStringLiteral("|ABC123|N|") + listed});
    EXPECT_TRUE(view.replaced.empty());
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

// Info on two entries, or twice on one: while the first answer's dialog is
// open the second answer is still to come, and the status line says so.
TEST_F(QueueDocTest, InfoAskedTwiceSaysSoUntilTheLastAnswerCame)
{
    RegisterEntries(QJsonArray{Entry("FIRST1"), Entry("ABC123")});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    std::vector<QString> statusInDialogs;
    windows.edit = [&](CQrecord&) {
        statusInDialogs.push_back(frame.messages.empty() ? QString() : frame.messages.back().text);
        return false;
    };
    for (const std::size_t second : {1u, 0u}) {
        SCOPED_TRACE(second == 1 ? "two entries" : "one entry twice");
        statusInDialogs.clear();

        document->RequestDetails(document->Records()[0].get());
        document->RequestDetails(document->Records()[second].get());
        ASSERT_TRUE(Settle());

        EXPECT_EQ(statusInDialogs, (std::vector<QString>{QStringLiteral("Requesting Record Details"), QString()}));
        ASSERT_FALSE(frame.messages.empty());
        EXPECT_EQ(frame.messages.back().text, QString());
    }
}

TEST_F(QueueDocTest, InfoThenChangedDestinationSendsYAndReplacesTheRow)
{
    RegisterEntries(QJsonArray{Entry("FIRST1"), Entry("ABC123"), Entry("LAST01")});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    windows.edit = [](CQrecord& record) {
        record.SetField(23, "0123456789");
        return true;
    };

    document->RequestDetails(document->Records()[1].get());
    ASSERT_TRUE(Settle());

    const QStringList updates = Requests("01");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(updates[0].startsWith(QStringLiteral("|ABC123|Y|")));
    EXPECT_EQ(ListedRefs(), (std::vector<std::string>{"FIRST1", "ABC123", "LAST01"}));
    EXPECT_EQ(document->Records()[1]->GetField(23), "0123456789");
    EXPECT_EQ(view.replaced, std::vector<std::string>{"ABC123"});
    const bool updating = std::any_of(frame.messages.begin(), frame.messages.end(), [](const auto& message) {
        return message.text == QStringLiteral("Updating Record");
    });
    EXPECT_TRUE(updating);
}

TEST_F(QueueDocTest, LockedEntryIsReportedAsBeingModified)
{
    QJsonObject locked = Entry("ABC123");
    locked.insert(QStringLiteral("locked"), true);
    RegisterEntries(QJsonArray{locked});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());

    document->RequestDetails(document->Records()[0].get());
    ASSERT_TRUE(Settle());

    EXPECT_EQ(windows.edits, 0);
    EXPECT_TRUE(Requests("01").isEmpty());
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral(
                                   "ABC123  -  Record is being modified by someone else.  Please try again later")});
}

TEST_F(QueueDocTest, NotifyTwoUsersSendsOneCopyPerUser)
{
    const QJsonObject more{{QStringLiteral("4"), QStringLiteral("OWNER")},
                           {QStringLiteral("25"), QStringLiteral("Sales")},
                           {QStringLiteral("26"), QStringLiteral("Acme")}};
    RegisterEntries(QJsonArray{Entry("ABC123", "R", more)});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    windows.recipients = {{"ANNE", "For Anne", "Acme Ltd"}, {"BOB", "For Bob", "Acme Inc"}};

    document->NotifySelected(document->Records()[0].get());
    ASSERT_TRUE(Settle());

    ASSERT_EQ(windows.notifyAsked.size(), 1u);
    EXPECT_EQ(windows.notifyAsked[0], std::make_pair(std::string("Sales"), std::string("Acme")));
    const QStringList notices = Requests("09");
    ASSERT_EQ(notices.size(), 2);
    for (size_t i = 0; i < 2; ++i) {
        const NotifyEntry& entry = windows.recipients[i];
        const QStringList parts = notices[static_cast<int>(i)].split(u'|');
        EXPECT_EQ(parts[0].toStdString(), entry.user);
        EXPECT_EQ(parts[1], QStringLiteral("ABC123"));
        EXPECT_EQ(parts[2], QStringLiteral("Y"));
        CQrecord copy(FromHex(parts[3]).toStdString(), conversation.get());
        EXPECT_EQ(copy.GetField(4), entry.user);
        EXPECT_EQ(copy.GetField(25), entry.attention);
        EXPECT_EQ(copy.GetField(26), entry.from);
    }
    // The host took both: no box, and the row is the host's answer.
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
    ASSERT_EQ(document->Records().size(), 1u);
    EXPECT_EQ(document->Records()[0]->GetField(4), "BOB");
}

TEST_F(QueueDocTest, NotifyOnlyReceivedFaxes)
{
    RegisterEntries(QJsonArray{Entry("ABC123", "S")});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());

    document->NotifySelected(document->Records()[0].get());

    EXPECT_TRUE(windows.notifyAsked.empty());
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("You can only Notify Received faxes")});
}

TEST_F(QueueDocTest, FaxOfDeletedOrLockedEntryIsRefusedOthersOpen)
{
    RegisterEntries(QJsonArray{Entry("DEL001", "D"), Entry("LCK001", "*"), Entry("SNT001", "S")});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Settle());
    std::vector<std::string> opened;
    openFax = [&](CQrecord& record) { opened.push_back(record.GetField(QueueRecord::kRefField)); };

    for (const auto& record : document->Records())
        document->ViewFax(record.get());
    document->ViewFax(nullptr);

    EXPECT_EQ(prompts.Texts(), (QStringList{QStringLiteral("Cannot display deleted faxes (Status - D)."),
                                            QStringLiteral("Cannot display locked faxes (Status - *)")}));
    EXPECT_EQ(opened, std::vector<std::string>{"SNT001"});
}

TEST_F(QueueDocTest, HostErrorClosesTheDocumentThroughItsOwner)
{
    RegisterEntries(NumberedEntries(1),
                    QJsonObject{{QStringLiteral("faults"), QJsonArray{QJsonObject{{QStringLiteral("request"), 11},
                                                                                  {QStringLiteral("reply"), 80}}}}});
    ASSERT_TRUE(Open());
    int closes = 0;
    document->SetCloseHandler([&] {
        ++closes;
        document->OnCloseDocument();
    });

    IdleUntilSettled(*conversation);

    EXPECT_EQ(closes, 1);
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Error reported by AS/400, Closing Document.")});
    EXPECT_EQ(conversation->QueueDocument(), nullptr);
}

struct PollCase
{
    const char* name;
    int minutes;
    int seconds;
    std::vector<int> pollAtMs; // from the document's creation
    int expectedPolls;
};

void PrintTo(const PollCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueueDocMonitor : public QueueDocTest, public ::testing::WithParamInterface<PollCase>
{};

TEST_P(QueueDocMonitor, PollsAtTheInterval)
{
    const PollCase& c = GetParam();
    settings.MsgMonitoring = 1;
    settings.MsgMonMins = c.minutes;
    settings.MsgMonSecs = c.seconds;
    RegisterEntries(NumberedEntries(0), QJsonObject{{QStringLiteral("monitor"), QJsonArray{"Fax line 1 down"}}});
    const QDateTime start(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    const kwvd::FixedClock fixed(start);
    conversation = StartConversation();
    document = std::make_unique<CQueueDoc>(*conversation, settings, frame, &windows);
    document->AddView(&view);

    for (const int ms : c.pollAtMs) {
        kwvd::Clock::SetFixed(start.addMSecs(ms));
        EXPECT_TRUE(document->PollMonitor(0)) << c.name;
    }

    conversation->SetQueueDocument(document.get());
    ASSERT_TRUE(Settle());
    // Counted where the host took them: an answer may already have ended a
    // poll before the next one was sent.
    const QStringList polls = Requests("60");
    EXPECT_EQ(polls.size(), c.expectedPolls) << c.name;
    for (const QString& poll : polls)
        EXPECT_TRUE(poll.startsWith(QStringLiteral("|Q1MONR|"))) << c.name << ": " << poll.toStdString();
    EXPECT_EQ(windows.monitorsMade, 1) << c.name;
    EXPECT_EQ(windows.monitorOwner, &view) << c.name;
    ASSERT_FALSE(windows.monitorBodies.empty()) << c.name;
    EXPECT_TRUE(windows.monitorBodies.front().startsWith("Fax line 1 down")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Intervals, QueueDocMonitor,
                         ::testing::Values(PollCase{"ThirtySeconds", 0, 30, {0, 10000, 29999, 30000, 45000, 60000}, 3},
                                           PollCase{"MinutesAndSeconds", 1, 5, {0, 64000, 65000, 129999, 130000}, 3},
                                           PollCase{
                                               "ZeroPollsOnceASecond", 0, 0, {0, 1, 500, 999, 1000, 1500, 2000}, 3}),
                         [](const ::testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

TEST_F(QueueDocTest, MonitoringOffNeverPolls)
{
    settings.MsgMonitoring = 0;
    conversation = StartConversation();
    CQueueDoc document(*conversation, settings, frame, &windows);

    EXPECT_FALSE(document.PollMonitor(0));
    EXPECT_TRUE(document.AwaitingKeys().empty());
}

} // namespace
