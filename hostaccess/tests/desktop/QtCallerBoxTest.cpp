// A Qt program of its own on a display, with no prompt service installed,
// asks the library for a host that is down: the host's reason comes in a
// box the user sees (the program answers it and prints its text).

#include "platform/clientaccess/tests/EmulatedHostFixture.h"

#include "tests/support/CallerProcess.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

namespace {

class QtCallerOnADisplay : public EmulatedHost
{};

TEST_F(QtCallerOnADisplay, AHostThatIsDownIsToldInABox)
{
    if (!InDesktopLane())
        GTEST_SKIP() << "needs the desktop lane's display";
    const QString system = QStringLiteral("KWVDSYS");
    Add(System(system), true);
    QString error;
    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(system, false, false, &error)) << error.toStdString();
    const QString display = qEnvironmentVariable("DISPLAY");
    const CallerProcessRun run = RunCallerProcess(
        QStringLiteral(MERROW_QT_CALLER_PROGRAM), {QStringLiteral("--application"), system}, "xcb",
        [&display](QProcessEnvironment& environment) { environment.insert(QStringLiteral("DISPLAY"), display); });
    ASSERT_TRUE(run.finished) << "a box waits";
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "box: KWV1003: System KWVDSYS cannot be reached.\nCallRemoteProgram=0\n"
                          "box: KWV1003: System KWVDSYS cannot be reached.\nCallCRTWVD=0\nreturned\n")
        << run.errors.toStdString();
}

} // namespace
