// The client's help as its user meets it under a real window manager: F1
// in a dialog opens help, and a click into help's Find field, the text and
// Enter search the help while the dialog waits untouched; closing the main
// window with help open ends the program and its help.

#include "faxclient/ui/AdvancedDirDlg.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/SendQueueEntryDlg.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/HelpPagesShown.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ClientHelpFromDialogs : public InDesktopLaneFixture<ClientProgramWithHost>
{};

TEST_F(ClientHelpFromDialogs, HelpFromADialogTakesTheUsersSearchAndTheDialogNone)
{
    struct Case
    {
        const char* name;
        UINT command;
        int field; // where the user presses F1
        const char* title;
    };
    const Case cases[] = {
        {"the queue entry (Info on a queued entry)", ID_QUEUE_INFO, CSendQueueEntryDlg::IDC_FROM,
         "Send Queue Entry  - F00101"},
        {"Advanced Directory Control", ID_DIRECTORY, CAdvancedDirDlg::IDC_LEFT_COMPANY, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CClientApp app;
        CQFrmWnd* window = StartWithSettledQueue(app);
        ASSERT_NE(window, nullptr);
        CQueueListCtrl& list = window->View()->List();
        list.setCurrentIndex(list.model()->index(0, 0));
        ASSERT_EQ(list.GetSelectedRecord()->GetField(7), "F00101");

        HelpPagesShown help;
        HelpSearch search;
        QString before;
        QString after;
        bool openAfter = false;
        {
            RealDialogs dialogs;
            dialogs.Answer(DialogAnswer::Do(
                               [&](QWidget* dialog) {
                                   auto* field = RequireDialogControl<QLineEdit>(dialog, c.field);
                                   ClickAsUser(field);
                                   before = field->text();
                                   const LandedKeys f1 = PressKey(QStringLiteral("F1"));
                                   EXPECT_EQ(f1.Last(), field) << Describe(f1.Last());
                                   search = SearchInHelpAsUser(QStringLiteral("fax"));
                                   after = field->text();
                                   openAfter = dialog->isVisible();
                               },
                               QStringLiteral("F1, then a search in help"))
                               .ThenButton(QStringLiteral("Cancel")));
            app.MainFrame()->ExecuteCommand(c.command);
            ASSERT_TRUE(IdleUntilSettled(app));
            dialogs.Settle();
            ASSERT_EQ(dialogs.Count(), 1) << dialogs.Titles().join(u'|').toStdString();
            EXPECT_TRUE(dialogs.Titles().front().startsWith(QString::fromLatin1(c.title)));
        }
        ExpectHelpSearched(search, QStringLiteral("fax"));
        EXPECT_EQ(after.toStdString(), before.toStdString()) << "a key meant for help reached the dialog";
        EXPECT_TRUE(openAfter) << "Enter in help pressed the dialog's OK";
        // Cancel tells the host with flag N; a change is flag Y.
        const QStringList changes = LogLines(QStringLiteral("request code=01")).filter(QStringLiteral("flag=Y"));
        EXPECT_TRUE(changes.isEmpty()) << "the entry was changed on the host: " << changes.join(u'\n').toStdString();

        app.MainFrame()->close();
        app.ExitInstance();
    }
}

TEST_F(ClientHelpFromDialogs, ClosingTheMainWindowWithHelpOpenEndsTheProgram)
{
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(IdleUntilSettled(app));
    HelpPagesShown help;
    app.MainFrame()->ExecuteCommand(ID_HELP_INDEX);
    ASSERT_NE(kwvd::ShownHelpWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(kwvd::ShownHelpWindow()));

    EXPECT_TRUE(EventLoopEndsWithin([&app] { app.MainFrame()->close(); }, 10000))
        << "the client went on running after its main window closed";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{});
    app.ExitInstance();
}

} // namespace
