// The notify dialog over a list of user names: adding and removing
// users, each user's texts, and the recipients OK gives; every control is
// worked with the mouse and keys on the active dialog.

#include "faxclient/ui/NotifyDlg.h"
#include "faxclient/ui/UserNameList.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/framework/Cp1252.h"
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

// The names the dialog is given, with every name it asks to add appended as
// asked: a second add of one name shows as a second row.
class RecordingNames : public IUserNameList
{
public:
    const std::vector<std::string>& UserNames() const override { return names; }
    void AddUserName(const QString& name) override { names.push_back(kwvd::ToCp1252(name)); }

    std::vector<std::string> names;
};

class NotifyDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { names.names = {"ZOE", "BOB", "ALICE"}; }

    void Open(const char* attention = "Mr Smith", const char* from = "Sales")
    {
        dialog = std::make_unique<CNotifyDlg>(names);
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
    void Press(int id) const { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }
    // The user typed into the user box, then Add.
    void Add(const char* typed) const
    {
        TypeOver(User(), QString::fromLatin1(typed));
        Press(CNotifyDlg::IDC_ADD);
    }
    // Typed over the edit, then Tab to the next field.
    void Retype(QLineEdit* edit, const char* text) const
    {
        TypeOver(edit, QString::fromLatin1(text));
        LeaveWithTab(edit);
        EXPECT_FALSE(edit->hasFocus());
    }
    // OK pressed: whether it closed.
    bool PressOk() const
    {
        Press(IDOK);
        return !dialog->isVisible() && dialog->result() == QDialog::Accepted;
    }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    void ChooseInNotifyList(int index) const { ChooseInList(Notify(), Notify()->itemText(index), ComboRoad::Enter); }

    ScopedPromptAnswers prompts;
    RecordingNames names;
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
    EXPECT_EQ(names.names, (std::vector<std::string>{"ZOE", "BOB", "ALICE", "AB"}));
    EXPECT_EQ(Items(User()), (QStringList{"AB", "ALICE", "BOB", "ZOE"}));
    EXPECT_EQ(User()->currentText(), QStringLiteral("AB"));
    ASSERT_TRUE(PressOk());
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
    EXPECT_EQ(names.names.size(), 3u);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"BOB", "Accounts", "Sales"}}));
}

TEST_F(NotifyDlgTest, AnEmptyNameAddsNothing)
{
    Open();
    Add(" x");
    Add("");
    EXPECT_EQ(Notify()->count(), 0);
    EXPECT_EQ(names.names.size(), 3u);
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

    ASSERT_TRUE(PressOk());
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"ZOE", "Dr Zed", "Sales"}, {"ALICE", "Ms Ant", "Stores"}}));
}

TEST_F(NotifyDlgTest, OkKeepsWhatWasTypedWithTheCaretStillInTheText)
{
    Open();
    Add("bob");
    TypeOver(Attention(), QStringLiteral("Typed last"));
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"BOB", "Typed last", "Sales"}}));
}

TEST_F(NotifyDlgTest, RemovingTheLastUserSelectsTheOneBefore)
{
    Open();
    Add("alice");
    Add("bob");
    Add("zoe");
    ASSERT_EQ(Notify()->currentText(), QStringLiteral("ZOE"));
    Press(CNotifyDlg::IDC_REMOVE);
    EXPECT_EQ(Items(Notify()), (QStringList{"ALICE", "BOB"}));
    EXPECT_EQ(Notify()->currentText(), QStringLiteral("BOB"));

    ChooseInNotifyList(0);
    Press(CNotifyDlg::IDC_REMOVE);
    EXPECT_EQ(Notify()->currentText(), QStringLiteral("BOB"));
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(dialog->Entries(), (std::vector<NotifyEntry>{{"BOB", "Mr Smith", "Sales"}}));

    // Opened again: the last one removed, and a Remove with none left.
    ASSERT_NO_FATAL_FAILURE(ShowActive(dialog.get()));
    Press(CNotifyDlg::IDC_REMOVE);
    Press(CNotifyDlg::IDC_REMOVE);
    EXPECT_EQ(Notify()->count(), 0);
    ASSERT_TRUE(PressOk());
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
