// The library's help as a caller's user meets it: a program in C, run as a
// process of its own on the lane's display, calls GetFaxAddress; the user
// opens help from the fax address dialog, searches in it with real clicks
// and keys, and cancels. Help takes the search and the dialog none of it;
// once the call has returned nothing of the library is left on the screen
// while the caller goes on living without any event loop.

#include "faxsend/FaxRegistry.h"
#include "faxsend/tests/FaxAddressTestFixture.h"
#include "tests/support/CallerProcess.h"
#include "tests/support/DesktopLane.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The windows' titles: the dialog's, and the help page's.
const QString kDialogTitlePattern = QStringLiteral("^Darvel Windows Fax Interface$");
const QString kHelpTitlePattern = QStringLiteral("^Darvel Fax$");

class HelpFromCaller : public FaxAddressFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        Registry().WriteNumber(faxreg::kAutomation, faxreg::kActive, 0);
        ASSERT_TRUE(m_stand.isValid());
        m_caller.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_caller.start(QStringLiteral(DARVEL_STATE_CALLER_PROGRAM),
                       {QString::fromLatin1(kKey), m_stand.path(), QStringLiteral("--wait")});
        ASSERT_TRUE(m_caller.waitForStarted(10000));
    }
    void TearDown() override
    {
        // Its standard input closed, the caller ends.
        m_caller.closeWriteChannel();
        if (!CallerEnded(m_caller, 10000)) {
            ADD_FAILURE() << "the caller did not end after its input closed";
            m_caller.kill();
            m_caller.waitForFinished(5000);
        }
    }

    // What the caller printed so far, read within a bound until it holds
    // text (the caller's end or the bound stops the wait; the text tells).
    QByteArray OutputOnceItHolds(const QByteArray& text, int boundMs = 10000)
    {
        (void)QTest::qWaitFor(
            [&] {
                m_output += m_caller.readAllStandardOutput();
                return m_output.contains(text) || m_caller.state() == QProcess::NotRunning;
            },
            boundMs);
        return m_output;
    }

    QTemporaryDir m_stand;
    QProcess m_caller;
    QByteArray m_output;
};

TEST_F(HelpFromCaller, HelpTakesTheSearchAndGoesWithTheCall)
{
    const qint64 pid = m_caller.processId();
    const QStringList dialog = WaitForWindowsOf(pid, kDialogTitlePattern, 1, 20000);
    ASSERT_EQ(dialog.size(), 1) << "no fax address dialog; the caller said: "
                                << m_caller.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindowId() == dialog[0]; }, 5000))
        << "the window manager never activated the dialog";

    ASSERT_TRUE(SendKeys({QStringLiteral("alt+h")}));
    const QStringList help = WaitForWindowsOf(pid, kHelpTitlePattern, 1);
    ASSERT_EQ(help.size(), 1) << "no help window came up";
    // A click into help's Find field (at the right of its tool bar), the
    // text, Enter.
    ASSERT_TRUE(ClickInWindowAsUser(help[0], QPoint(-120, 18)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ActiveWindowId() == help[0]; }, 5000))
        << "the click did not make help the active window";
    ASSERT_TRUE(SendText(QStringLiteral("fax")));
    ASSERT_TRUE(SendKeys({QStringLiteral("Return")}));
    // A key that reached the dialog's OK would end the call; the dialog is
    // still open and the call has not returned.
    EXPECT_EQ(VisibleWindowsOf(pid, kDialogTitlePattern), dialog);
    m_output += m_caller.readAllStandardOutput();
    EXPECT_FALSE(m_output.contains("result=")) << "the call returned: " << m_output.toStdString();
    EXPECT_EQ(ActiveWindowId(), help[0]) << "the keys did not stay in help";

    // Back in the dialog (help stays above it), Escape cancels.
    ASSERT_TRUE(desktop_lane_detail::RunXdotool({QStringLiteral("windowactivate"), dialog[0]}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindowId() == dialog[0]; }, 5000));
    ASSERT_TRUE(SendKeys({QStringLiteral("Escape")}));
    EXPECT_EQ(OutputOnceItHolds("result="), "result=0\n") << "the call changed the caller's process or did not return";

    // The caller lives on, running nothing of Qt's: no window of the library
    // may be left on its screen.
    const QStringList left = WaitForWindowsOf(pid, QStringLiteral("."), 0, 5000);
    EXPECT_TRUE(left.isEmpty()) << "windows left after the call: " << left.join(u' ').toStdString()
                                << (VisibleWindowsOf(pid, kHelpTitlePattern).isEmpty() ? "" : " (the help window)");
    EXPECT_EQ(m_caller.state(), QProcess::Running);
}

} // namespace
