// A caller that forks after a call, on a display: the child's call would
// wait for good on the connection and threads Qt left in the parent; it is
// refused at once instead.

#include "faxsend/tests/FaxAddressTestFixture.h"

#include "tests/support/CallerProcess.h"
#include "tests/support/DesktopLane.h"

#include <gtest/gtest.h>

namespace {

class ForkedCaller : public FaxAddressFixture
{};

TEST_F(ForkedCaller, AChildForkedAfterACallOnADisplayIsRefusedWithoutWaiting)
{
    if (!InDesktopLane())
        GTEST_SKIP() << "needs the desktop lane's display";
    PrepareAutomation();
    const QString display = qEnvironmentVariable("DISPLAY");
    const CallerProcessRun run = RunCallerProcess(
        QStringLiteral(DARVEL_ORDER_CALLER_PROGRAM), {QString::fromLatin1(kKey), QStringLiteral("fork")}, "xcb",
        [&display](QProcessEnvironment& environment) { environment.insert(QStringLiteral("DISPLAY"), display); });
    ASSERT_TRUE(run.finished) << "the caller waits";
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "first=1\nsecond=0\n") << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("this process is a copy (fork) of the one whose call started Qt"))
        << run.errors.toStdString();
}

} // namespace
