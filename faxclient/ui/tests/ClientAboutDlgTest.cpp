// The about box: the version in its text, the logo and the chase as pure
// functions of the tick and the pointer, and the timers that drive them,
// none left running once the box is closed.

#include "faxclient/ui/ClientAboutDlg.h"
#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct VersionCase
{
    const char* name;
    std::optional<ClientProductVersion> version;
    const char* line;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class AboutVersion : public ::testing::TestWithParam<VersionCase>
{};

TEST_P(AboutVersion, TheVersionTakesThePlaceOfPercentS)
{
    const VersionCase& c = GetParam();
    const CClientAboutDlg dialog(nullptr, c.version);
    EXPECT_EQ(dialog.VersionLine(), QString::fromLatin1(c.line)) << c.name;
}

const VersionCase kVersionCases[] = {
    {"Version2503", ClientProductVersion{2, 5, 0, 3}, "Client Application Version 2.5.0.3 for Linux"},
    {"LargestParts", ClientProductVersion{65535, 0, 65535, 1}, "Client Application Version 65535.0.65535.1 for Linux"},
    {"ThisBuild", kClientProductVersion, "Client Application Version 1.5.0.0 for Linux"},
    {"NoVersionKeepsTheTemplate", std::nullopt, "Client Application Version %s for Linux"},
};

INSTANTIATE_TEST_SUITE_P(Versions, AboutVersion, ::testing::ValuesIn(kVersionCases), NamedByRow);

TEST(AboutLogo, TurnsThroughTwelveIconsAndStartsTheChaseAtTick73)
{
    AboutLogoState state;
    std::vector<int> chaseTicks;
    for (int tick = 1; tick <= 100; ++tick) {
        const AboutLogoTick next = NextLogoTick(state);
        EXPECT_EQ(next.iconId, kFirstLogoIcon + (tick - 1) % kLogoFrames) << "tick " << tick;
        if (next.startChase)
            chaseTicks.push_back(tick);
        state = next.next;
    }
    EXPECT_EQ(chaseTicks, std::vector<int>{73});
    EXPECT_EQ(state.cycles, 8);
}

struct ChaseCase
{
    const char* name;
    QPoint pointer;
    QPoint moved;
};

void PrintTo(const ChaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class AboutChaseStep : public ::testing::TestWithParam<ChaseCase>
{};

TEST_P(AboutChaseStep, OnePixelTowardsThePointerOnEachAxis)
{
    const ChaseCase& c = GetParam();
    const QRect dialog(300, 200, 320, 160);
    const QPoint centre(160, 130);
    EXPECT_EQ(ChaseStep(dialog, c.pointer, centre), dialog.translated(c.moved)) << c.name;
}

const ChaseCase kChaseCases[] = {
    {"RightAndBelow", {400, 150}, {1, 1}},        {"LeftAndAbove", {-20, 3}, {-1, -1}},
    {"RightOnTheCentreLine", {170, 130}, {1, 0}}, {"AboveOnTheCentreColumn", {160, 0}, {0, -1}},
    {"OnTheCentre", {160, 130}, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Pointers, AboutChaseStep, ::testing::ValuesIn(kChaseCases), NamedByRow);

TEST(AboutLines, ScrollOneCharacterEachWay)
{
    EXPECT_EQ(RotateLeft(QStringLiteral("Client")), QStringLiteral("lientC"));
    EXPECT_EQ(RotateRight(QStringLiteral("Client")), QStringLiteral("tClien"));
    EXPECT_EQ(RotateLeft(QString()), QString());
    EXPECT_EQ(RotateRight(QStringLiteral("x")), QStringLiteral("x"));
}

class AboutTimers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.move(300, 200);
        ASSERT_NO_FATAL_FAILURE(ShowActive(&dialog));
    }

    bool NoTimerRunning() const
    {
        return !dialog.RunningTimer(CClientAboutDlg::kStartTimer) && !dialog.RunningTimer(CClientAboutDlg::kLogoTimer)
               && !dialog.RunningTimer(CClientAboutDlg::kChaseTimer);
    }

    void LogoTicks(int count)
    {
        for (int i = 0; i < count; ++i)
            dialog.OnTimer(CClientAboutDlg::kLogoTimer);
    }

    // Six seconds, then the ticks that start the chase.
    void StartChase()
    {
        dialog.OnTimer(CClientAboutDlg::kStartTimer);
        LogoTicks(73);
        ASSERT_TRUE(dialog.IsChasing());
    }

    CClientAboutDlg dialog{nullptr, ClientProductVersion{2, 5, 0, 3}};
};

TEST_F(AboutTimers, TheLogoTurnsAfterSixSecondsAndTheChaseAfter73Ticks)
{
    EXPECT_EQ(dialog.RunningTimer(CClientAboutDlg::kStartTimer), 6000);
    EXPECT_FALSE(dialog.RunningTimer(CClientAboutDlg::kLogoTimer));

    dialog.OnTimer(CClientAboutDlg::kStartTimer);
    EXPECT_FALSE(dialog.RunningTimer(CClientAboutDlg::kStartTimer));
    EXPECT_EQ(dialog.RunningTimer(CClientAboutDlg::kLogoTimer), 100);

    LogoTicks(72);
    EXPECT_FALSE(dialog.IsChasing());
    EXPECT_FALSE(dialog.RunningTimer(CClientAboutDlg::kChaseTimer));
    LogoTicks(1);
    EXPECT_TRUE(dialog.IsChasing());
    EXPECT_EQ(dialog.RunningTimer(CClientAboutDlg::kChaseTimer), 10);
    EXPECT_EQ(dialog.RunningTimer(CClientAboutDlg::kLogoTimer), 100);
}

TEST_F(AboutTimers, AnEarlyCloseLeavesNoTimer)
{
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(NoTimerRunning());
}

TEST_F(AboutTimers, ClosingWhileTheLogoTurnsOrTheChaseRunsLeavesNoTimer)
{
    dialog.OnTimer(CClientAboutDlg::kStartTimer);
    LogoTicks(5);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(NoTimerRunning());

    CClientAboutDlg chasing(nullptr, kClientProductVersion);
    ASSERT_NO_FATAL_FAILURE(ShowActive(&chasing));
    chasing.OnTimer(CClientAboutDlg::kStartTimer);
    for (int i = 0; i < 73; ++i)
        chasing.OnTimer(CClientAboutDlg::kLogoTimer);
    ASSERT_TRUE(chasing.IsChasing());
    // The mouse is the chase's; the keyboard still closes the box.
    QTest::keyClick(&chasing, Qt::Key_Escape);
    EXPECT_FALSE(chasing.isVisible());
    EXPECT_FALSE(chasing.RunningTimer(CClientAboutDlg::kChaseTimer));
    EXPECT_FALSE(chasing.RunningTimer(CClientAboutDlg::kLogoTimer));
    EXPECT_NE(QWidget::mouseGrabber(), &chasing);
}

TEST_F(AboutTimers, TheChaseStartsWhereTheDialogStandsWithoutAJump)
{
    const QPoint before = dialog.pos();
    StartChase();
    const QString version = dialog.VersionLine();
    const QString second = dialog.SecondLine();
    // The pointer well below and right of the OK button.
    const QPoint pointer = dialog.mapToGlobal(QPoint(dialog.width() + 200, dialog.height() + 200));
    QMouseEvent move(QEvent::MouseMove, dialog.mapFromGlobal(pointer), pointer, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);

    dialog.OnTimer(CClientAboutDlg::kChaseTimer);
    EXPECT_EQ(dialog.pos(), before + QPoint(1, 1));
    EXPECT_EQ(dialog.VersionLine(), RotateLeft(version));
    EXPECT_EQ(dialog.SecondLine(), RotateRight(second));
    dialog.OnTimer(CClientAboutDlg::kChaseTimer);
    EXPECT_EQ(dialog.pos(), before + QPoint(2, 2));
}

TEST_F(AboutTimers, AClickOnOkWhileChasingCloses)
{
    StartChase();
    // A click on OK while the chase holds the mouse.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(NoTimerRunning());
}

TEST_F(AboutTimers, Screenshot)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Client"));
    dialog.OnTimer(CClientAboutDlg::kStartTimer);
    LogoTicks(3);
    SaveScreenshot(&dialog, QStringLiteral("client-about-100.png"));
    // The logo's twelve pictures and the message window's icon, side by side.
    QImage sheet(13 * 40, 40, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < 12; ++i)
        painter.drawPixmap(i * 40 + 4, 4, ClientIcon(kFirstLogoIcon + i));
    painter.drawPixmap(12 * 40 + 4, 4, ClientIcon(kMessageIcon));
    painter.end();
    EXPECT_TRUE(sheet.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/client-icons-111-116-127.png")));
    EXPECT_TRUE(ClientIcon(115).isNull());
    EXPECT_TRUE(ClientIcon(128).isNull());
}

} // namespace
