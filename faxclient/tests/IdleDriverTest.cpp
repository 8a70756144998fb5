// The idle handler on the Qt event loop: passes while more idle time is
// wanted, none while a modal window is open, never one inside another.

#include "faxclient/ClientIdleDriver.h"
#include "faxclient/QorClientApp.h"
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
    QTest::qWait(100);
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
    CClientIdleDriver driver(app, [&] { return modal; });
    driver.Wake();
    QTest::qWait(250);
    EXPECT_EQ(passes, 0) << "a modal window is open";
    modal = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return passes == 3 && !driver.Running(); }, 5000));
    EXPECT_EQ(deepest, 1);
}
