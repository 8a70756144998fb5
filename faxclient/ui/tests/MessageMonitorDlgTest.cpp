// The message monitor: the line a reply's body gives, the lines gathered,
// the icon cycle as its timer would drive it, where the window goes, and
// its two buttons.

#include "faxclient/ui/MessageMonitorDlg.h"
#include "faxclient/ui/ClientIcons.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/ui/PromptService.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using MonitorDlg = CMessageMonitorDlg;

struct BodyCase
{
    const char* name;
    QByteArray body;
    const char* message;
};

void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorBody : public ::testing::TestWithParam<BodyCase>
{};

TEST_P(MonitorBody, GivesTheTextBeforeTheFirstAt)
{
    const BodyCase& c = GetParam();
    EXPECT_EQ(MonitorDlg::MessageOf(c.body), QString::fromLatin1(c.message)) << c.name;
}

// The reply's buffer goes on after the body: nothing of it may be read.
const char kLongerBuffer[] = "HELLO WORLD@x";

const BodyCase kBodyCases[] = {
    {"BlanksBeforeTheAtGo", QByteArray("HELLO   @x"), "HELLO"},
    {"NoAtIsTheWholeText", QByteArray("Fax 000123 sent"), "Fax 000123 sent"},
    {"OnlyTheFirstAtCounts", QByteArray("A B @ C @ D"), "A B"},
    {"LeadingBlanksStay", QByteArray("  HI  @"), "  HI"},
    {"AtFirstIsAnEmptyLine", QByteArray("@x"), ""},
    {"ANulEndsTheText", QByteArray("HI\0 THERE@x", 11), "HI"},
    {"TheBodyWithoutANulEndsAtItsEnd", QByteArray::fromRawData(kLongerBuffer, 5), "HELLO"},
    {"EmptyBody", QByteArray(), ""},
    {"PcCharacters",
     QByteArray("Price \xA3"
                "5 @x"),
     "Price \xA3"
     "5"},
};

INSTANTIATE_TEST_SUITE_P(Bodies, MonitorBody, ::testing::ValuesIn(kBodyCases), NamedByRow);

struct PlaceCase
{
    const char* name;
    kwvd::Rect reference;
    QSize size;
    QPoint expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorPlacement : public ::testing::TestWithParam<PlaceCase>
{};

TEST_P(MonitorPlacement, CentredAtTheTopAndHeldOnTheScreen)
{
    const PlaceCase& c = GetParam();
    const kwvd::Rect screen(0, 0, 800, 600);
    EXPECT_EQ(MonitorDlg::MonitorPlace(c.reference, screen, c.size), c.expected) << c.name;
}

const PlaceCase kPlaceCases[] = {
    {"Centred", kwvd::Rect(100, 50, 500, 450), QSize(200, 100), QPoint(200, 50)},
    {"HeldAtTheLeft", kwvd::Rect(-300, 10, 100, 300), QSize(300, 100), QPoint(0, 10)},
    {"HeldAtTheRight", kwvd::Rect(600, 10, 900, 300), QSize(300, 100), QPoint(500, 10)},
    {"HeldAboveTheBottom", kwvd::Rect(100, 580, 500, 900), QSize(200, 100), QPoint(200, 500)},
    {"HeldBelowTheTop", kwvd::Rect(100, -40, 500, 300), QSize(200, 100), QPoint(200, 0)},
    {"WiderThanTheScreenAtItsLeft", kwvd::Rect(100, 10, 500, 300), QSize(1000, 100), QPoint(0, 10)},
};

INSTANTIATE_TEST_SUITE_P(Places, MonitorPlacement, ::testing::ValuesIn(kPlaceCases), NamedByRow);

class MessageMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.setGeometry(100, 80, 400, 300);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    QString Shown() const
    {
        return RequireDialogControl<QPlainTextEdit>(&monitor, MonitorDlg::IDC_TEXT)->toPlainText();
    }

    QWidget owner;
    int viewClient = 0;
    MonitorDlg monitor{&owner, [this] { ++viewClient; }};
};

TEST_F(MessageMonitorTest, EachReplyAddsALineAndShowsTheMonitorOnTop)
{
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_EQ(monitor.IconId(), kFirstMonitorIcon);
    monitor.AddMessage("FAX 000123 RECEIVED   @QFAX");
    EXPECT_TRUE(monitor.isVisible());
    EXPECT_TRUE(monitor.IsAnimating());
    EXPECT_EQ(monitor.TimerInterval(), 200);
    EXPECT_EQ(Shown(), QStringLiteral("FAX 000123 RECEIVED"));
    monitor.AddMessage("FAX 000124 SENT@QFAX");
    EXPECT_EQ(Shown(), QStringLiteral("FAX 000123 RECEIVED\nFAX 000124 SENT"));
    EXPECT_EQ(monitor.windowTitle(), QStringLiteral("Qorvane Message Monitor"));
    EXPECT_TRUE(monitor.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(RequireDialogControl<QPlainTextEdit>(&monitor, MonitorDlg::IDC_TEXT)->isReadOnly());
}

TEST_F(MessageMonitorTest, TheIconsCycleWithAOneTickPause)
{
    std::vector<int> icons;
    for (int tick = 0; tick < 12; ++tick) {
        monitor.OnTimer();
        icons.push_back(monitor.IconId());
    }
    const std::vector<int> expected = {138, 139, 140, 141, 142, 143, 144, 145, 146, 146, 138, 139};
    EXPECT_EQ(icons, expected);
    for (int id = kFirstMonitorIcon; id < kFirstMonitorIcon + kMonitorFrames; ++id)
        EXPECT_FALSE(ClientIcon(id).isNull()) << id;
    EXPECT_NE(ClientIcon(138).toImage(), ClientIcon(139).toImage());
    EXPECT_TRUE(ClientIcon(147).isNull());
}

TEST_F(MessageMonitorTest, ViewClientBringsTheClientUpAndForgetsTheMessages)
{
    monitor.AddMessage("ONE@x");
    RequireDialogControl<QPushButton>(&monitor, IDOK)->click();
    EXPECT_EQ(viewClient, 1);
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_FALSE(monitor.IsAnimating());
    EXPECT_TRUE(Shown().isEmpty());
    monitor.AddMessage("TWO@x");
    EXPECT_EQ(Shown(), QStringLiteral("TWO"));
}

TEST_F(MessageMonitorTest, IgnoreForgetsTheMessagesOnly)
{
    monitor.AddMessage("ONE@x");
    RequireDialogControl<QPushButton>(&monitor, IDCANCEL)->click();
    EXPECT_EQ(viewClient, 0);
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_FALSE(monitor.IsAnimating());
    EXPECT_TRUE(monitor.Text().isEmpty());
    EXPECT_EQ(RequireDialogControl<QPushButton>(&monitor, IDCANCEL)->text(), QStringLiteral("&Ignore"));
    EXPECT_EQ(RequireDialogControl<QPushButton>(&monitor, IDOK)->text(), QStringLiteral("&View Client"));
}

TEST_F(MessageMonitorTest, ShownAtTheTopOfTheOwnersWindowOrTheScreenWhenThatIsMinimised)
{
    QWidget child(&owner);
    MonitorDlg overChild(&child, {});
    overChild.AddMessage("HI@x");
    // Inside the owner: the monitor's frame starts where the owner's client
    // area does, below the owner's title bar.
    const QRect client = owner.geometry();
    const kwvd::Rect screen = kwvd::Rect::FromQRect(owner.screen()->geometry());
    EXPECT_EQ(overChild.pos(),
              MonitorDlg::MonitorPlace(kwvd::Rect::FromQRect(client), screen, overChild.frameGeometry().size()));
    EXPECT_EQ(overChild.pos().y(), client.y());
    EXPECT_GT(overChild.frameGeometry().top(), owner.frameGeometry().top());
    EXPECT_TRUE(owner.frameGeometry().contains(overChild.frameGeometry().topLeft()));

    owner.showMinimized();
    overChild.AddMessage("AGAIN@x");
    EXPECT_EQ(overChild.pos(), MonitorDlg::MonitorPlace(screen, screen, overChild.frameGeometry().size()));
    EXPECT_EQ(overChild.pos().y(), screen.top);
}

TEST_F(MessageMonitorTest, Screenshot)
{
    monitor.AddMessage("FAX 000123 RECEIVED FROM ACME LTD   @QFAX");
    monitor.AddMessage("FAX 000124 SENT TO BETA PLC@QFAX");
    for (int tick = 0; tick < 4; ++tick)
        monitor.OnTimer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
    SaveScreenshot(&monitor, QStringLiteral("client-message-monitor-137.png"));
    ExpectControlsWhole(&monitor);
    auto* text = RequireDialogControl<QPlainTextEdit>(&monitor, MonitorDlg::IDC_TEXT);
    auto* icon = RequireDialogControl<QLabel>(&monitor, MonitorDlg::IDC_ICON);
    const QImage shot = monitor.grab().toImage();

    // Both lines drawn, one below the other, each with ink across its row.
    ASSERT_EQ(text->document()->blockCount(), 2);
    const QPoint viewport = text->viewport()->mapTo(&monitor, QPoint(0, 0));
    int previousTop = -1;
    for (int line = 0; line < 2; ++line) {
        QTextCursor cursor(text->document()->findBlockByNumber(line));
        const QRect row = text->cursorRect(cursor).translated(viewport);
        const QRect drawn(viewport.x(), row.top(), text->viewport()->width(), row.height());
        EXPECT_GT(row.top(), previousTop) << line;
        EXPECT_TRUE(monitor.rect().contains(drawn)) << line;
        EXPECT_TRUE(HasInk(shot, drawn)) << "line " << line << " is not drawn";
        previousTop = row.top();
    }

    // The icon drawn is the cycle's current one: a tick later the icon's
    // place shows another picture and the text's the same.
    const QRect iconPlace = PlaceInWindow(icon, &monitor);
    const QRect textPlace = PlaceInWindow(text->viewport(), &monitor);
    EXPECT_TRUE(HasInk(shot, iconPlace));
    EXPECT_EQ(icon->pixmap().toImage(), ClientIcon(monitor.IconId()).toImage());
    monitor.OnTimer();
    const QImage next = monitor.grab().toImage();
    EXPECT_NE(next.copy(iconPlace), shot.copy(iconPlace));
    EXPECT_EQ(next.copy(textPlace), shot.copy(textPlace));

    // The nine icons of the cycle, side by side at twice their size, for a
    // person to look at; each drawn, none the same as the one before.
    QImage sheet(kMonitorFrames * 72, 72, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < kMonitorFrames; ++i) {
        const QPixmap frame = ClientIcon(kFirstMonitorIcon + i, 64);
        EXPECT_TRUE(HasInk(frame.toImage(), frame.rect())) << kFirstMonitorIcon + i;
        if (i > 0) {
            EXPECT_NE(frame.toImage(), ClientIcon(kFirstMonitorIcon + i - 1, 64).toImage()) << kFirstMonitorIcon + i;
        }
        painter.drawPixmap(i * 72 + 4, 4, frame);
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/client-icons-138-146.png")));
}

} // namespace
