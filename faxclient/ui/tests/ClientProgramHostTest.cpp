// The client as the program starts it, against the emulated host and the
// fake host fax program: the queue opens at start-up and shows the host's
// entries, one is edited through Info and the entry dialog, the program
// ends, and the next start shows the cached rows before the host answers.

#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/tests/ConversationFixture.h"
#include "faxclient/ui/ClientApp.h"
#include "faxclient/ui/ClientCommandIds.h"
#include "faxclient/ui/ClientDocTemplate.h"
#include "faxclient/ui/ClientOptionsSheet.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/SendQueueEntryDlg.h"
#include "faxclient/ui/tests/ClientHostFixture.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/ui/PromptService.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include "faxclient/ClientMessages.h"
#include "faxclient/ui/ClientIcons.h"
#include "platform/clientaccess/HostSetup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using kwvd::RegistryValue;

TEST_F(ClientProgramWithHost, TheQueueOpensAtStartAnEntryIsEditedAndTheNextStartShowsTheCachedRows)
{
    {
        CClientApp app;
        ASSERT_TRUE(app.InitInstance());
        CQFrmWnd* window = QueueWindow(app);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(IdleUntilSettled(app));
        // Queued Date latest first; no question was asked on the way.
        EXPECT_EQ(Destinations(*window), (QStringList{u"0171 555 0101"_qs, u"0161 555 0177"_qs, u"0121 555 0199"_qs}));
        EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
        SaveScreenshot(app.MainFrame(), QStringLiteral("client-program-queue.png"));

        // Info on the queued entry (a sent one is locked); the entry dialog
        // opens when the details arrive, and the user gives it a new
        // destination.
        CQueueListCtrl& list = window->View()->List();
        list.setCurrentIndex(list.model()->index(0, 0));
        ASSERT_EQ(list.GetSelectedRecord()->GetField(7), "F00101");
        {
            RealDialogs dialogs;
            dialogs.Answer(DialogAnswer::Do(
                               [](QWidget* dialog) {
                                   QLineEdit* destination =
                                       RequireDialogControl<QLineEdit>(dialog, CSendQueueEntryDlg::IDC_DESTINATION);
                                   QTest::mouseClick(destination, Qt::LeftButton);
                                   QTest::keyClick(destination, Qt::Key_A, Qt::ControlModifier);
                                   QTest::keyClicks(destination, QStringLiteral("0171 555 0000"));
                               },
                               QStringLiteral("a new destination"))
                               .ThenButton(QStringLiteral("OK")));
            app.MainFrame()->ExecuteCommand(ID_QUEUE_INFO);
            ASSERT_TRUE(IdleUntilSettled(app));
            dialogs.Settle();
            EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Send Queue Entry  - F00101")});
        }
        const QStringList updates = LogLines(QStringLiteral("request code=01"));
        ASSERT_EQ(updates.size(), 1);
        EXPECT_TRUE(updates.front().contains(QStringLiteral("key=\"F00101\" flag=Y"))) << updates.front().toStdString();
        EXPECT_EQ(Destinations(*window), (QStringList{u"0171 555 0000"_qs, u"0161 555 0177"_qs, u"0121 555 0199"_qs}));

        app.MainFrame()->close();
        app.ExitInstance();
        // The conversation ended with the frame.
        EXPECT_TRUE(WaitFor([this] { return LogLines(QStringLiteral("request code=99")).size() == 1; }));
    }

    // The host program is not started again until the first request goes
    // out; the cache fills the window first.
    CClientApp again;
    ASSERT_TRUE(again.InitInstance());
    CQFrmWnd* window = QueueWindow(again);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Destinations(*window), (QStringList{u"0171 555 0000"_qs, u"0161 555 0177"_qs, u"0121 555 0199"_qs}));
    ASSERT_TRUE(IdleUntilSettled(again));
    again.MainFrame()->close();
    again.ExitInstance();
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
}

// Options while the queue is open: monitoring switched on polls the host at
// once, the user name becomes the queue's filter, and the exit keeps them.
TEST_F(ClientProgramWithHost, OptionsReachTheOpenQueueAndTheExitKeepsThem)
{
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(QueueWindow(app), nullptr);
    ASSERT_TRUE(IdleUntilSettled(app));
    ASSERT_TRUE(LogLines(QStringLiteral("request code=60")).isEmpty());
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Do(
                           [](QWidget* dialog) {
                               auto* sheet = dynamic_cast<CClientOptionsSheet*>(dialog);
                               ASSERT_NE(sheet, nullptr);
                               QWidget* page = sheet->GetPageView(0);
                               auto* monitor = RequireDialogControl<QCheckBox>(page, 1085);
                               monitor->setFocus();
                               QTest::keyClick(monitor, Qt::Key_Space);
                               EXPECT_TRUE(monitor->isChecked());
                               EXPECT_TRUE(RequireDialogControl<QLineEdit>(page, 1087)->isEnabled());
                               for (const auto& [id, text] : {std::pair{1087, "30"}, std::pair{1050, "brian"}}) {
                                   auto* edit = RequireDialogControl<QLineEdit>(page, id);
                                   edit->setFocus();
                                   edit->selectAll();
                                   QTest::keyClicks(edit, QString::fromLatin1(text));
                               }
                           },
                           QStringLiteral("monitoring on every 30 seconds, user brian"))
                           .ThenButton(QStringLiteral("OK")));
        app.MainFrame()->ExecuteCommand(ID_VIEW_OPTIONS);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Shown().size(), 1u);
    }
    EXPECT_TRUE(WaitFor([this] { return LogLines(QStringLiteral("request code=60")).size() == 1; }));
    EXPECT_TRUE(WaitFor([this] { return LogLines(QStringLiteral("field=\"BRIAN")).size() == 1; }))
        << LogLines(QStringLiteral("request code=11")).join(u'\n').toStdString();
    ASSERT_TRUE(IdleUntilSettled(app));
    auto* queue = dynamic_cast<CQueueDoc*>(app.QueueTemplate().Documents().front());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->Filter(), "BRIAN");
    EXPECT_EQ(queue->MonitorInterval(), 30);

    app.MainFrame()->close();
    app.ExitInstance();
    EXPECT_EQ(StoredProfileValue("Options", "MsgMonitoring"), RegistryValue::Number(1));
    EXPECT_EQ(StoredProfileValue("Options", "MsgMonSecs"), RegistryValue::Number(30));
    EXPECT_EQ(StoredProfileValue("Queue", "Filter"), RegistryValue::Text(u"BRIAN"));
}

TEST_F(ClientProgramWithHost, AHostThatCannotBeReachedAtStartLeavesTheCachedRowsAndRefreshReconnects)
{
    {
        CClientApp app;
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(IdleUntilSettled(app));
        app.MainFrame()->close();
        app.ExitInstance();
        ASSERT_TRUE(WaitFor([this] { return LogLines(QStringLiteral("request code=99")).size() == 1; }));
    }
    QString error;
    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QString::fromLatin1(kSystem), false, false, &error));

    RealDialogs dialogs;
    // The start first offers to choose another system; the user keeps this one.
    // The user keeps this system knowing it cannot be reached: no second box says so.
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(QStringLiteral("Select the AS/400")));
    CClientApp app;
    ASSERT_TRUE(app.InitInstance());
    dialogs.Settle();
    EXPECT_EQ(dialogs.Texts(),
              QStringList{
                  QStringLiteral("The system KWVDSYS cannot be reached.\n\nSelect the AS/400 system to connect to?")});
    CQFrmWnd* window = QueueWindow(app);
    ASSERT_NE(window, nullptr) << "the queue window opens on QUEUE.DVQ";
    EXPECT_EQ(Destinations(*window), (QStringList{u"0171 555 0101"_qs, u"0161 555 0177"_qs, u"0121 555 0199"_qs}));
    EXPECT_EQ(window->LightShown(), kListOfflineIcon);
    app.MainFrame()->UpdateStatusPanes();
    EXPECT_TRUE(app.MainFrame()->StatusPane(0)->text().startsWith(QStringLiteral("Not connected")));
    EXPECT_TRUE(app.MainFrame()->StatusPane(2)->text().isEmpty()) << "not BUSY";
    SaveScreenshot(app.MainFrame(), QStringLiteral("client-program-not-connected.png"));

    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QString::fromLatin1(kSystem), true, false, &error));
    window->OnRefresh();
    ASSERT_TRUE(IdleUntilSettled(app));
    window->SyncLight();
    EXPECT_EQ(window->LightShown(), kListCompleteIcon);
    EXPECT_TRUE(app.MainFrame()->StatusPane(0)->text().isEmpty());
    dialogs.Settle();
    EXPECT_EQ(dialogs.Shown().size(), 1u) << "the question at start and no box after it";
    app.MainFrame()->close();
    app.ExitInstance();
}

} // namespace
