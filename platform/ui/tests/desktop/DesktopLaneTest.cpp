// The desktop lane itself: a user's keys go through the X server to the
// window the window manager gave the keyboard, and the real-dialog driver
// leaves activation to the window manager. If these fail, every other test
// of the lane says nothing.

#include "tests/support/DesktopLane.h"
#include "platform/ui/PromptService.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A top-level window with two fields, as a program's main window has.
struct TwoFieldWindow
{
    TwoFieldWindow()
    {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Two fields"));
        auto* layout = new QVBoxLayout(window.get());
        first = new QLineEdit(window.get());
        first->setObjectName(QStringLiteral("first"));
        second = new QLineEdit(window.get());
        second->setObjectName(QStringLiteral("second"));
        layout->addWidget(first);
        layout->addWidget(second);
        window->resize(300, 120);
    }
    std::unique_ptr<QWidget> window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

TEST(DesktopLane, RunsOnARealDisplay)
{
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
}

TEST(DesktopLane, TheWindowManagerActivatesAShownWindowAndKeysLandInItsFocus)
{
    TwoFieldWindow w;
    w.window->show();
    ASSERT_TRUE(WaitUntilActive(w.window.get())) << "the window manager never activated the window";
    w.second->setFocus();

    const LandedKeys typed = TypeText(QStringLiteral("abc"));
    ASSERT_TRUE(typed.delivered);
    ASSERT_EQ(typed.widgets.size(), 3u);
    EXPECT_EQ(typed.Last(), w.second) << Describe(typed.Last());
    EXPECT_EQ(w.second->text(), QStringLiteral("abc")) << "the marker key must reach no widget";
    EXPECT_TRUE(w.first->text().isEmpty());

    const LandedKeys tab = PressKey(QStringLiteral("shift+Tab"));
    ASSERT_TRUE(tab.delivered);
    EXPECT_EQ(WidgetWithKeyboard(), w.first) << Describe(WidgetWithKeyboard());
}

TEST(DesktopLane, NoWindowOfOursHoldsTheKeyboardWhenNoneIsShown)
{
    TwoFieldWindow w;
    w.window->show();
    ASSERT_TRUE(WaitUntilActive(w.window.get()));
    w.window->hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 5000));
    EXPECT_EQ(WidgetWithKeyboard(1000), nullptr);
}

TEST(DesktopLane, AfterABoxTheWindowManagerGivesTheKeysBackToTheWindowUnderIt)
{
    TwoFieldWindow w;
    w.window->show();
    ASSERT_TRUE(WaitUntilActive(w.window.get()));
    w.second->setFocus();

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")));
    Prompts().MessageBox(QStringLiteral("The value is refused."), QStringLiteral("KWVD"), MB_OK | MB_ICONWARNING);
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(dialogs.Shown().front().active) << "the window manager did not activate the box";

    ASSERT_TRUE(WaitUntilActive(w.window.get())) << "no window was activated after the box";
    const LandedKeys typed = TypeText(QStringLiteral("7"));
    ASSERT_TRUE(typed.delivered) << "the keys went to no window of ours";
    EXPECT_EQ(typed.Last(), w.second) << Describe(typed.Last());
}

} // namespace
