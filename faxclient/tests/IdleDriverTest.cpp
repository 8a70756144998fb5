// The idle handler on the Qt event loop: passes while more idle time is
// wanted, none while a modal window is open, never one inside another; and
// the receive queue read while connected, idle or not.

#include "faxclient/ClientIdleDriver.h"
#include "faxclient/HostProtocol.h"
#include "faxclient/QorClientApp.h"
#include "faxclient/tests/ConversationFixture.h"
#include "tests/support/QtApplication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QCoreApplication>);

} // namespace

TEST(IdleDriver, PassesRunWhileIdleTimeIsWantedAndStartAgainOnWake)
{
    CQorClientApp app;
    std::vector<long> counts;
    int wanted = 5;
    app.SetFrameworkIdle([&](long count) {
        counts.push_back(count);
        return --wanted > 0;
    });
    CClientIdleDriver driver(app);
    driver.Wake();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !driver.Running() && counts.size() == 5; }, 5000));
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3, 4}));
    // A pass still due would run before a later timer of twice the driver's
    // quiet interval.
    bool later = false;
    QTimer::singleShot(2 * CClientIdleDriver::kQuietIntervalMs, Qt::PreciseTimer, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    EXPECT_EQ(counts.size(), 5u) << "no idle time wanted: no more passes";

    wanted = 2;
    driver.Wake();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts.size() == 7 && !driver.Running(); }, 5000));
    EXPECT_EQ(counts[5], 0) << "a wake starts from idle count 0";
}

TEST(IdleDriver, NoPassWhileAModalWindowIsOpenOrInsideAnotherPass)
{
    CQorClientApp app;
    bool modal = true;
    int depth = 0;
    int deepest = 0;
    int passes = 0;
    app.SetFrameworkIdle([&](long) {
        ++passes;
        deepest = std::max(deepest, ++depth);
        // A box shown during a pass runs the event loop.
        if (passes == 1) {
            QEventLoop nested;
            QTimer::singleShot(200, &nested, &QEventLoop::quit);
            nested.exec();
        }
        --depth;
        return passes < 3;
    });
    int looks = 0;
    CClientIdleDriver driver(app, [&] {
        ++looks;
        return modal;
    });
    driver.Wake();
    // The driver looks again and again while the window stays open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return looks >= 3; }, 5000));
    EXPECT_EQ(passes, 0) << "a modal window is open";
    modal = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return passes == 3 && !driver.Running(); }, 5000));
    EXPECT_EQ(deepest, 1);
}

namespace {

// A program that starts and answers nothing: the test writes the replies.
class IdleReads : public Conversation
{
protected:
    void SetUp() override
    {
        Conversation::SetUp();
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::AddProgram(
            QString::fromLatin1(kSystem),
            {QStringLiteral("KWVD"), QStringLiteral("FAXPGM"), QStringLiteral("/bin/true"), {}}, &error))
            << error.toStdString();
    }

    static QByteArray Handshake() { return ReplyEntry("00      NN", Ebcdic("3.1020250314102030#"), 473); }
    static QByteArray EndOfReplies(const char* key) { return ReplyEntry(QByteArray("98") + key + "NN", "", 473); }
    static bool Poll(CFaxHostConversation& conversation)
    {
        return conversation.SendHostRequest(kHostMonitorPoll, std::nullopt, QByteArray("Q1MONR"), 'N', std::nullopt);
    }
};

} // namespace

TEST_F(IdleReads, AReplyThatComesWhileNothingIsAskedIsTakenOffBeforeTheNextRequest)
{
    auto conversation = StartConversation();
    CClientIdleDriver driver(*conversation);
    ASSERT_TRUE(Poll(*conversation));
    ASSERT_EQ(Put("AAAAAAO", Handshake()), kCwbOk);
    ASSERT_EQ(Put("AAAAAAO", EndOfReplies("Q1MONR")), kCwbOk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0; }, 5000));

    // Passes go on reading with nothing wanted (the queues open); then a
    // 98 comes.
    const long reads = conversation->IdleReads();
    EXPECT_TRUE(QTest::qWaitFor([&] { return conversation->IdleReads() >= reads + 2; }, 3000))
        << "no read once nothing was asked";
    ASSERT_EQ(Put("AAAAAAO", EndOfReplies("Q1MONR")), kCwbOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return conversation->DroppedReplies() == 1; }, 3000));
    EXPECT_TRUE(Take("AAAAAAO").isEmpty());

    // The next poll is answered by its own 98, not by the stray.
    ASSERT_TRUE(Poll(*conversation));
    ASSERT_EQ(Put("AAAAAAO", EndOfReplies("Q1MONR")), kCwbOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0; }, 3000));
    EXPECT_EQ(conversation->DroppedReplies(), 1);

    // Once the conversation ended nothing is read and the passes stop.
    conversation->StopHostConversation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !driver.Running(); }, 3000));
}

TEST_F(IdleReads, AnAnswerWaitsNoLongerThanTheLongestGapHoweverFarTheBackOffWent)
{
    ConversationSettings settings = Settings();
    settings.maxIdle = 1L << 20;
    auto conversation = StartConversation(settings);
    ASSERT_TRUE(Poll(*conversation));
    // The host silent for thousands of passes: the next read is as many
    // passes away.
    long count = 0;
    while (conversation->IdleInterval() < 4096)
        conversation->OnIdle(count++);
    const long reads = conversation->IdleReads();
    ASSERT_EQ(Put("AAAAAAO", Handshake()), kCwbOk);
    ASSERT_EQ(Put("AAAAAAO", EndOfReplies("Q1MONR")), kCwbOk);
    // Far fewer passes than the back-off counts, spaced by the event loop.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            conversation->OnIdle(count++);
            return conversation->PendingRequests() == 0;
        },
        3000))
        << "the answer stayed unread";
    EXPECT_LE(conversation->IdleReads() - reads, 4) << "reads stay spaced by the back-off within the gap";
}

// The event-loop turns the driver takes to read an answer of many replies,
// with a modal window open or not. A turn runs what is due and waits for
// nothing, so a pass put off by a timer shows as turns that read nothing.
class IdleReadsUnderModal : public IdleReads
{
protected:
    // -1 when the replies were not all read within the cap.
    int TurnsToRead(CFaxHostConversation& conversation, CClientIdleDriver& driver, int replies)
    {
        if (!Poll(conversation))
            return -1;
        // Replies of another key answer nothing and are dropped one by one
        // before the poll's own end of replies.
        for (int n = 0; n < replies; ++n) {
            if (Put("AAAAAAO", EndOfReplies("QUEUE1")) != kCwbOk)
                return -1;
        }
        if (Put("AAAAAAO", EndOfReplies("Q1MONR")) != kCwbOk)
            return -1;
        const long dropped = conversation.DroppedReplies();
        const int cap = replies * 20;
        int turns = 0;
        driver.Wake();
        while (turns < cap
               && !(conversation.PendingRequests() == 0 && conversation.DroppedReplies() >= dropped + replies)) {
            QCoreApplication::processEvents();
            ++turns;
        }
        return turns < cap ? turns : -1;
    }
};

TEST_F(IdleReadsUnderModal, AnAnswerIsReadAsFastUnderADialogAsWithoutOne)
{
    constexpr int kReplies = 40;
    auto conversation = StartConversation();
    bool modal = false;
    CClientIdleDriver driver(*conversation, [&modal] { return modal; });
    // The program's handshake answers the opening request first.
    ASSERT_TRUE(Poll(*conversation));
    ASSERT_EQ(Put("AAAAAAO", Handshake()), kCwbOk);
    ASSERT_EQ(Put("AAAAAAO", EndOfReplies("Q1MONR")), kCwbOk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->PendingRequests() == 0; }, 5000));

    const int free = TurnsToRead(*conversation, driver, kReplies);
    modal = true;
    const int underDialog = TurnsToRead(*conversation, driver, kReplies);
    ASSERT_GT(free, 0) << "the replies were not all read without a dialog within " << kReplies * 20 << " turns";
    ASSERT_GT(underDialog, 0) << "the replies were not all read under a dialog within " << kReplies * 20 << " turns";
    // Every turn that reads takes a reply: no turn is spent waiting.
    EXPECT_LE(free, kReplies * 3) << "without a dialog";
    EXPECT_LE(underDialog, free * 3 / 2 + 4) << "under a dialog against " << free << " without";
}
