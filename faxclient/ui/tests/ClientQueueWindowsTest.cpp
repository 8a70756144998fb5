// The queue document's windows as the program gives them: the entry dialog
// with the application's directory, the notify dialog over the frame's
// user names, and the monitor over a view inside the frame.

#include "faxclient/ui/ClientQueueWindows.h"
#include "faxclient/QorClientApp.h"
#include "faxclient/tests/QrecordTestSupport.h"
#include "faxclient/ui/AdvancedEntryDlg.h"
#include "faxclient/ui/ColumnsDlg.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/MessageMonitorDlg.h"
#include "faxclient/ui/NotifyDlg.h"
#include "faxclient/ui/SendQueueEntryDlg.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/framework/View.h"
#include "platform/ui/HelpPrompt.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedPrompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A document's view that is a widget, as the queue window's is.
class WidgetView : public QWidget, public CView
{
public:
    void OnUpdate(CView*, LPARAM, CObject*) override {}
};

// A view that is no widget.
class PlainView : public CView
{
public:
    void OnUpdate(CView*, LPARAM, CObject*) override {}
};

class ClientQueueWindowsTest : public QrecordFixture
{
protected:
    void SetUp() override
    {
        QrecordFixture::SetUp();
        UseIntl("dd/MM/yy", "/");
        ASSERT_TRUE(m_folder.isValid());
        ConversationSettings settings;
        settings.dataFilePath = m_folder.path() + u'/';
        settings.validFaxChars = QStringLiteral("0123456789 -");
        m_app.CopySettings(settings);
        m_record.SetField(7, "000123");
        m_record.SetField(8, "Q");
        m_record.SetField(26, "Sales");
        m_record.SetField(45, "Acme Ltd");
    }
    void TearDown() override
    {
        m_app.SaveFaxDirectory();
        QrecordFixture::TearDown();
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    ScopedPromptAnswers m_prompts;
    QTemporaryDir m_folder;
    CQorClientApp m_app;
    CMainFrame m_frame;
    CClientQueueWindows m_windows{m_frame, m_app};
    CQrecord m_record;
};

TEST_F(ClientQueueWindowsTest, AnEntryReportsAChangeOnlyWhenTheUserMadeOneAndEndedWithOk)
{
    struct Row
    {
        const char* name;
        const char* typed; // into From, null: nothing typed
        bool ok;
        bool changed;
        const char* from;
    };
    const Row rows[] = {
        {"UntouchedOk", nullptr, true, false, "Sales"},
        {"TypedCancel", "Buying", false, false, "Sales"},
        {"TypedOk", "Buying", true, true, "Buying"},
    };
    for (const Row& row : rows) {
        RealDialogs dialogs;
        DialogAnswer answer = DialogAnswer::Do(
            [row](QWidget* dialog) {
                if (row.typed)
                    Type(RequireDialogControl<QLineEdit>(dialog, CSendQueueEntryDlg::IDC_FROM),
                         QString::fromLatin1(row.typed));
            },
            QStringLiteral("type"));
        dialogs.Answer(row.ok ? answer.ThenButton(QStringLiteral("OK")) : answer.ThenKey(Qt::Key_Escape));
        EXPECT_EQ(m_windows.EditQueueEntry(m_record), row.changed) << row.name;
        dialogs.Settle();
        EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Send Queue Entry  - 000123")}) << row.name;
        EXPECT_EQ(m_record.GetField(26), row.from) << row.name;
    }
    EXPECT_FALSE(m_app.HasDirectory());
}

TEST_F(ClientQueueWindowsTest, DirOpensTheApplicationsDirectory)
{
    RealDialogs dialogs;
    // Dir opens the directory control dialog over the entry dialog: the
    // user makes an entry there, then OK in both.
    dialogs
        .Answer(DialogAnswer::Do(
                    [](QWidget* dialog) {
                        QTest::mouseClick(RequireDialogControl<QPushButton>(dialog, CSendQueueEntryDlg::IDC_DIR),
                                          Qt::LeftButton);
                    },
                    QStringLiteral("Dir"))
                    .ThenButton(QStringLiteral("OK")))
        .Answer(TypeDirectoryEntry(QStringLiteral("BETA"), QStringLiteral("Beta plc"), QStringLiteral("0987"),
                                   QStringLiteral("Accounts")));
    EXPECT_TRUE(m_windows.EditQueueEntry(m_record));
    dialogs.Settle();
    EXPECT_EQ(dialogs.Titles(), (QStringList{"Send Queue Entry  - 000123", "Directory Control"}));
    EXPECT_EQ(m_record.GetField(45), "Beta plc");
    EXPECT_EQ(m_record.GetField(23), "0987");
    EXPECT_EQ(m_record.GetField(25), "Accounts");
    ASSERT_TRUE(m_app.HasDirectory());
    EXPECT_TRUE(m_app.GetDirectory().FindEntry("BETA"));
}

TEST_F(ClientQueueWindowsTest, TheNotifyDialogGivesItsRecipientsOrNoneWhenCancelled)
{
    for (const bool ok : {false, true}) {
        RealDialogs dialogs;
        const DialogAnswer added = DialogAnswer::Do(
            [](QWidget* dialog) {
                QLineEdit* user = RequireDialogControl<QComboBox>(dialog, CNotifyDlg::IDC_USER)->lineEdit();
                QTest::mouseClick(user, Qt::LeftButton);
                Type(user, QStringLiteral("ab cd"));
                QTest::mouseClick(RequireDialogControl<QPushButton>(dialog, CNotifyDlg::IDC_ADD), Qt::LeftButton);
            },
            QStringLiteral("user ab cd added"));
        dialogs.Answer(ok ? added.ThenButton(QStringLiteral("OK")) : added.ThenButton(QStringLiteral("Cancel")));
        const std::vector<NotifyEntry> chosen = m_windows.ChooseNotifyRecipients("Mr Smith", "Sales");
        dialogs.Settle();
        EXPECT_EQ(dialogs.Titles(), QStringList{QStringLiteral("Notify")});
        if (ok)
            EXPECT_EQ(chosen, (std::vector<NotifyEntry>{{"AB", "Mr Smith", "Sales"}}));
        else
            EXPECT_TRUE(chosen.empty());
    }
    EXPECT_EQ(m_frame.UserNames(), std::vector<std::string>{"AB"});
}

TEST_F(ClientQueueWindowsTest, TheMonitorOverAMinimisedClientShowsOnTheScreenAndViewClientRestoresIt)
{
    auto* view = new WidgetView;
    m_frame.MdiArea()->addSubWindow(view)->show();
    m_frame.setGeometry(150, 120, 500, 400);
    m_frame.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(m_frame.isMinimized());

    std::unique_ptr<CQueueMonitorWindow> window = m_windows.MakeMonitorWindow(view);
    auto* monitor = dynamic_cast<CMessageMonitorDlg*>(window.get());
    ASSERT_NE(monitor, nullptr);
    window->AddMessage("FAX 000123 RECEIVED   @QFAX");
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(monitor->pos().y(), m_frame.screen()->geometry().top());

    RequireDialogControl<QPushButton>(monitor, IDOK)->click();
    QApplication::processEvents();
    EXPECT_FALSE(m_frame.isMinimized());
    EXPECT_FALSE(monitor->isVisible());
}

TEST_F(ClientQueueWindowsTest, AMonitorOverAViewThatIsNoWidgetStillShows)
{
    PlainView view;
    std::unique_ptr<CQueueMonitorWindow> window = m_windows.MakeMonitorWindow(&view);
    window->AddMessage("HELLO@x");
    auto* monitor = dynamic_cast<CMessageMonitorDlg*>(window.get());
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(monitor->Text(), QStringLiteral("HELLO"));
}

TEST_F(ClientQueueWindowsTest, F1OnAControlOfEachDialogAsksForItsPopUp)
{
    CSendQueueEntryDlg entry;
    CNotifyDlg notify(m_frame);
    CColumnsDlg columns;
    CAdvancedEntryDlg advanced;
    const std::pair<QWidget*, int> rows[] = {
        {&entry, CSendQueueEntryDlg::IDC_FROM},
        {&entry, CSendQueueEntryDlg::IDC_PRIORITY},
        {&notify, CNotifyDlg::IDC_ATTENTION},
        {&columns, CColumnsDlg::IDC_DISPLAYED},
        {&advanced, CAdvancedEntryDlg::IDC_RETRY_COUNT},
    };
    QWidget* active = nullptr;
    for (const auto& [dialog, id] : rows) {
        if (dialog != active) {
            if (active != nullptr)
                active->hide();
            active = dialog;
            dialog->show();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << id;
        }
        std::vector<std::pair<int, DWORD>> asked;
        const HelpRequestHandler previous = SetHelpRequestHandler(
            [&asked](const HelpRequest& request) { asked.emplace_back(request.controlId, request.contextId); });
        QWidget* control = RequireDialogControl<QWidget>(dialog, id);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        SetHelpRequestHandler(previous);
        EXPECT_EQ(asked, (std::vector<std::pair<int, DWORD>>{{id, 0x50000u + static_cast<DWORD>(id)}})) << id;
    }
}

} // namespace
