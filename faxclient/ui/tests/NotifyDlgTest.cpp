// The notify dialog over a main frame's user names: adding and removing
// users, each user's texts, and the recipients OK gives.

#include "faxclient/ui/NotifyDlg.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// So a failure prints the recipients' texts.
void PrintTo(const NotifyEntry& entry, std::ostream* os)
{
    *os << entry.user << "|" << entry.attention << "|" << entry.from;
}

namespace {

class NotifyDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"ZOE", "BOB", "ALICE"})
            frame.AddUserName(QString::fromLatin1(name));
    }

    void Open(const char* attention = "Mr Smith", const char* from = "Sales")
    {
        dialog = std::make_unique<CNotifyDlg>(frame);
        dialog->SetTexts(attention, from);
        dialog->show();
        // Active, so the focus moves and leaving a text stores it.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    template <class Widget>
    Widget* Control(int id) const
    {
        return RequireDialogControl<Widget>(dialog.get(), id);
    }
    QComboBox* User() const { return Control<QComboBox>(CNotifyDlg::IDC_USER); }
    QComboBox* Notify() const { return Control<QComboBox>(CNotifyDlg::IDC_NOTIFY_LIST); }
    QLineEdit* Attention() const { return Control<QLineEdit>(CNotifyDlg::IDC_ATTENTION); }
    QLineEdit* From() const { return Control<QLineEdit>(CNotifyDlg::IDC_FROM); }
    // The user typed into the user box, then Add.
    void Add(const char* typed) const
    {
        User()->lineEdit()->selectAll();
        QTest::keyClicks(User()->lineEdit(), QString::fromLatin1(typed));
        Control<QPushButton>(CNotifyDlg::IDC_ADD)->click();
    }
    // Typed over the edit, then the focus elsewhere.
    void Retype(QLineEdit* edit, const char* text) const
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        User()->setFocus();
    }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    void ChooseInNotifyList(int index) const
    {
        Notify()->setCurrentIndex(index);
        emit Notify()->activated(index);
    }

    ScopedPromptAnswers prompts;
    CMainFrame frame;
    std::unique_ptr<CNotifyDlg> dialog;
};

TEST_F(NotifyDlgTest, TheUserBoxOffersTheFramesNamesSorted)
{
    Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Notify"));
    EXPECT_EQ(Items(User()), (QStringList{"ALICE", "BOB", "ZOE"}));
    EXPECT_EQ(User()->currentText(), QStringLiteral("ALICE"));
    EXPECT_EQ(Attention()->text(), QStringLiteral("Mr Smith"));
    EXPECT_EQ(From()->text(), QStringLiteral("Sales"));
    EXPECT_EQ(Notify()->count(), 0);
}

TEST_F(NotifyDlgTest, ANameTypedWithABlankIsAddedUpperCasedAndCut)
{
    Open();
    Add("ab cd");
    EXPECT_EQ(Items(Notify()), QStringList{"AB"});
    EXPECT_EQ(frame.UserNames(), (std::vector<std::string>{"ZOE", "BOB", "ALICE", "AB"}));
    EXPECT_EQ(Items(User()), (QStringList{"AB", "ALICE", "BOB", "ZOE"}));
    EXPECT_EQ(User()->currentText(), QStringLiteral("AB"));
    dialog->accept();
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"AB", "Mr Smith", "Sales"}}));
}

TEST_F(NotifyDlgTest, TheSameUserAddedTwiceIsNotifiedOnce)
{
    Open();
    Add("bob");
    Retype(Attention(), "Accounts");
    Add("BOB");
    EXPECT_EQ(Items(Notify()), QStringList{"BOB"});
    EXPECT_EQ(Attention()->text(), QStringLiteral("Accounts"));
    EXPECT_EQ(frame.UserNames().size(), 3u);
    dialog->accept();
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"BOB", "Accounts", "Sales"}}));
}

TEST_F(NotifyDlgTest, AnEmptyNameAddsNothing)
{
    Open();
    Add(" x");
    Add("");
    EXPECT_EQ(Notify()->count(), 0);
    EXPECT_EQ(frame.UserNames().size(), 3u);
}

TEST_F(NotifyDlgTest, EachUserKeepsItsOwnTextsAndTheRecipientsComeInTheirOrder)
{
    Open();
    Add("zoe");
    Retype(Attention(), "Dr Zed");
    Add("alice");
    // A new user starts with the texts shown.
    EXPECT_EQ(Attention()->text(), QStringLiteral("Dr Zed"));
    Retype(Attention(), "Ms Ant");
    Retype(From(), "Stores");
    EXPECT_EQ(Items(Notify()), (QStringList{"ALICE", "ZOE"}));

    ChooseInNotifyList(1);
    EXPECT_EQ(Attention()->text(), QStringLiteral("Dr Zed"));
    EXPECT_EQ(From()->text(), QStringLiteral("Sales"));
    ChooseInNotifyList(0);
    EXPECT_EQ(Attention()->text(), QStringLiteral("Ms Ant"));

    Control<QPushButton>(IDOK)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"ZOE", "Dr Zed", "Sales"}, {"ALICE", "Ms Ant", "Stores"}}));
}

TEST_F(NotifyDlgTest, OkKeepsWhatWasTypedWithTheCaretStillInTheText)
{
    Open();
    Add("bob");
    Attention()->setFocus();
    Attention()->selectAll();
    QTest::keyClicks(Attention(), QStringLiteral("Typed last"));
    dialog->accept();
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"BOB", "Typed last", "Sales"}}));
}

TEST_F(NotifyDlgTest, RemovingTheLastUserSelectsTheOneBefore)
{
    Open();
    Add("alice");
    Add("bob");
    Add("zoe");
    ASSERT_EQ(Notify()->currentText(), QStringLiteral("ZOE"));
    Control<QPushButton>(CNotifyDlg::IDC_REMOVE)->click();
    EXPECT_EQ(Items(Notify()), (QStringList{"ALICE", "BOB"}));
    EXPECT_EQ(Notify()->currentText(), QStringLiteral("BOB"));

    ChooseInNotifyList(0);
    Control<QPushButton>(CNotifyDlg::IDC_REMOVE)->click();
    EXPECT_EQ(Notify()->currentText(), QStringLiteral("BOB"));
    dialog->accept();
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"BOB", "Mr Smith", "Sales"}}));

    Control<QPushButton>(CNotifyDlg::IDC_REMOVE)->click();
    Control<QPushButton>(CNotifyDlg::IDC_REMOVE)->click();
    EXPECT_EQ(Notify()->count(), 0);
    EXPECT_TRUE(dialog->Entries().empty());
}

TEST_F(NotifyDlgTest, TextsAreLimitedAsTheHostKeepsThem)
{
    Open("", "");
    User()->lineEdit()->selectAll();
    QTest::keyClicks(User()->lineEdit(), QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(User()->currentText(), QStringLiteral("ABCDEFGHIJ"));
    QTest::keyClicks(Attention(), QString(40, u'a'));
    EXPECT_EQ(Attention()->text().size(), 30);
}

TEST_F(NotifyDlgTest, PictureShowsTheUsersAddedAndTheTexts)
{
    Open();
    Add("bob");
    Add("alice");
    EXPECT_EQ(Items(Notify()), (QStringList{"ALICE", "BOB"})) << "sorted";
    EXPECT_EQ(Attention()->text(), QStringLiteral("Mr Smith"));
    EXPECT_EQ(From()->text(), QStringLiteral("Sales"));
    EXPECT_TRUE(Control<QPushButton>(CNotifyDlg::IDC_REMOVE)->isEnabled());
    ExpectControlsWhole(dialog.get());
    SaveScreenshot(dialog.get(), QStringLiteral("client-notify-108.png"));
}

} // namespace
