// The message window: drawn once per new text or icon, hidden by an empty
// text, centred on the frame and following the frame's minimise and restore.

#include "faxclient/ui/MessageWnd.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"

#include <QEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the paints of the window it watches.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

class MessageWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.setGeometry(100, 80, 640, 480);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    QString ShownText() const { return FindDialogControl<QLabel>(&window, CMessageWnd::IDC_TEXT)->text(); }

    QWidget frame;
    CMessageWnd window{&frame};
};

TEST_F(MessageWindow, StartsHiddenWithTheTemplateText)
{
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.IsShown());
    EXPECT_EQ(ShownText(), QStringLiteral("Connecting to host system."));
}

TEST_F(MessageWindow, ShowTextShowsItCentredOnTheFrame)
{
    window.ShowText(QStringLiteral("Creating DataQueues"), 111);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ShownText(), QStringLiteral("Creating DataQueues"));
    EXPECT_EQ(window.GetIconId(), 111);
    const QPoint offset = window.frameGeometry().center() - frame.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

struct RepaintCase
{
    const char* name;
    const char* secondText;
    int secondIcon;
    bool repainted;
};

void PrintTo(const RepaintCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageWindowRepaint : public MessageWindow, public ::testing::WithParamInterface<RepaintCase>
{};

TEST_P(MessageWindowRepaint, OnlyANewTextOrIconIsDrawn)
{
    const RepaintCase& c = GetParam();
    window.ShowText(QStringLiteral("Requesting Image"), 111);
    QApplication::processEvents();
    PaintCounter paints(&window);
    window.ShowText(QString::fromLatin1(c.secondText), c.secondIcon);
    QApplication::processEvents();
    if (c.repainted)
        EXPECT_GT(paints.count, 0) << c.name;
    else
        EXPECT_EQ(paints.count, 0) << c.name;
    EXPECT_TRUE(window.isVisible()) << c.name;
    EXPECT_EQ(ShownText(), QString::fromLatin1(c.secondText)) << c.name;
}

const RepaintCase kRepaintCases[] = {
    {"SameTextAndIcon", "Requesting Image", 111, false},
    {"OtherText", "Creating DataQueues", 111, true},
    {"OtherIcon", "Requesting Image", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Texts, MessageWindowRepaint, ::testing::ValuesIn(kRepaintCases), NamedByRow);

TEST_F(MessageWindow, HideTextHidesAndForgetsTheText)
{
    window.HideText(); // nothing shown: nothing happens
    EXPECT_FALSE(window.isVisible());

    window.ShowText(QStringLiteral("Creating DataQueues"), 111);
    window.HideText();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.IsShown());
    EXPECT_TRUE(window.GetText().isEmpty());
    EXPECT_EQ(window.GetIconId(), 0);

    // The same text again is new after a hide: it is shown.
    window.ShowText(QStringLiteral("Creating DataQueues"), 111);
    EXPECT_TRUE(window.isVisible());
}

struct FollowCase
{
    const char* name;
    bool textShown;       // before the minimise
    bool hiddenWhileAway; // HideText while the frame was minimised
    bool shownWhileAway;  // ShowText while the frame was minimised
    bool visibleAfterRestore;
};

void PrintTo(const FollowCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageWindowFollows : public MessageWindow, public ::testing::WithParamInterface<FollowCase>
{};

TEST_P(MessageWindowFollows, TheFramesMinimiseAndRestore)
{
    const FollowCase& c = GetParam();
    if (c.textShown)
        window.ShowText(QStringLiteral("Creating DataQueues"), 111);

    frame.showMinimized();
    window.FollowFrame(false);
    EXPECT_FALSE(window.isVisible()) << c.name;
    if (c.hiddenWhileAway)
        window.HideText();
    if (c.shownWhileAway)
        window.ShowText(QStringLiteral("Requesting Image"), 111);
    EXPECT_FALSE(window.isVisible()) << c.name;

    frame.showNormal();
    window.FollowFrame(true);
    EXPECT_EQ(window.isVisible(), c.visibleAfterRestore) << c.name;
}

const FollowCase kFollowCases[] = {
    {"TextShownComesBack", true, false, false, true},
    {"NothingShownStaysHidden", false, false, false, false},
    {"TextHiddenWhileMinimisedStaysHidden", true, true, false, false},
    {"TextShownWhileMinimisedAppearsOnRestore", false, false, true, true},
};

INSTANTIATE_TEST_SUITE_P(Frame, MessageWindowFollows, ::testing::ValuesIn(kFollowCases), NamedByRow);

TEST_F(MessageWindow, PictureShowsTheIconAndTheWholeText)
{
    window.ShowText(QStringLiteral("Creating DataQueues"), 111);
    const auto* icon = RequireDialogControl<QLabel>(&window, CMessageWnd::IDC_ICON);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(ShownText(), QStringLiteral("Creating DataQueues"));
    ExpectControlsWhole(&window);
    SaveScreenshot(&window, QStringLiteral("client-message-window-101.png"));
}

} // namespace
