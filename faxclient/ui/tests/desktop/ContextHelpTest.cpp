// F1 in the client's windows under a real window manager: the key pressed
// in the queue window or in a fax window opens the help at that window's
// topic, in view.

#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "faxclient/ui/tests/FaxViewTestSupport.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/HelpPagesShown.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

class QueueWindowHelp : public InDesktopLaneFixture<ClientProgramWithHost>
{};

TEST_F(QueueWindowHelp, F1InTheQueueListOpensTheQueueWindowTopic)
{
    CClientApp app;
    CQFrmWnd* window = StartWithSettledQueue(app);
    ASSERT_NE(window, nullptr);
    CQueueListCtrl& list = window->View()->List();

    HelpPagesShown help;
    ClickAsUser(&list);
    ASSERT_EQ(WidgetWithKeyboard(), &list) << Describe(WidgetWithKeyboard());
    const LandedKeys f1 = PressKey(QStringLiteral("F1"));
    EXPECT_TRUE(f1.delivered) << "F1 went to no window of ours";
    // The list is the window's one control: its topic is the window's.
    ExpectHelpShowsTopic(QStringLiteral("topic-327780"));
    if (const kwvd::CHelpWindow* shown = kwvd::ShownHelpWindow()) {
        EXPECT_EQ(shown->Browser()->document()->findBlock(shown->TopicPosition()).text().toStdString(),
                  "The queue window");
    }

    app.MainFrame()->close();
    app.ExitInstance();
}

class FaxWindowHelp : public InDesktopLaneFixture<FaxViewFixture>
{};

TEST_F(FaxWindowHelp, F1InTheFaxViewOpensTheFaxWindowTopic)
{
    Open();
    Stream(Page(20));
    ASSERT_TRUE(WaitUntilActive(frame.get())) << "the frame is not active";
    ClickAsUser(view);
    ASSERT_EQ(WidgetWithKeyboard(), view) << Describe(WidgetWithKeyboard());

    HelpPagesShown help;
    const LandedKeys f1 = PressKey(QStringLiteral("F1"));
    EXPECT_TRUE(f1.delivered) << "F1 went to no window of ours";
    ExpectHelpShowsTopic(QStringLiteral("topic-131076"));
}

} // namespace
