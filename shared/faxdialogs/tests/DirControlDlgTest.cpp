#include "shared/faxdialogs/DirControlDlg.h"

#include "platform/ui/DialogTextId.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/faxdialogs/FaxDialogSupport.h"
#include "shared/faxdialogs/tests/FaxDialogFixture.h"
#include "shared/faxdialogs/tests/Screenshot.h"
#include "tests/support/ChooserChecks.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

namespace {

const QString kInvalidEntry = QStringLiteral("Entry Must have a Valid Fax Number");

const std::vector<TestEntry> kThreeEntries = {
    {"SMITH", "Smith & Sons", "0123 456", "Accounts"},
    {"ACME", "Acme Ltd", "0999-1", "Sales"},
    {"BROWN", "Brown Brothers", "555 1234", "John"},
};

const char* VariantName(DirVariant variant)
{
    return variant == DirVariant::Library ? "library" : "client";
}

class DirControlTest : public FaxDialogTest
{
protected:
    void Open(DirVariant variant, const std::vector<TestEntry>& entries = kThreeEntries, const std::string& name = {})
    {
        m_dir = OpenDirectory(variant, Path(QStringLiteral("fax.dir")), entries);
        m_dialog = std::make_unique<CDirControlDlg>(variant, *m_dir);
        m_dialog->SetName(name);
        ShowActive(*m_dialog);
    }

    const DirControlIds& Ids() const { return m_dialog->Ids(); }
    QLineEdit* Edit(int id) const { return FindDialogControl<QLineEdit>(m_dialog.get(), id); }
    QPushButton* Button(int id) const { return FindDialogControl<QPushButton>(m_dialog.get(), id); }
    QString Text(int id) const { return Edit(id)->text(); }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < m_dialog->NameList()->count(); ++i)
            names << m_dialog->NameList()->itemText(i);
        return names;
    }
    void Type(int id, const QString& text) const
    {
        QLineEdit* edit = id == Ids().name ? m_dialog->NameList()->lineEdit() : Edit(id);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void Click(int id) const { Button(id)->click(); }

    // The user's action with the real boxes and choosers up, each answered
    // by the next of answers; what was shown.
    static std::vector<ShownDialog> WithRealDialogs(const std::function<void()>& action,
                                                    const std::vector<DialogAnswer>& answers = {})
    {
        RealDialogs dialogs;
        for (const DialogAnswer& answer : answers)
            dialogs.Answer(answer);
        action();
        dialogs.Settle();
        return dialogs.Shown();
    }

    std::unique_ptr<CQorDir> m_dir;
    std::unique_ptr<CDirControlDlg> m_dialog;
};

class DirControlVariants : public DirControlTest, public ::testing::WithParamInterface<DirVariant>
{};

std::string VariantTestName(const ::testing::TestParamInfo<DirVariant>& info)
{
    return VariantName(info.param);
}

TEST_P(DirControlVariants, OpensOnTheCurrentFileWithTheFirstEntryShown)
{
    Open(GetParam());
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Directory Control"));
    EXPECT_EQ(m_dialog->DirectoryList()->currentText(), Path(QStringLiteral("fax.dir")));
    EXPECT_EQ(Names(), (QStringList{"ACME", "BROWN", "SMITH"}));
    EXPECT_EQ(m_dialog->NameList()->currentText(), QStringLiteral("ACME"));
    EXPECT_EQ(Text(Ids().company), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(Text(Ids().faxNumber), QStringLiteral("0999-1"));
    EXPECT_EQ(Text(Ids().attention), QStringLiteral("Sales"));
    EXPECT_TRUE(Edit(Ids().company)->hasFocus());
    EXPECT_TRUE(
        SaveScreenshot(*m_dialog, QStringLiteral("DirectoryControl-") + QLatin1String(VariantName(GetParam()))));
}

TEST_P(DirControlVariants, ChoosingANameShowsItsEntry)
{
    Open(GetParam());
    ChooseInList(m_dialog->NameList(), QStringLiteral("SMITH"), ComboRoad::ArrowKeys);
    EXPECT_EQ(Text(Ids().company), QStringLiteral("Smith & Sons"));
    EXPECT_EQ(Text(Ids().faxNumber), QStringLiteral("0123 456"));
    EXPECT_EQ(Text(Ids().attention), QStringLiteral("Accounts"));
}

TEST_P(DirControlVariants, HostDirectoryDisablesEditingAndOkLeavesTheEntryAsItWas)
{
    WriteHostDirectory({{"SMITH", "Smith & Sons", "0123 456", "Accounts"}, {"ACME", "Acme Ltd", "0999", "Sales"}});
    m_dir = OpenDirectory(GetParam(), CQorDir(GetParam()).HostDirectoryName());
    ASSERT_TRUE(m_dir->IsImported());
    m_dialog = std::make_unique<CDirControlDlg>(GetParam(), *m_dir);
    m_dialog->SetName("SMITH");
    ShowActive(*m_dialog);

    for (const int id : {Ids().add, Ids().del, Ids().company, Ids().faxNumber, Ids().attention})
        EXPECT_FALSE(FindDialogControl(m_dialog.get(), id)->isEnabled()) << id;
    EXPECT_TRUE(m_dialog->NameList()->isEnabled());
    EXPECT_EQ(Text(Ids().faxNumber), QStringLiteral("0123 456"));

    Click(CDirControlDlg::IDC_OK);

    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->Name(), "SMITH");
    EXPECT_FALSE(m_dir->IsDirty());
    ASSERT_TRUE(m_dir->FindEntry("SMITH"));
    EXPECT_EQ(m_dir->CurrentEntry()->m_company, "Smith & Sons");
    EXPECT_EQ(m_dir->EntryCount(), 2u);
}

TEST_P(DirControlVariants, OkOnTheHostDirectoryConfirmsTheTypedNamesOwnEntry)
{
    WriteHostDirectory({{"SMITH", "Smith & Sons", "0123 456", "Accounts"}, {"ACME", "Acme Ltd", "0999", "Sales"}});
    m_dir = OpenDirectory(GetParam(), CQorDir(GetParam()).HostDirectoryName());
    m_dialog = std::make_unique<CDirControlDlg>(GetParam(), *m_dir);
    ShowActive(*m_dialog);
    ASSERT_EQ(m_dialog->NameList()->currentText(), QStringLiteral("ACME"));

    // Typed over ACME's details, which stay on view until OK.
    Type(Ids().name, QStringLiteral("SMITH"));
    Click(CDirControlDlg::IDC_OK);

    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->FaxNumber(), "0123 456");
    EXPECT_EQ(m_dialog->Company(), "Smith & Sons");
    ASSERT_TRUE(m_dir->FindEntry("SMITH"));
    EXPECT_EQ(m_dir->CurrentEntry()->m_faxNumber, "0123 456");
    ASSERT_TRUE(m_dir->FindEntry("ACME"));
    EXPECT_EQ(m_dir->CurrentEntry()->m_faxNumber, "0999");
}

TEST_P(DirControlVariants, OkOnTheHostDirectoryRefusesANameItLacks)
{
    WriteHostDirectory({{"ACME", "Acme Ltd", "0999", "Sales"}});
    m_dir = OpenDirectory(GetParam(), CQorDir(GetParam()).HostDirectoryName());
    m_dialog = std::make_unique<CDirControlDlg>(GetParam(), *m_dir);
    ShowActive(*m_dialog);

    Type(Ids().name, QStringLiteral("NOBODY"));
    const auto shown =
        WithRealDialogs([this] { Click(CDirControlDlg::IDC_OK); }, {DialogAnswer::Button(QStringLiteral("OK"))});

    EXPECT_TRUE(m_dialog->isVisible());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kInvalidEntry);
    EXPECT_FALSE(m_dir->FindEntry("NOBODY"));
    EXPECT_EQ(m_dir->EntryCount(), 1u);
}

TEST_P(DirControlVariants, OkWithAnEmptyNameDoesNothing)
{
    Open(GetParam(), {});
    ASSERT_TRUE(m_dialog->NameList()->currentText().isEmpty());
    Type(Ids().faxNumber, QStringLiteral("0123"));

    const auto shown = WithRealDialogs([this] { Click(CDirControlDlg::IDC_OK); });

    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(m_dir->EntryCount(), 0u);
}

TEST_P(DirControlVariants, AddStoresANewEntryThenUpdatesItAndTheDialogStays)
{
    Open(GetParam());
    Type(Ids().name, QStringLiteral("BAKER"));
    Type(Ids().company, QStringLiteral("Baker Bros"));
    Type(Ids().faxNumber, QStringLiteral("0111 222"));
    Type(Ids().attention, QStringLiteral("Orders"));

    Click(Ids().add);

    EXPECT_TRUE(m_dialog->isVisible());
    ASSERT_TRUE(m_dir->FindEntry("BAKER"));
    EXPECT_EQ(m_dir->CurrentEntry()->m_company, "Baker Bros");
    EXPECT_EQ(m_dir->CurrentEntry()->m_faxNumber, "0111 222");
    EXPECT_EQ(m_dir->CurrentEntry()->m_attention, "Orders");
    EXPECT_EQ(Names(), (QStringList{"ACME", "BAKER", "BROWN", "SMITH"}));
    EXPECT_EQ(m_dialog->NameList()->currentIndex(), 1);

    Type(Ids().company, QStringLiteral("Baker and Daughters"));
    Click(Ids().add);

    EXPECT_EQ(m_dir->EntryCount(), 4u);
    EXPECT_EQ(Names().count(QStringLiteral("BAKER")), 1);
    ASSERT_TRUE(m_dir->FindEntry("BAKER"));
    EXPECT_EQ(m_dir->CurrentEntry()->m_company, "Baker and Daughters");
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_P(DirControlVariants, OkStoresTheEntryAndGivesTheNameAndDetails)
{
    Open(GetParam(), kThreeEntries, "NEWCO");
    EXPECT_EQ(m_dialog->NameList()->currentText(), QStringLiteral("NEWCO"));
    EXPECT_TRUE(Text(Ids().company).isEmpty());
    Type(Ids().company, QStringLiteral("New Company"));
    Type(Ids().faxNumber, QStringLiteral("0777"));

    Click(CDirControlDlg::IDC_OK);

    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->Name(), "NEWCO");
    EXPECT_EQ(m_dialog->Company(), "New Company");
    EXPECT_EQ(m_dialog->FaxNumber(), "0777");
    ASSERT_TRUE(m_dir->FindEntry("NEWCO"));
    EXPECT_EQ(m_dir->CurrentEntry()->m_faxNumber, "0777");
}

TEST_P(DirControlVariants, EnterInTheNameBoxIsOk)
{
    Open(GetParam());
    Type(Ids().company, QStringLiteral("New Company"));
    Type(Ids().faxNumber, QStringLiteral("0777"));
    Type(Ids().name, QStringLiteral("NEWCO"));

    QTest::keyClick(m_dialog->NameList()->lineEdit(), Qt::Key_Return);

    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->Name(), "NEWCO");
    EXPECT_TRUE(m_dir->FindEntry("NEWCO"));
}

struct InvalidCase
{
    const char* name;
    DirVariant variant;
    const char* faxNumber;
};

void PrintTo(const InvalidCase& c, std::ostream* os)
{
    *os << c.name;
}

const InvalidCase kInvalidCases[] = {
    {"LibraryEmptyNumber", DirVariant::Library, ""},
    {"LibraryLetterInNumber", DirVariant::Library, "0123x"},
    {"LibrarySlashInNumber", DirVariant::Library, "01234/567"},
    {"ClientEmptyNumber", DirVariant::Client, ""},
    {"ClientLetterInNumber", DirVariant::Client, "0123x"},
};

class InvalidEntries : public DirControlTest, public ::testing::WithParamInterface<InvalidCase>
{};

TEST_P(InvalidEntries, AreRefusedWithTheMessageByAddAndOk)
{
    const InvalidCase& c = GetParam();
    Open(c.variant);
    Type(Ids().name, QStringLiteral("NEWCO"));
    Type(Ids().faxNumber, QString::fromLatin1(c.faxNumber));

    const auto shown = WithRealDialogs(
        [this] {
            Click(Ids().add);
            Click(CDirControlDlg::IDC_OK);
        },
        {DialogAnswer::Button(QStringLiteral("OK")), DialogAnswer::Key(Qt::Key_Return)});

    EXPECT_TRUE(m_dialog->isVisible()) << c.name;
    ASSERT_EQ(shown.size(), 2u) << c.name;
    for (const ShownDialog& box : shown) {
        EXPECT_EQ(box.text, kInvalidEntry) << c.name;
        EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")}) << c.name;
        EXPECT_EQ(box.icon, QMessageBox::Warning) << c.name;
    }
    EXPECT_FALSE(m_dir->FindEntry("NEWCO")) << c.name;
    EXPECT_EQ(m_dir->EntryCount(), 3u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidEntries, ::testing::ValuesIn(kInvalidCases), NamedByRow);

TEST_P(DirControlVariants, LengthCheckSpeaksThePrograms)
{
    const QString expected = GetParam() == DirVariant::Library
                                 ? QStringLiteral("Field cannot contain more than  19 characters.")
                                 : QStringLiteral("Please enter no more than 19 characters.");
    Open(GetParam(), kThreeEntries, std::string(20, 'N'));
    Type(Ids().faxNumber, QStringLiteral("0123"));

    const auto shown =
        WithRealDialogs([this] { Click(CDirControlDlg::IDC_OK); }, {DialogAnswer::Button(QStringLiteral("OK"))});

    EXPECT_TRUE(m_dialog->isVisible());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, expected);
    EXPECT_EQ(shown[0].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(m_dir->EntryCount(), 3u);
    // The framework's words stay everyone else's.
    EXPECT_EQ(DialogCheckText(DialogCheckMessage::MaxChars, QStringLiteral("19")),
              QStringLiteral("Enter no more than 19 characters."));
}

TEST_P(DirControlVariants, TypingStopsAtEachFieldsLimit)
{
    Open(GetParam());
    const struct
    {
        int id;
        int limit;
    } fields[] = {{Ids().name, CDirControlDlg::kNameLimit},
                  {Ids().company, CDirControlDlg::kCompanyLimit},
                  {Ids().faxNumber, CDirControlDlg::kFaxNumberLimit},
                  {Ids().attention, CDirControlDlg::kAttentionLimit}};
    for (const auto& field : fields) {
        Type(field.id, QString(field.limit + 5, u'7'));
        const QString typed = field.id == Ids().name ? m_dialog->NameList()->currentText() : Text(field.id);
        EXPECT_EQ(typed.size(), field.limit) << field.id;
    }
}

TEST_P(DirControlVariants, F1OnAControlAsksForItsHelpPopup)
{
    Open(GetParam());
    std::vector<HelpRequest> requests;
    const HelpRequestHandler previous = SetHelpRequestHandler([&](const HelpRequest& r) { requests.push_back(r); });
    Edit(Ids().faxNumber)->setFocus();
    QTest::keyClick(Edit(Ids().faxNumber), Qt::Key_F1);
    m_dialog->NameList()->setFocus();
    QTest::keyClick(m_dialog->NameList()->lineEdit(), Qt::Key_F1);
    SetHelpRequestHandler(previous);

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].contextId, kControlHelpBase + static_cast<DWORD>(Ids().faxNumber));
    EXPECT_EQ(requests[0].controlId, Ids().faxNumber);
    EXPECT_EQ(requests[1].contextId, kControlHelpBase + static_cast<DWORD>(Ids().name));
}

TEST_P(DirControlVariants, OnlyTheLibrarysFormOpensInTheMiddleOfTheDesktop)
{
    QWidget owner;
    owner.setGeometry(0, 0, 120, 90);
    owner.show();
    m_dir = OpenDirectory(GetParam(), Path(QStringLiteral("fax.dir")), kThreeEntries);
    CDirControlDlg dialog(GetParam(), *m_dir, &owner);
    ShowActive(dialog);
    const QPoint desktop = dialog.screen()->availableGeometry().center();
    const QPoint centre = dialog.frameGeometry().center();
    const bool centred = (centre - desktop).manhattanLength() <= 2;
    EXPECT_EQ(centred, GetParam() == DirVariant::Library);
}

INSTANTIATE_TEST_SUITE_P(Both, DirControlVariants, ::testing::Values(DirVariant::Library, DirVariant::Client),
                         VariantTestName);

// Browse in both programs' directory dialogs: the chooser starts by the
// directory shown, offers its file types under the title of an open
// chooser, names a directory file's type and shows every detail column
// whole; again so when it is opened a second time.
TEST_P(DirControlVariants, BrowseShowsAChooserAUserCanRead)
{
    Open(GetParam());
    {
        QFile other(Path(QStringLiteral("Sales.DIR")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        ASSERT_TRUE(other.resize(48000));
    }
    for (const char* showing : {"first showing", "shown again"}) {
        SCOPED_TRACE(showing);
        const auto check = DialogAnswer::Do([](QWidget* dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(chooser, nullptr);
            ExpectChooserReadable(chooser, 2);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const auto shown =
            WithRealDialogs([this] { QTest::mouseClick(Button(Ids().browse), Qt::LeftButton); }, {check});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title.toStdString(), "Open");
        EXPECT_EQ(shown[0].nameFilters.join(u'|').toStdString(), "Directory Files (*.dir)|All Files (*)");
        EXPECT_EQ(QDir(shown[0].folder), QDir(QFileInfo(Path(QStringLiteral("fax.dir"))).path()));
    }
}

TEST_F(DirControlTest, ClientShowsDetailsOnOpeningOnlyForADirectoryEntry)
{
    for (const DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        Open(variant, kThreeEntries, "0123 99");
        // The library shows the number the name classifies as; the client
        // only an entry's texts.
        EXPECT_EQ(Text(Ids().faxNumber), variant == DirVariant::Library ? QStringLiteral("0123 99") : QString())
            << VariantName(variant);
        m_dialog.reset();

        Open(variant, kThreeEntries, "BROWN");
        EXPECT_EQ(Text(Ids().company), QStringLiteral("Brown Brothers")) << VariantName(variant);
        m_dialog.reset();
    }
}

struct DeleteCase
{
    const char* name;
    DirVariant variant;
    const char* deleted; // chosen in the list, or typed when not there
    bool typed;
    QStringList namesAfter;
    const char* nameAfter;
    const char* companyAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

const DeleteCase kDeleteCases[] = {
    {"MiddleSelectsTheNext", DirVariant::Library, "BROWN", false, {"ACME", "SMITH"}, "SMITH", "Smith & Sons"},
    {"LastSelectsThePrevious", DirVariant::Library, "SMITH", false, {"ACME", "BROWN"}, "BROWN", "Brown Brothers"},
    {"FirstSelectsTheNext", DirVariant::Client, "ACME", false, {"BROWN", "SMITH"}, "BROWN", "Brown Brothers"},
    {"ClientLastSelectsThePrevious", DirVariant::Client, "SMITH", false, {"ACME", "BROWN"}, "BROWN", "Brown Brothers"},
    {"LibraryUnknownNameClearsTheSelection", DirVariant::Library, "NOBODY", true, {"ACME", "BROWN", "SMITH"}, "", ""},
    {"ClientUnknownNameKeepsTheSelection",
     DirVariant::Client,
     "NOBODY",
     true,
     {"ACME", "BROWN", "SMITH"},
     "NOBODY",
     ""},
};

class DeleteSelection : public DirControlTest, public ::testing::WithParamInterface<DeleteCase>
{};

TEST_P(DeleteSelection, MovesToTheItemAtTheSamePlace)
{
    const DeleteCase& c = GetParam();
    Open(c.variant);
    const QString deleted = QString::fromLatin1(c.deleted);
    if (c.typed) {
        ChooseInList(m_dialog->NameList(), QStringLiteral("BROWN"), ComboRoad::Enter);
        Type(Ids().name, deleted);
    } else {
        ChooseInList(m_dialog->NameList(), deleted, ComboRoad::Enter);
    }
    const int selectionBefore = m_dialog->NameList()->currentIndex();

    Click(Ids().del);

    EXPECT_EQ(Names(), c.namesAfter) << c.name;
    EXPECT_EQ(m_dialog->NameList()->currentText(), QString::fromLatin1(c.nameAfter)) << c.name;
    EXPECT_EQ(Text(Ids().company), QString::fromLatin1(c.companyAfter)) << c.name;
    EXPECT_FALSE(m_dir->FindEntry(c.deleted)) << c.name;
    EXPECT_EQ(m_dir->EntryCount(), static_cast<size_t>(c.namesAfter.size())) << c.name;
    if (c.typed) {
        const int expected = c.variant == DirVariant::Client ? selectionBefore : -1;
        EXPECT_EQ(m_dialog->NameList()->currentIndex(), expected) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DeleteSelection, ::testing::ValuesIn(kDeleteCases), NamedByRow);

TEST_F(DirControlTest, DeletingTheOnlyEntryEmptiesNameAndDetails)
{
    Open(DirVariant::Library, {{"SOLO", "Solo plc", "0100", "Desk"}});
    ASSERT_EQ(m_dialog->NameList()->currentText(), QStringLiteral("SOLO"));
    Click(Ids().del);
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_TRUE(m_dialog->NameList()->currentText().isEmpty());
    EXPECT_TRUE(Text(Ids().faxNumber).isEmpty());
    EXPECT_EQ(m_dir->EntryCount(), 0u);
}

TEST_F(DirControlTest, ChoosingAnotherDirectorySavesTheOldOneAndShowsTheNewEntries)
{
    {
        auto other = OpenDirectory(DirVariant::Library, Path(QStringLiteral("other.dir")),
                                   {{"ZED", "Zed Ltd", "0200", "Stores"}, {"YORK", "York plc", "0300", "Board"}});
        other->Close();
    }
    m_dir = OpenDirectory(DirVariant::Library, Path(QStringLiteral("fax.dir")), kThreeEntries);
    // Both files among the recent ones, fax.dir current.
    ASSERT_EQ(m_dir->SwitchDirectory(Path(QStringLiteral("other.dir"))), Path(QStringLiteral("other.dir")));
    ASSERT_EQ(m_dir->SwitchDirectory(Path(QStringLiteral("fax.dir"))), Path(QStringLiteral("fax.dir")));
    m_dir->AddEntry("NEW", "New Ltd", "0400", "");
    m_dialog = std::make_unique<CDirControlDlg>(DirVariant::Library, *m_dir);
    m_dialog->SetName("SMITH");
    ShowActive(*m_dialog);
    const int waitsBefore = m_prompts->WaitCursorShowCount();

    // The recent files, most recent first: fax.dir, then other.dir.
    m_dialog->DirectoryList()->setFocus();
    QTest::keyClick(m_dialog->DirectoryList(), Qt::Key_Down);

    EXPECT_EQ(m_dialog->DirectoryText(), Path(QStringLiteral("other.dir")));
    EXPECT_EQ(m_dir->CurrentPath(), Path(QStringLiteral("other.dir")));
    EXPECT_EQ(Names(), (QStringList{"YORK", "ZED"}));
    // The name was emptied, so the first entry is shown.
    EXPECT_EQ(m_dialog->NameList()->currentText(), QStringLiteral("YORK"));
    EXPECT_EQ(Text(Ids().company), QStringLiteral("York plc"));
    EXPECT_GT(m_prompts->WaitCursorShowCount(), waitsBefore);
    EXPECT_EQ(m_prompts->WaitCursorDepth(), 0);

    // Now other.dir leads the recent files. fax.dir was saved with the
    // entry added before the switch.
    EXPECT_EQ(m_dialog->DirectoryList()->currentIndex(), 0);
    QTest::keyClick(m_dialog->DirectoryList(), Qt::Key_Down);
    EXPECT_EQ(m_dir->CurrentPath(), Path(QStringLiteral("fax.dir")));
    EXPECT_EQ(Names(), (QStringList{"ACME", "BROWN", "NEW", "SMITH"}));
}

TEST_F(DirControlTest, BrowseKeepsTheCaseOfTheChosenPathAndTheName)
{
    Open(DirVariant::Library, kThreeEntries, "SMITH");
    const QString chosen = Path(QStringLiteral("Sales.DIR"));

    const auto shown = WithRealDialogs([this] { QTest::mouseClick(Button(Ids().browse), Qt::LeftButton); },
                                       {DialogAnswer::ChooseFile(chosen)});

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, QStringLiteral("QFileDialog"));
    EXPECT_EQ(shown[0].nameFilters, (QStringList{"Directory Files (*.dir)", "All Files (*)"}))
        << shown[0].nameFilters.join(u'|').toStdString();
    EXPECT_EQ(shown[0].selectedNameFilter, QStringLiteral("Directory Files (*.dir)"));
    EXPECT_EQ(m_dir->CurrentPath(), chosen);
    EXPECT_EQ(m_dialog->DirectoryList()->currentText(), chosen);
    // Naming a file makes none: the first save does.
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("sales.dir"))));
    EXPECT_EQ(m_dialog->NameList()->currentText(), QStringLiteral("SMITH"));
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(DirControlTest, BrowseCancelledChangesNothing)
{
    Open(DirVariant::Client);
    const auto shown = WithRealDialogs([this] { QTest::mouseClick(Button(Ids().browse), Qt::LeftButton); },
                                       {DialogAnswer::Key(Qt::Key_Escape)});
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(m_dir->CurrentPath(), Path(QStringLiteral("fax.dir")));
    EXPECT_EQ(Names().size(), 3);
}

// A file that is no directory is refused when browsed to: the user is told
// what it is not and that it cannot be opened, and the dialog stays on the
// directory it showed.
TEST_F(DirControlTest, BrowseToAFileThatIsNoDirectoryKeepsTheOneShown)
{
    Open(DirVariant::Library);
    const QString broken = Path(QStringLiteral("notes.dir"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a directory");
    }
    const auto shown = WithRealDialogs([this] { QTest::mouseClick(Button(Ids().browse), Qt::LeftButton); },
                                       {DialogAnswer::ChooseFile(broken), DialogAnswer::Button(QStringLiteral("OK")),
                                        DialogAnswer::Button(QStringLiteral("OK"))});
    QStringList texts;
    for (const ShownDialog& window : shown)
        texts << window.text;
    EXPECT_EQ(texts, (QStringList{QString(), QStringLiteral("Not a Darvel Directory File\n\n") + broken,
                                  QStringLiteral("Cannot open Directory: ") + broken}))
        << texts.join(u'|').toStdString();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].kind, QStringLiteral("QFileDialog"));
    EXPECT_EQ(m_dir->CurrentPath(), Path(QStringLiteral("fax.dir")));
    EXPECT_EQ(m_dialog->DirectoryList()->currentText(), Path(QStringLiteral("fax.dir")));
    EXPECT_EQ(Names(), (QStringList{"ACME", "BROWN", "SMITH"}));
    EXPECT_EQ(m_dialog->DirectoryList()->findText(broken), -1) << "offered again";
}

class DirControlRunVariants : public DirControlTest, public ::testing::WithParamInterface<DirVariant>
{};

// Run as both programs run it: Browse to a file that is not there yet,
// typed into the real chooser without its extension; the directory starts
// empty, an entry typed there is added (which makes the file), and OK
// gives it back. The old file keeps its entries.
TEST_P(DirControlRunVariants, BrowseToANewFileThenAddAnEntryAndOk)
{
    m_dir = OpenDirectory(GetParam(), Path(QStringLiteral("fax.dir")), kThreeEntries);
    CDirControlDlg dialog(GetParam(), *m_dir);
    const auto field = [](QWidget* window, int id) {
        QWidget* control = FindDialogControl(window, id);
        if (auto* list = qobject_cast<QComboBox*>(control))
            control = list->lineEdit();
        control->setFocus(Qt::TabFocusReason);
        static_cast<QLineEdit*>(control)->selectAll();
    };
    const DirControlIds& ids = CDirControlDlg::Ids(GetParam());
    QStringList namesAfterBrowse;
    RealDialogs dialogs;
    dialogs
        .Answer(DialogAnswer::Do(
                    [&](QWidget* window) {
                        QTest::mouseClick(FindDialogControl<QPushButton>(window, ids.browse), Qt::LeftButton);
                        auto* names = FindDialogControl<QComboBox>(window, ids.name);
                        for (int i = 0; i < names->count(); ++i)
                            namesAfterBrowse << names->itemText(i);
                        field(window, ids.name);
                    },
                    QStringLiteral("Browse"))
                    .ThenType(QStringLiteral("NEWCO"))
                    .Then([&](QWidget* window) { field(window, ids.company); }, QStringLiteral("to Company"))
                    .ThenType(QStringLiteral("New Company"))
                    .Then([&](QWidget* window) { field(window, ids.faxNumber); }, QStringLiteral("to Fax Number"))
                    .ThenType(QStringLiteral("0777 1"))
                    .Then(
                        [&](QWidget* window) {
                            QTest::mouseClick(FindDialogControl<QPushButton>(window, ids.add), Qt::LeftButton);
                        },
                        QStringLiteral("Add"))
                    .ThenButton(QStringLiteral("OK")))
        .Answer(DialogAnswer::ChooseFile(Path(QStringLiteral("clients"))));
    const int result = dialog.exec();
    dialogs.Settle();

    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(dialogs.Count(), 2) << ::testing::PrintToString(dialogs.Shown());
    EXPECT_EQ(dialogs.Shown()[0].title, QStringLiteral("Directory Control"));
    EXPECT_EQ(dialogs.Shown()[1].kind, QStringLiteral("QFileDialog"));
    EXPECT_TRUE(namesAfterBrowse.isEmpty()) << namesAfterBrowse.join(u',').toStdString();
    const QString fresh = Path(QStringLiteral("clients.dir"));
    EXPECT_EQ(m_dir->CurrentPath(), fresh);
    EXPECT_EQ(dialog.Name(), "NEWCO");
    EXPECT_EQ(dialog.FaxNumber(), "0777 1");
    ASSERT_TRUE(m_dir->FindEntry("NEWCO"));
    EXPECT_EQ(m_dir->CurrentEntry()->m_company, "New Company");
    EXPECT_EQ(m_dir->EntryCount(), 1u);
    // Made by the Add, its first change, before the user's next step.
    auto made = OpenDirectory(GetParam(), fresh);
    EXPECT_EQ(made->EntryCount(), 1u);
    EXPECT_TRUE(made->FindEntry("NEWCO"));
    auto old = OpenDirectory(GetParam(), Path(QStringLiteral("fax.dir")));
    EXPECT_EQ(old->EntryCount(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Both, DirControlRunVariants, ::testing::Values(DirVariant::Library, DirVariant::Client),
                         VariantTestName);

// Where Browse starts, in both forms: the folder of the directory's file,
// else (the host's directory) its data folder.
TEST_F(DirControlTest, BrowseStartsWhereTheDirectorysFileIs)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("work")));
    WriteHostDirectory({{"HOST", "Host Ltd", "0100", ""}});
    struct Row
    {
        const char* name;
        QString current;
        QString folder;
    };
    const Row rows[] = {
        {"a file in a folder of its own", Path(QStringLiteral("work/fax.dir")), Path(QStringLiteral("work"))},
        {"the host's directory", QStringLiteral("AS400 DIRECTORY"), m_folder.path()},
    };
    for (const DirVariant variant : {DirVariant::Library, DirVariant::Client}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(VariantName(variant)) + ", " + row.name);
            m_dir = OpenDirectory(variant, row.current);
            m_dialog = std::make_unique<CDirControlDlg>(variant, *m_dir);
            ShowActive(*m_dialog);
            const auto shown = WithRealDialogs([this] { QTest::mouseClick(Button(Ids().browse), Qt::LeftButton); },
                                               {DialogAnswer::Key(Qt::Key_Escape)});
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(QDir::cleanPath(shown[0].folder).toStdString(), row.folder.toStdString());
            m_dialog.reset();
            m_dir->Close();
        }
    }
}

// A new name from Browse, then the dialog cancelled: the directory is back
// on its file, the name is neither a file nor offered, unless an entry was
// stored into it on the way.
struct CancelCase
{
    const char* name;
    DirVariant variant;
    bool addFirst;
    bool escape; // else the Cancel button
};

void PrintTo(const CancelCase& c, std::ostream* os)
{
    *os << c.name;
}

const CancelCase kCancels[] = {
    {"LibraryCancel", DirVariant::Library, false, false},       {"LibraryEscape", DirVariant::Library, false, true},
    {"LibraryAddThenCancel", DirVariant::Library, true, false}, {"ClientCancel", DirVariant::Client, false, false},
    {"ClientAddThenEscape", DirVariant::Client, true, true},
};

class BrowseThenCancel : public DirControlTest, public ::testing::WithParamInterface<CancelCase>
{};

TEST_P(BrowseThenCancel, LeavesTheDirectoryOnItsFile)
{
    const CancelCase& c = GetParam();
    Open(c.variant);
    const QString fax = Path(QStringLiteral("fax.dir"));
    const QString fresh = Path(QStringLiteral("new.dir"));
    const auto chooser = WithRealDialogs([this] { QTest::mouseClick(Button(Ids().browse), Qt::LeftButton); },
                                         {DialogAnswer::ChooseFile(fresh)});
    ASSERT_EQ(chooser.size(), 1u);
    ASSERT_EQ(m_dir->CurrentPath(), fresh);
    if (c.addFirst) {
        Type(Ids().name, QStringLiteral("NEWCO"));
        Type(Ids().faxNumber, QStringLiteral("0777"));
        QTest::mouseClick(Button(Ids().add), Qt::LeftButton);
    }

    if (c.escape)
        QTest::keyClick(m_dialog->focusWidget(), Qt::Key_Escape);
    else
        QTest::mouseClick(Button(CDirControlDlg::IDC_CANCEL), Qt::LeftButton);

    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dir->CurrentPath(), fax);
    EXPECT_EQ(m_dir->EntryCount(), 3u);
    const auto& recent = m_dir->RecentFiles();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), fresh) != recent.end(), c.addFirst);
    EXPECT_EQ(QFileInfo::exists(fresh), c.addFirst);
    if (c.addFirst) {
        auto stored = OpenDirectory(c.variant, fresh);
        EXPECT_TRUE(stored->FindEntry("NEWCO"));
        EXPECT_EQ(stored->EntryCount(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BrowseThenCancel, ::testing::ValuesIn(kCancels), NamedByRow);

TEST_F(DirControlTest, EachFormRegistersOnlyItsOwnTemplatesTexts)
{
    // In the client's process template 102 is another dialog's.
    const UINT zoomCaption = DialogTextId(102, 0);
    const UINT zoomControl = DialogTextId(102, 1027);
    StringTable::Add(zoomCaption, QStringLiteral("Zoom"));
    StringTable::Add(zoomControl, QStringLiteral("Zoom control"));

    RegisterDirControlDlgStrings(DirVariant::Client);
    EXPECT_EQ(LoadResString(zoomCaption), QStringLiteral("Zoom"));
    EXPECT_EQ(LoadResString(zoomControl), QStringLiteral("Zoom control"));
    EXPECT_EQ(LoadResString(DialogTextId(103, 1024)), QStringLiteral("&Browse.."));
    EXPECT_EQ(LoadResString(DialogTextId(103, CDirControlDlg::IDC_DETAILS_GROUP)), QStringLiteral("Details"));
    EXPECT_EQ(LoadResString(24700), kInvalidEntry);

    RegisterDirControlDlgStrings(DirVariant::Library);
    EXPECT_EQ(LoadResString(zoomCaption), QStringLiteral("Directory Control"));
    EXPECT_EQ(LoadResString(DialogTextId(102, 1025)), QStringLiteral("&Browse.."));
}

} // namespace
