// The client's windows under a real window manager, each checked by where
// the user's next key lands: the main window's placement (the frame's
// decorations included) as saved at close and restored at the next start,
// minimised and restored through the window manager; New Window; the
// thumbnail, which never takes the keyboard from the fax window; and a
// close of the main window while another window of the program is open.

#include "faxclient/ClientSettings.h"
#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/MessageWnd.h"
#include "faxclient/ui/ThumbnailWnd.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "faxclient/ui/tests/FaxViewTestSupport.h"
#include "faxclient/ui/tests/StandInQueue.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

namespace {

using kwvd::RegistryValue;

// Waits, with a bound, until the window manager has put the frame (its
// decorations included) at frame with the inside of the given size.
bool WaitUntilPlaced(const QWidget& window, QPoint frameCorner, QSize inside)
{
    return QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == frameCorner && window.size() == inside; },
                           5000);
}

std::string Placement(const QWidget& window)
{
    const QRect f = window.frameGeometry();
    return "frame at " + std::to_string(f.x()) + "," + std::to_string(f.y()) + ", inside "
           + std::to_string(window.width()) + "x" + std::to_string(window.height())
           + (window.isMaximized() ? ", maximised" : "") + (window.isMinimized() ? ", minimised" : "");
}

// The user closes the active window with Alt+F4: the window manager asks it
// to close.
void CloseAsUser(QWidget* window)
{
    ASSERT_TRUE(WaitUntilActive(window)) << "the window to close is not active";
    ASSERT_TRUE(SendKeys({QStringLiteral("alt+F4")}));
}

// ---------------------------------------------------------------- placement

struct PlacementCase
{
    const char* name;
    int iconic;
    int maximised;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

const PlacementCase kPlacements[] = {
    {"normal", 0, 0},
    {"maximised", 0, 1},
    {"minimised", 1, 0},
    {"minimised_from_maximised", 1, 1},
};

class PlacementOnTheDesktop : public ::testing::TestWithParam<PlacementCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop"; }
};

// A saved placement shows the window as saved: a minimised one takes no
// keyboard until the user brings it up; the others are active at once.
// Restored, the frame lies where its rectangle says, on the screen.
TEST_P(PlacementOnTheDesktop, TheWindowComesUpAsSavedAndRestoresWhereItsRectangleSays)
{
    const PlacementCase& c = GetParam();
    ClientSettings settings;
    settings.Rect = kwvd::Rect(120, 90, 620, 470);
    settings.Iconic = c.iconic;
    settings.Maximised = c.maximised;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Placed"));
    ApplyWindowPlacement(window, BuildWindowPlacement(settings));

    if (c.iconic != 0) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible() && window.isMinimized(); }, 5000));
        EXPECT_EQ(WindowWithKeyboard(1000), nullptr) << "a window shown minimised took the keyboard";
        ActivateAsUser(&window);
    }
    ASSERT_TRUE(WaitUntilActive(&window)) << Placement(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized() == (c.maximised != 0); }, 5000)) << Placement(window);
    EXPECT_EQ(WindowWithKeyboard(), &window);

    if (c.maximised != 0) {
        window.showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isMaximized(); }, 5000));
    }
    EXPECT_TRUE(WaitUntilPlaced(window, QPoint(120, 90), QSize(500, 380))) << Placement(window);
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry())) << Placement(window);
    EXPECT_EQ(WindowWithKeyboard(), &window);
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacementOnTheDesktop, ::testing::ValuesIn(kPlacements), NamedByRow);

// A rectangle without area places the window at the default; the first
// window's title bar lies on the screen, at the default's corner.
TEST(PlacementOnTheDesktopDefault, ARectangleWithoutAreaAndAFreshProfileGiveTheDefaultWhollyOnTheScreen)
{
    ASSERT_TRUE(InDesktopLane());
    const QRect fallback = ClientSettings().Rect.ToQRect();
    WindowPlacement empty;
    empty.normalPosition = kwvd::Rect(50, 50, 50, 10);
    for (const WindowPlacement& placement : {empty, BuildWindowPlacement(ClientSettings())}) {
        QWidget window;
        ApplyWindowPlacement(window, placement);
        ASSERT_TRUE(WaitUntilActive(&window));
        EXPECT_TRUE(WaitUntilPlaced(window, fallback.topLeft(), fallback.size())) << Placement(window);
        EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry())) << Placement(window);
        EXPECT_EQ(WindowWithKeyboard(), &window);
    }
}

class ClientOnTheDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        StandInDocument::Reset();
    }

    ScopedRegistryFolder m_registry;
    ScopedEmuhostStore m_host;
    ScopedPromptAnswers m_prompts;
    LaneClientPlace m_place;
};

class PlacementRoundTrip : public ClientOnTheDesktop, public ::testing::WithParamInterface<PlacementCase>
{};

// The user places the frame, maybe maximises or minimises it, and closes
// the client; the next start shows it as it was left, and restored, the
// frame lies where the user put it, with the keyboard.
TEST_P(PlacementRoundTrip, TheNextStartShowsTheFrameWhereTheUserLeftIt)
{
    const PlacementCase& c = GetParam();
    const QPoint corner(150, 110);
    const QSize inside(560, 420);
    {
        CClientApp app;
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* frame = app.MainFrame();
        ASSERT_TRUE(WaitUntilActive(frame));
        frame->resize(inside);
        frame->move(corner);
        ASSERT_TRUE(WaitUntilPlaced(*frame, corner, inside)) << Placement(*frame);
        if (c.maximised != 0) {
            frame->showMaximized();
            ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->isMaximized(); }, 5000));
        }
        if (c.iconic != 0) {
            MinimiseAsUser(frame);
            ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->isMinimized(); }, 5000));
            // As the end of the session closes it: no user can press a key in it.
            frame->close();
        } else {
            CloseAsUser(frame);
        }
        ASSERT_TRUE(QTest::qWaitFor([frame] { return !frame->isVisible(); }, 5000));
        app.ExitInstance();
    }
    EXPECT_EQ(StoredProfileValue("WindowSize", "Iconic"), RegistryValue::Number(c.iconic));
    EXPECT_EQ(StoredProfileValue("WindowSize", "Maximised"), RegistryValue::Number(c.maximised));

    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    if (c.iconic != 0) {
        ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->isVisible() && frame->isMinimized(); }, 5000));
        EXPECT_EQ(WindowWithKeyboard(1000), nullptr) << "the minimised start took the keyboard";
        ActivateAsUser(frame);
    }
    ASSERT_TRUE(WaitUntilActive(frame)) << Placement(*frame);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized() == (c.maximised != 0); }, 5000)) << Placement(*frame);
    EXPECT_EQ(WindowWithKeyboard(), frame);
    if (c.maximised != 0) {
        frame->showNormal();
        ASSERT_TRUE(QTest::qWaitFor([frame] { return !frame->isMaximized(); }, 5000));
    }
    EXPECT_TRUE(WaitUntilPlaced(*frame, corner, inside)) << Placement(*frame);
    EXPECT_TRUE(frame->screen()->availableGeometry().contains(frame->frameGeometry())) << Placement(*frame);
    EXPECT_EQ(WindowWithKeyboard(), frame);
    frame->close();
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacementRoundTrip, ::testing::ValuesIn(kPlacements), NamedByRow);

// What the message monitor's View Client does: a frame the window manager
// minimised comes back as it was (maximised stays maximised) with the
// keyboard.
TEST_F(ClientOnTheDesktop, ShowMainWindowBringsTheMinimisedFrameBackWithTheKeyboard)
{
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(WaitUntilActive(frame));
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        if (maximised) {
            frame->showMaximized();
            ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->isMaximized(); }, 5000));
        }
        MinimiseAsUser(frame);
        ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->isMinimized(); }, 5000));
        EXPECT_EQ(WindowWithKeyboard(1000), nullptr);
        frame->ShowMainWindow();
        EXPECT_TRUE(WaitUntilActive(frame)) << "the frame came back inactive: " << Placement(*frame);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isMinimized() && frame->isMaximized() == maximised; }, 5000))
            << Placement(*frame);
        EXPECT_EQ(WindowWithKeyboard(), frame);
    }
    frame->close();
    app.ExitInstance();
}

// ---------------------------------------------------------------- New Window

// A view of the queue's kind that takes typed text, so a key shows where
// it landed.
class QueueEditView : public QLineEdit, public CClientViewKind
{
public:
    ToolbarLayout ViewLayout() const override { return ToolbarLayout::Queue; }
};

QLineEdit* EditOf(QMdiSubWindow* window)
{
    return window != nullptr ? qobject_cast<QLineEdit*>(window->widget()) : nullptr;
}

// Window, New Window chosen from the keyboard: the new window is active and
// takes the next key; the Window menu lists both, and its first entry
// brings the first window back with the keyboard.
TEST_F(ClientOnTheDesktop, NewWindowIsActiveAndTakesTheNextKeyAndTheWindowMenuListsBoth)
{
    CClientApp app;
    UseStandInQueue(app, [] { return new QueueEditView; });
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(WaitUntilActive(frame));
    app.OpenQueue();
    ASSERT_EQ(app.QueueTemplate().Documents().size(), 1u);
    CDocument* queue = app.QueueTemplate().Documents().front();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->MenuResource() == IDR_QUEUETYPE; }, 5000));

    ASSERT_TRUE(PressKeys({QStringLiteral("alt+w"), QStringLiteral("n")}).delivered);
    const std::vector<QMdiSubWindow*> windows = app.QueueTemplate().WindowsOf(queue);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), windows[1]);
    const LandedKeys typed = TypeText(QStringLiteral("7"));
    ASSERT_TRUE(typed.delivered) << "the keys went to no window of ours";
    EXPECT_EQ(typed.Last(), EditOf(windows[1])) << Describe(typed.Last());
    EXPECT_EQ(EditOf(windows[1])->text(), QStringLiteral("7"));
    EXPECT_TRUE(EditOf(windows[0])->text().isEmpty());

    // The Window menu open: both windows listed, the new one checked.
    const LandedKeys menu = PressKey(QStringLiteral("alt+w"));
    ASSERT_TRUE(menu.delivered);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "no menu opened";
    const QList<QAction*> listed = frame->WindowListActions();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0]->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(listed[1]->text().startsWith(QStringLiteral("&2 ")));
    EXPECT_FALSE(listed[0]->isChecked());
    EXPECT_TRUE(listed[1]->isChecked());
    // Its first entry: the first window, with the keyboard.
    ASSERT_TRUE(PressKey(QStringLiteral("1")).delivered);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), windows[0]);
    const LandedKeys again = TypeText(QStringLiteral("4"));
    EXPECT_EQ(again.Last(), EditOf(windows[0])) << Describe(again.Last());
    EXPECT_EQ(EditOf(windows[0])->text(), QStringLiteral("4"));

    // One window closed: the document stays with the other; the last closes it.
    windows[1]->close();
    EXPECT_EQ(StandInDocument::closed, 0);
    windows[0]->close();
    EXPECT_EQ(StandInDocument::closed, 1);
    frame->close();
    app.ExitInstance();
}

// ---------------------------------------------------------------- thumbnail

class ThumbnailOnTheDesktop : public InDesktopLaneFixture<FaxViewFixture>
{
protected:
    // A fax of a page taller than its window, shown with its thumbnail and
    // the keyboard in the fax view.
    void OpenTallFax()
    {
        Open();
        Stream(Page(60)); // 1728 x 2160
        ASSERT_TRUE(QTest::qWaitFor([this] { return thumbnail->isVisible(); }, 5000)) << "no thumbnail";
        ASSERT_TRUE(WaitUntilActive(frame.get())) << "the frame is not active";
        ASSERT_EQ(WidgetWithKeyboard(), view) << Describe(WidgetWithKeyboard());
    }

    // Page Down, which the fax view takes: it lands there and scrolls.
    void ExpectPageDownScrollsTheFax(const char* when)
    {
        SCOPED_TRACE(when);
        const int before = view->ScrollPosition().y();
        const LandedKeys pressed = PressKey(QStringLiteral("Next"));
        ASSERT_TRUE(pressed.delivered) << "the key went to no window of ours";
        EXPECT_EQ(pressed.Last(), view) << Describe(pressed.Last());
        EXPECT_GT(view->ScrollPosition().y(), before);
    }

    // A drag of the left button as the user makes it, through the X server.
    static void DragAsUser(QWidget* widget, QPoint from, QPoint to)
    {
        const QPoint start = widget->mapToGlobal(from);
        const QPoint end = widget->mapToGlobal(to);
        ASSERT_TRUE(desktop_lane_detail::RunXdotool(
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(start.x()),
             QString::number(start.y()), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
             QStringLiteral("--sync"), QString::number(end.x()), QString::number(end.y()), QStringLiteral("mouseup"),
             QStringLiteral("1")}));
    }
};

// The thumbnail opens beside the page without the keyboard; a drag on it
// scrolls the fax and leaves the keyboard in the fax view; a modal dialog
// hides it, and once the dialog is gone it is back and the next key again
// reaches the fax view.
TEST_F(ThumbnailOnTheDesktop, NeverTakesTheKeyboardFromTheFaxWindow)
{
    ASSERT_NO_FATAL_FAILURE(OpenTallFax());
    const QRect page(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QRect beside = thumbnail->frameGeometry();
    EXPECT_GE(beside.left(), page.left() + page.width() - beside.width())
        << "thumbnail at " << beside.x() << "," << beside.y() << ", page at " << page.x() << "," << page.y();
    EXPECT_FALSE(page.adjusted(0, 0, -page.width() / 2, 0).intersects(beside));
    ASSERT_NO_FATAL_FAILURE(ExpectPageDownScrollsTheFax("shown"));

    const QPoint scrolled = view->ScrollPosition();
    const QRect outline = thumbnail->ViewRect();
    ASSERT_NO_FATAL_FAILURE(DragAsUser(thumbnail, outline.center(), outline.center() + QPoint(10, 20)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !thumbnail->IsDragging() && view->ScrollPosition() != scrolled; }, 5000))
        << "the drag did not scroll the fax";
    EXPECT_EQ(WindowWithKeyboard(), frame.get()) << Describe(WindowWithKeyboard());
    ASSERT_NO_FATAL_FAILURE(ExpectPageDownScrollsTheFax("after a drag on the thumbnail"));

    bool hiddenUnderTheDialog = false;
    dialogs.Forget();
    dialogs.Answer(DialogAnswer::Do([&](QWidget*) { hiddenUnderTheDialog = !thumbnail->isVisible(); },
                                    QStringLiteral("look at the thumbnail"))
                       .ThenButton(QStringLiteral("Cancel")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_SCALE));
    dialogs.Settle();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_TRUE(dialogs.Shown().front().active) << "the window manager did not activate the Zoom dialog";
    EXPECT_TRUE(hiddenUnderTheDialog);
    EXPECT_TRUE(QTest::qWaitFor([this] { return thumbnail->isVisible(); }, 5000));
    ASSERT_TRUE(WaitUntilActive(frame.get()));
    ASSERT_NO_FATAL_FAILURE(ExpectPageDownScrollsTheFax("after the dialog"));
}

// Records the frame's resizes as the windows inside hear them.
class SizesHeard : public QObject
{
public:
    std::vector<int> sizeTypes;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == CFrameSizedEvent::kType)
            sizeTypes.push_back(static_cast<CFrameSizedEvent*>(event)->SizeType());
        return false;
    }
};

// Minimised through the window manager the frame takes the thumbnail and
// the message window with it and hears no resize, and no window of the
// program holds the keyboard; other sizes reach the windows inside, and a
// restore brings the message window back.
TEST_F(ThumbnailOnTheDesktop, AMinimiseHidesItAndTheMessageWindowAndOtherSizesReachTheWindowsInside)
{
    ASSERT_NO_FATAL_FAILURE(OpenTallFax());
    SizesHeard heard;
    view->installEventFilter(&heard);
    frame->ShowMessage(QStringLiteral("Requesting Image"), 111);
    ASSERT_TRUE(frame->MessageWindow()->isVisible());

    frame->resize(900, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.sizeTypes.empty(); }, 5000));
    EXPECT_EQ(heard.sizeTypes.empty() ? -1 : heard.sizeTypes.back(), CFrameSizedEvent::SIZE_RESTORED);
    heard.sizeTypes.clear();
    frame->showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.sizeTypes.empty() && frame->isMaximized(); }, 5000));
    EXPECT_EQ(heard.sizeTypes.empty() ? -1 : heard.sizeTypes.back(), CFrameSizedEvent::SIZE_MAXIMIZED);
    EXPECT_EQ(WidgetWithKeyboard(), view) << Describe(WidgetWithKeyboard());

    heard.sizeTypes.clear();
    MinimiseAsUser(frame.get());
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->isMinimized(); }, 5000));
    EXPECT_TRUE(heard.sizeTypes.empty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !thumbnail->isVisible(); }, 5000));
    EXPECT_FALSE(frame->MessageWindow()->isVisible());
    EXPECT_EQ(WindowWithKeyboard(1000), nullptr);

    ActivateAsUser(frame.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isMinimized() && !heard.sizeTypes.empty(); }, 5000));
    EXPECT_EQ(heard.sizeTypes.empty() ? -1 : heard.sizeTypes.back(), CFrameSizedEvent::SIZE_MAXIMIZED);
    EXPECT_TRUE(frame->MessageWindow()->isVisible());
    view->removeEventFilter(&heard);
}

// Where the thumbnail should be after the fax window went somewhere: at the
// page's top, over the page's right part or right of the window.
::testing::AssertionResult BesideThePage(const CThumbnailWnd& thumbnail, const CFaxView& view)
{
    const QRect page(view.mapToGlobal(QPoint(0, 0)), view.size());
    const QRect at = thumbnail.frameGeometry();
    const bool beside = at.left() >= page.left() + page.width() - at.width() && std::abs(at.top() - page.top()) <= 40;
    if (thumbnail.isVisible() && beside)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "thumbnail " << (thumbnail.isVisible() ? "" : "hidden ") << "at " << at.x()
                                         << "," << at.y() << ", page at " << page.x() << "," << page.y() << " "
                                         << page.width() << "x" << page.height();
}

// The fax window moved, tiled, cascaded, or the frame moved: the thumbnail
// goes with the page. The fax window minimised inside the frame takes it
// away; restored, it is back beside the page and the keys go to the fax.
TEST_F(ThumbnailOnTheDesktop, FollowsItsFaxWindowWherever)
{
    ASSERT_NO_FATAL_FAILURE(OpenTallFax());
    auto* other = frame->MdiArea()->addSubWindow(new QLineEdit);
    other->show();
    frame->MdiArea()->setActiveSubWindow(window);
    ASSERT_TRUE(QTest::qWaitFor([this] { return thumbnail->isVisible(); }, 5000));

    const std::pair<const char*, std::function<void()>> moves[] = {
        {"fax window moved", [this] { window->move(window->pos() + QPoint(60, 40)); }},
        {"tiled", [this] { frame->ExecuteCommand(ID_WINDOW_TILE_HORZ); }},
        {"cascaded", [this] { frame->ExecuteCommand(ID_WINDOW_CASCADE); }},
        {"frame moved", [this] { frame->move(frame->pos() + QPoint(50, 30)); }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        const QPoint before = thumbnail->pos();
        move();
        frame->MdiArea()->setActiveSubWindow(window);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return thumbnail->pos() != before && BesideThePage(*thumbnail, *view); }, 5000))
            << BesideThePage(*thumbnail, *view).message();
    }

    window->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !thumbnail->isVisible(); }, 5000)) << "the thumbnail stayed";
    window->showNormal();
    frame->MdiArea()->setActiveSubWindow(window);
    EXPECT_TRUE(QTest::qWaitFor([this] { return bool(BesideThePage(*thumbnail, *view)); }, 5000))
        << BesideThePage(*thumbnail, *view).message();
    ASSERT_TRUE(WaitUntilActive(frame.get()));
    ASSERT_NO_FATAL_FAILURE(ExpectPageDownScrollsTheFax("the fax window restored"));
    delete other;
}

// Which of the frame's small windows are up when the user minimises it.
struct RestoreRow
{
    const char* name;
    bool thumbnail;
    bool messageWindow;
};

void PrintTo(const RestoreRow& row, std::ostream* os)
{
    *os << row.name;
}

const RestoreRow kRestores[] = {
    {"thumbnail_and_message_window", true, true},
    {"thumbnail_alone", true, false},
    {"message_window_alone", false, true},
};

class RestoreOnTheDesktop : public ThumbnailOnTheDesktop, public ::testing::WithParamInterface<RestoreRow>
{};

// Restored from the window manager's minimise, the frame is active and the
// next key reaches the fax view, with its small windows back beside it:
// none makes the window manager minimise the frame again.
TEST_P(RestoreOnTheDesktop, GivesTheKeyboardBackToTheFaxView)
{
    const RestoreRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenTallFax());
    QWidget* messages = frame->MessageWindow();
    ASSERT_TRUE(messages->isVisible()) << "no message window to come back";
    // Turned off as the user does, from the menus.
    if (!row.thumbnail) {
        ASSERT_TRUE(frame->ExecuteCommand(ID_FAX_THUMBNAIL));
    }
    if (!row.messageWindow) {
        ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_MESSAGE_WINDOW));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->isVisible() == row.thumbnail; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages->isVisible() == row.messageWindow; }, 5000));

    MinimiseAsUser(frame.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->isMinimized() && !thumbnail->isVisible() && !messages->isVisible(); }, 5000));
    ActivateAsUser(frame.get());
    ASSERT_TRUE(WaitUntilActive(frame.get()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return thumbnail->isVisible() == row.thumbnail && messages->isVisible() == row.messageWindow; }, 5000));
    ASSERT_NO_FATAL_FAILURE(ExpectPageDownScrollsTheFax("restored"));
    EXPECT_EQ(WindowWithKeyboard(), frame.get()) << Describe(WindowWithKeyboard());
    EXPECT_FALSE(frame->isMinimized());
}

INSTANTIATE_TEST_SUITE_P(Rows, RestoreOnTheDesktop, ::testing::ValuesIn(kRestores), NamedByRow);

// Another window active: no fax view, so the frame's update pass hides the
// thumbnail and Show Thumbnail is off, and the keys go to that window; the
// fax window picked again brings the thumbnail back, the keys to the fax.
TEST_F(ThumbnailOnTheDesktop, WithoutAFaxViewActiveItIsHiddenAndTheKeysGoToTheActiveWindow)
{
    ASSERT_NO_FATAL_FAILURE(OpenTallFax());
    auto* edit = new QLineEdit;
    QMdiSubWindow* other = frame->MdiArea()->addSubWindow(edit);
    other->show();
    frame->MdiArea()->setActiveSubWindow(other);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !thumbnail->isVisible(); }, 5000)) << "the thumbnail stayed";
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->GetAction(ID_FAX_THUMBNAIL)->isEnabled());
    const LandedKeys typed = TypeText(QStringLiteral("x"));
    ASSERT_TRUE(typed.delivered);
    EXPECT_EQ(typed.Last(), edit) << Describe(typed.Last());

    frame->MdiArea()->setActiveSubWindow(window);
    EXPECT_TRUE(QTest::qWaitFor([this] { return thumbnail->isVisible(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(ExpectPageDownScrollsTheFax("the fax window picked again"));
    delete other;
}

// ---------------------------------------------------------------- closing

// The user closes the main window while the thumbnail is shown: the
// program's event loop ends and no window of it is left.
TEST_F(ThumbnailOnTheDesktop, ClosingTheFrameWithTheThumbnailShownEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(OpenTallFax());
    const QPointer<QMdiSubWindow> faxWindow = window;
    EXPECT_TRUE(EventLoopEndsWithin([this] { CloseAsUser(frame.get()); }))
        << "the event loop still runs; shown: " << ::testing::PrintToString(ShownWindows());
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{});
    window = faxWindow.data();
}

// The message monitor the queue brought up is open when the user closes the
// main window: the program's event loop ends and no window of it is left.
class MonitorOnTheDesktop : public ClientProgramWithHost
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        // The place of the program's own names a display nobody has; the
        // keys go through the lane's.
        m_laneDisplay.Set(kLaneDisplay);
        ClientProgramWithHost::SetUp();
        PutProfileValue("Options", "MsgMonitoring", RegistryValue::Number(1));
        PutProfileValue("Options", "MsgMonMins", RegistryValue::Number(0));
        PutProfileValue("Options", "MsgMonSecs", RegistryValue::Number(1));
    }

    QByteArray QueueFixture() const override
    {
        return QByteArray(R"({"version": "3.10", "hostTime": "2026-12-12T09:30:00", "marker": "#",
            "monitor": ["Fax line 1 down"], "entries": [
            {"fields": {"Ref": "F00101", "Status": "Q", "User": "ALICE", "Queued Date": "2026-12-12",
                        "Queued Time": "08:15:02", "Destination": "0171 555 0101", "Attention": "Accounts"}}]})");
    }

    static inline const QString kLaneDisplay = qEnvironmentVariable("DISPLAY");
    ScopedEnv m_laneDisplay{"DISPLAY"};
};

TEST_F(MonitorOnTheDesktop, ClosingTheFrameWithTheMessageMonitorOpenEndsTheProgram)
{
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    QWidget* monitor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Qorvane Message Monitor"))
                    monitor = widget;
            return monitor != nullptr;
        },
        20000))
        << "no monitor came";
    // The user goes back to the main window and closes it.
    ClickAsUser(frame->MdiArea());
    EXPECT_TRUE(EventLoopEndsWithin([frame] { CloseAsUser(frame); }))
        << "the event loop still runs; shown: " << ::testing::PrintToString(ShownWindows());
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.ExitInstance();
}

} // namespace
