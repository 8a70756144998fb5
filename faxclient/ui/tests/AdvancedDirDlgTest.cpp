// The advanced directory dialog driven offscreen over directory files of the
// test's own and a host directory file: what each side shows, which buttons
// it allows, and what reaches the directories and their files. Browse goes
// through the real file chooser, and every box and dialog the user meets is
// the real one, answered by keys and clicks; a box nobody expected fails the
// test.

#include "faxclient/ui/AdvancedDirDlg.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/QorClientApp.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "shared/faxdirectory/DirEntry.h"
#include "shared/faxdirectory/QorDir.h"

#include "platform/ui/HelpPrompt.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/CrashHelper.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/DirectorySweep.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Dlg = CAdvancedDirDlg;

const char kHostDirectory[] = "AS400 DIRECTORY";
const char kInvalidFaxNumber[] = "Entry Must have a Valid Fax Number";

struct Entry
{
    std::string code;
    std::string company;
    std::string faxNumber;
    std::string attention;

    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& entry)
{
    return os << entry.code << "|" << entry.company << "|" << entry.faxNumber << "|" << entry.attention;
}

// A directory file of the entries, head first.
Bytes DirectoryFile(const std::vector<Entry>& entries)
{
    Bytes bytes = Word(static_cast<long long>(entries.size()));
    bool first = true;
    for (const Entry& entry : entries) {
        bytes = bytes + (first ? Hex("FF FF 01 00 09 00") + Ascii("CDirEntry") : Hex("01 80"));
        first = false;
        for (const std::string* text : {&entry.code, &entry.company, &entry.faxNumber, &entry.attention})
            bytes = bytes + Text8(text->c_str());
    }
    return bytes;
}

// One record of the host's directory file: 20 bytes not read, then the four
// fields blank-padded to 19, 50, 20 and 30.
QByteArray HostRecord(const Entry& entry)
{
    const auto field = [](const std::string& text, int width) {
        return QByteArray::fromStdString(text).leftJustified(width, ' ', true);
    };
    return QByteArray(20, 'x') + field(entry.code, 19) + field(entry.company, 50) + field(entry.faxNumber, 20)
           + field(entry.attention, 30);
}

std::vector<Entry> EntriesOf(CQorDir& directory)
{
    std::vector<Entry> entries;
    for (DirPosition position = directory.GetFirstEntryPosition(); position;) {
        directory.GetNextEntry(position);
        const CDirEntry* entry = directory.CurrentEntry();
        entries.push_back({entry->m_code, entry->m_company, entry->m_faxNumber, entry->m_attention});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
    return entries;
}

// The directory control dialog filled with the entry, then OK.
DialogAnswer DirControlEntry(const Entry& entry)
{
    return TypeDirectoryEntry(QString::fromStdString(entry.code), QString::fromStdString(entry.company),
                              QString::fromStdString(entry.faxNumber), QString::fromStdString(entry.attention));
}

const Entry kAcme{"ACME", "Acme Ltd", "0123 456", "Sales"};
const Entry kBeta{"BETA", "Beta plc", "0987-654", "Accounts"};
const Entry kGamma{"GAMMA", "Gamma GmbH", "0049 30 1", "Einkauf"};
const Entry kDelta{"DELTA", "Delta SA", "0033 1 22", "Ventes"};
const Entry kZulu{"ZULU", "Zulu Ltd", "0111", "Desk"};

class AdvancedDirDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // A crash child works in its parent's folder.
        if (qEnvironmentVariableIsSet(kParentFolder))
            m_base = qEnvironmentVariable(kParentFolder);
        RegisterFaxClientClasses();
        ASSERT_TRUE(QDir(m_base).mkpath(QStringLiteral("host")));
        m_left.SetValidFaxChars("0123456789 -");
        m_left.SetDataFolder(m_base + u'/');
        m_left.SetHostFolder(Path(QStringLiteral("host")) + u'/');
    }
    void TearDown() override
    {
        m_dialogs.Settle();
        m_dialog.reset();
        m_left.Close();
    }

    static constexpr char kParentFolder[] = "KWVD_PARENT_FOLDER";

    QString Path(const QString& name) const { return QDir(m_base).filePath(name); }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void WriteDirectory(const QString& name, const std::vector<Entry>& entries) const
    {
        WriteFile(name, ToByteArray(DirectoryFile(entries)));
    }
    void WriteHostDirectory(const std::vector<Entry>& entries) const
    {
        QByteArray bytes;
        for (const Entry& entry : entries)
            bytes += HostRecord(entry);
        WriteFile(QStringLiteral("host/ADIRFAX"), bytes);
    }
    // What a directory file holds now, read by a directory of its own.
    std::vector<Entry> FileEntries(const QString& path) const
    {
        CQorDir reader(DirVariant::Client);
        reader.SetCurrentPath(path);
        EXPECT_TRUE(reader.LoadDirectory()) << path.toStdString();
        std::vector<Entry> entries = EntriesOf(reader);
        reader.Close();
        return entries;
    }

    // The application's directory on a file (or the host's), then the
    // dialog over it, shown and active.
    void Open(const QString& current)
    {
        m_left.SetCurrentPath(current);
        ASSERT_TRUE(m_left.LoadDirectory());
        m_dialog = std::make_unique<Dlg>(m_left);
        m_dialog->show();
        m_dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    template <class Widget>
    Widget* Control(int id) const
    {
        return RequireDialogControl<Widget>(m_dialog.get(), id);
    }
    QListWidget* List(int side) const
    {
        return Control<QListWidget>(side == Dlg::Left ? Dlg::IDC_LEFT_ENTRIES : Dlg::IDC_RIGHT_ENTRIES);
    }
    QComboBox* DirectoryList(int side) const
    {
        return Control<QComboBox>(side == Dlg::Left ? Dlg::IDC_LEFT_DIRECTORY : Dlg::IDC_RIGHT_DIRECTORY);
    }
    QStringList ListCodes(int side) const
    {
        QStringList codes;
        for (int row = 0; row < List(side)->count(); ++row)
            codes << List(side)->item(row)->text();
        return codes;
    }
    // The side's control receives the focus as from a click.
    void Focus(QWidget* widget) const
    {
        widget->setFocus(Qt::MouseFocusReason);
        if (!widget->hasFocus()) {
            QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(widget, &focus);
        }
    }
    // The items of the codes selected by the user's clicks (Ctrl adds).
    void Select(int side, const QStringList& codes) const
    {
        QListWidget* list = List(side);
        Focus(list);
        bool first = true;
        for (const QString& code : codes) {
            const QList<QListWidgetItem*> found = list->findItems(code, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << code.toStdString();
            const QRect place = list->visualItemRect(found.front());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                              place.center());
            first = false;
        }
    }
    // Another file for a side, chosen in its directory list.
    void ChooseDirectory(int side, const QString& path) const
    {
        QComboBox* box = DirectoryList(side);
        Focus(box);
        ChooseInList(box, path, ComboRoad::ArrowKeys);
    }
    // Browse clicked with the side active, the path typed into the real
    // chooser; then answers to what comes after it.
    void Browse(int side, const QString& path, std::initializer_list<DialogAnswer> after = {})
    {
        Focus(DirectoryList(side));
        const int before = m_dialogs.Count();
        m_dialogs.Answer(DialogAnswer::ChooseFile(path));
        for (const DialogAnswer& answer : after)
            m_dialogs.Answer(answer);
        QTest::mouseClick(Control<QPushButton>(Dlg::IDC_BROWSE), Qt::LeftButton);
        m_dialogs.Settle();
        ASSERT_GT(m_dialogs.Count(), before);
        const ShownDialog chooser = m_dialogs.Shown()[before];
        EXPECT_EQ(chooser.kind, QStringLiteral("QFileDialog"));
        EXPECT_EQ(chooser.nameFilters.join(u'|'), QStringLiteral("Directory Files (*.dir)|All Files (*)"));
    }
    // a.dir (ACME, BETA) on the left, b.dir (GAMMA) on the right, and ACME
    // copied across.
    void OpenTwoFilesWithACopy()
    {
        WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
        WriteDirectory(QStringLiteral("b.dir"), {kGamma});
        Open(Path("a.dir"));
        Browse(Dlg::Right, Path("b.dir"));
        Select(Dlg::Left, {"ACME"});
        Click(Dlg::IDC_COPY);
    }
    // The button clicked as the user clicks it.
    void Click(int id) const { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }
    QString Caption(int id) const { return Control<QPushButton>(id)->text(); }
    bool Enabled(int id) const { return Control<QWidget>(id)->isEnabled(); }
    // The message boxes shown, in order.
    std::vector<ShownDialog> Boxes() const
    {
        std::vector<ShownDialog> boxes;
        for (const ShownDialog& shown : m_dialogs.Shown())
            if (shown.kind == QLatin1String("QMessageBox"))
                boxes.push_back(shown);
        return boxes;
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const ShownDialog& box : Boxes())
            texts << box.text;
        return texts;
    }

    QTemporaryDir m_folder;
    QString m_base = m_folder.path();
    RealDialogs m_dialogs;
    CQorDir m_left{DirVariant::Client};
    std::unique_ptr<Dlg> m_dialog;
};

TEST_F(AdvancedDirDlgTest, OpensWithTheSameEntriesOnBothSides)
{
    WriteDirectory(QStringLiteral("a.dir"), {kGamma, kAcme, kBeta});
    Open(Path("a.dir"));

    EXPECT_EQ(ListCodes(Dlg::Left), (QStringList{"ACME", "BETA", "GAMMA"})) << "sorted";
    EXPECT_EQ(ListCodes(Dlg::Right), ListCodes(Dlg::Left));
    EXPECT_EQ(DirectoryList(Dlg::Left)->currentText(), Path("a.dir"));
    EXPECT_EQ(DirectoryList(Dlg::Right)->currentText(), Path("a.dir"));
    EXPECT_EQ(m_dialog->ActiveSide(), Dlg::Left);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(Dlg::IDC_LEFT_COMPANY));
    // One file on both sides: one directory, nothing to move or copy to.
    EXPECT_TRUE(m_dialog->SidesShareDirectory());
    EXPECT_FALSE(Enabled(Dlg::IDC_MOVE));
    EXPECT_FALSE(Enabled(Dlg::IDC_COPY));
    EXPECT_TRUE(Enabled(Dlg::IDC_ADD));
    EXPECT_TRUE(Enabled(Dlg::IDC_DELETE));
    EXPECT_EQ(DirectoryList(Dlg::Left)->count(), 2) << "the file and the host's directory";
}

TEST_F(AdvancedDirDlgTest, SelectingOneEntryShowsItsTextsAndClearsTheOtherSidesSelection)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
    Open(Path("a.dir"));
    Select(Dlg::Right, {"BETA"});

    Select(Dlg::Left, {"ACME"});

    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_COMPANY)->text(), "Acme Ltd");
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_FAX_NUMBER)->text(), "0123 456");
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_ATTENTION)->text(), "Sales");
    EXPECT_TRUE(List(Dlg::Right)->selectedItems().isEmpty());

    Select(Dlg::Left, {"ACME", "BETA"});
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_COMPANY)->text(), "") << "two selected show nothing";
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(AdvancedDirDlgTest, TheHostDirectoryIsReadOnlyButCopiesToTheOtherSide)
{
    WriteHostDirectory({kAcme, kBeta});
    WriteDirectory(QStringLiteral("b.dir"), {});
    Open(QString::fromLatin1(kHostDirectory));
    Browse(Dlg::Right, Path("b.dir"));
    ASSERT_FALSE(m_dialog->SidesShareDirectory());

    Focus(List(Dlg::Left));

    for (const int id : {int(Dlg::IDC_ADD), int(Dlg::IDC_DELETE), int(Dlg::IDC_MOVE), int(Dlg::IDC_LEFT_COMPANY),
                         int(Dlg::IDC_LEFT_FAX_NUMBER), int(Dlg::IDC_LEFT_ATTENTION)})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(Dlg::IDC_COPY));
    EXPECT_EQ(Caption(Dlg::IDC_COPY), ">> &Copy >>");

    Select(Dlg::Left, {"BETA"});
    Click(Dlg::IDC_COPY);
    EXPECT_EQ(ListCodes(Dlg::Right), QStringList{"BETA"});
    EXPECT_EQ(EntriesOf(m_dialog->Directory(Dlg::Right)), std::vector<Entry>{kBeta});
    EXPECT_EQ(EntriesOf(m_left).size(), 2u);

    // Nothing goes into the host's directory from the other side.
    Focus(List(Dlg::Right));
    EXPECT_FALSE(Enabled(Dlg::IDC_COPY));
    EXPECT_FALSE(Enabled(Dlg::IDC_MOVE));
    EXPECT_TRUE(Enabled(Dlg::IDC_ADD));
    EXPECT_TRUE(Enabled(Dlg::IDC_RIGHT_COMPANY));
}

TEST_F(AdvancedDirDlgTest, CopyingAnExistingCodeReplacesItsTextsWithoutASecondItem)
{
    const Entry oldAcme{"ACME", "Acme (old)", "111", "Nobody"};
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
    WriteDirectory(QStringLiteral("b.dir"), {oldAcme, kGamma});
    Open(Path("a.dir"));
    Browse(Dlg::Right, Path("b.dir"));

    Select(Dlg::Left, {"ACME", "BETA"});
    Click(Dlg::IDC_COPY);

    EXPECT_EQ(ListCodes(Dlg::Right), (QStringList{"ACME", "BETA", "GAMMA"}));
    EXPECT_EQ(EntriesOf(m_dialog->Directory(Dlg::Right)), (std::vector<Entry>{kAcme, kBeta, kGamma}));
    EXPECT_EQ(EntriesOf(m_left), (std::vector<Entry>{kAcme, kBeta})) << "a copy leaves the source";
}

TEST_F(AdvancedDirDlgTest, MovingOneEntryEmptiesTheBoxesThatShowedIt)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
    WriteDirectory(QStringLiteral("b.dir"), {});
    Open(Path("a.dir"));
    Browse(Dlg::Right, Path("b.dir"));
    Select(Dlg::Left, {"ACME"});
    ASSERT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_COMPANY)->text().toStdString(), "Acme Ltd");

    Click(Dlg::IDC_MOVE);

    for (const int id : {int(Dlg::IDC_LEFT_COMPANY), int(Dlg::IDC_LEFT_FAX_NUMBER), int(Dlg::IDC_LEFT_ATTENTION)})
        EXPECT_EQ(Control<QLineEdit>(id)->text().toStdString(), "") << id;
}

TEST_F(AdvancedDirDlgTest, MovingThreeEntriesTakesThemFromTheLeftToTheRight)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta, kGamma, kDelta});
    WriteDirectory(QStringLiteral("b.dir"), {});
    Open(Path("a.dir"));
    Browse(Dlg::Right, Path("b.dir"));

    Select(Dlg::Left, {"ACME", "DELTA", "GAMMA"});
    EXPECT_EQ(Caption(Dlg::IDC_MOVE), ">> &Move >>");
    Click(Dlg::IDC_MOVE);
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_COMPANY)->text().toStdString(), "");

    EXPECT_EQ(ListCodes(Dlg::Left), QStringList{"BETA"});
    EXPECT_EQ(EntriesOf(m_left), std::vector<Entry>{kBeta});
    EXPECT_EQ(ListCodes(Dlg::Right), (QStringList{"ACME", "DELTA", "GAMMA"}));
    EXPECT_EQ(EntriesOf(m_dialog->Directory(Dlg::Right)), (std::vector<Entry>{kAcme, kDelta, kGamma}));
}

TEST_F(AdvancedDirDlgTest, CancelKeepsTheChangesOfBothSidesOnDisk)
{
    OpenTwoFilesWithACopy();
    Select(Dlg::Left, {"BETA"});
    Click(Dlg::IDC_DELETE);
    Select(Dlg::Left, {"ACME"});
    Focus(Control<QLineEdit>(Dlg::IDC_LEFT_ATTENTION));
    QTest::keyClicks(Control<QLineEdit>(Dlg::IDC_LEFT_ATTENTION), QStringLiteral("!"));

    Control<QPushButton>(IDCANCEL)->click();

    const Entry typedAcme{"ACME", "Acme Ltd", "0123 456", "Sales!"};
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(FileEntries(Path("b.dir")), (std::vector<Entry>{kAcme, kGamma}));
    EXPECT_EQ(EntriesOf(m_left), std::vector<Entry>{typedAcme}) << "no undo on the left";
    EXPECT_FALSE(m_left.IsDirty());
    EXPECT_EQ(FileEntries(Path("a.dir")), std::vector<Entry>{typedAcme});
}

TEST_F(AdvancedDirDlgTest, SwitchingOneSideSavesTheOtherFirst)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
    WriteDirectory(QStringLiteral("b.dir"), {kGamma});
    WriteDirectory(QStringLiteral("c.dir"), {kDelta});
    Open(Path("a.dir"));
    Browse(Dlg::Right, Path("b.dir"));
    Select(Dlg::Left, {"BETA"});
    Click(Dlg::IDC_DELETE);

    Browse(Dlg::Right, Path("c.dir"));

    EXPECT_EQ(FileEntries(Path("a.dir")), std::vector<Entry>{kAcme});
    EXPECT_EQ(ListCodes(Dlg::Right), QStringList{"DELTA"});
    EXPECT_EQ(m_dialog->DirectoryText(Dlg::Right), Path("c.dir"));
}

TEST_F(AdvancedDirDlgTest, BrowseOpensTheFileChosenWithItsCaseKept)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme});
    Open(Path("a.dir"));

    Browse(Dlg::Right, Path("Sales.DIR"));

    ASSERT_EQ(m_dialogs.Count(), 1);
    const ShownDialog chooser = m_dialogs.Shown().front();
    EXPECT_EQ(chooser.fileName, QStringLiteral("*.dir"));
    EXPECT_EQ(chooser.selectedNameFilter, QStringLiteral("Directory Files (*.dir)"));
    EXPECT_EQ(m_dialog->DirectoryText(Dlg::Right), Path("Sales.DIR"));
    EXPECT_EQ(DirectoryList(Dlg::Right)->currentText(), Path("Sales.DIR"));
    EXPECT_FALSE(QFile::exists(Path("Sales.DIR"))) << "made by naming it";
    EXPECT_FALSE(QFile::exists(Path("sales.dir")));
    EXPECT_TRUE(ListCodes(Dlg::Right).isEmpty());
    EXPECT_EQ(ListCodes(Dlg::Left), QStringList{"ACME"});
    EXPECT_EQ(m_left.CurrentPath(), Path("a.dir")) << "the other side stays";
}

// Browse starts where the active side's file is; the host's directory has
// no folder, so the client's data folder then.
TEST_F(AdvancedDirDlgTest, BrowseStartsInTheFolderOfTheSidesFile)
{
    ASSERT_TRUE(QDir(m_base).mkpath(QStringLiteral("work")));
    WriteDirectory(QStringLiteral("work/a.dir"), {kAcme});
    WriteDirectory(QStringLiteral("b.dir"), {kGamma});
    Open(Path("work/a.dir"));

    Browse(Dlg::Right, Path("b.dir"));
    Browse(Dlg::Right, Path("b.dir"));

    ASSERT_EQ(m_dialogs.Count(), 2);
    EXPECT_EQ(QDir::cleanPath(m_dialogs.Shown()[0].folder).toStdString(), Path("work").toStdString())
        << "the right side on the left's file";
    EXPECT_EQ(QDir::cleanPath(m_dialogs.Shown()[1].folder).toStdString(), m_base.toStdString())
        << "the right side on b.dir";
}

TEST_F(AdvancedDirDlgTest, BrowseFromTheHostsDirectoryStartsInTheDataFolder)
{
    WriteHostDirectory({kDelta});
    WriteDirectory(QStringLiteral("b.dir"), {kGamma});
    Open(QString::fromLatin1(kHostDirectory));

    Browse(Dlg::Left, Path("b.dir"));

    ASSERT_EQ(m_dialogs.Count(), 1);
    EXPECT_EQ(QDir::cleanPath(m_dialogs.Shown()[0].folder).toStdString(), m_base.toStdString());
}

// Browse to new names on both sides, then Cancel: no file is left of them
// and the application's directory is the file it was.
TEST_F(AdvancedDirDlgTest, CancelLeavesNoNewFileAndTheApplicationsDirectoryWhereItWas)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
    Open(Path("a.dir"));
    Browse(Dlg::Right, Path("other.dir"));
    Browse(Dlg::Left, Path("new.dir"));
    ASSERT_EQ(m_left.CurrentPath(), Path("new.dir"));

    Control<QPushButton>(IDCANCEL)->click();

    EXPECT_EQ(m_left.CurrentPath().toStdString(), Path("a.dir").toStdString());
    EXPECT_EQ(EntriesOf(m_left), (std::vector<Entry>{kAcme, kBeta}));
    EXPECT_FALSE(QFile::exists(Path("new.dir")));
    EXPECT_FALSE(QFile::exists(Path("other.dir")));
    EXPECT_EQ(FileEntries(Path("a.dir")), (std::vector<Entry>{kAcme, kBeta}));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
}

// A new name from Browse (new.dir), then what the user does before the
// dialog ends: the file is made by the first save of its directory (an
// Add, a Copy into it, OK on the application's side), never by naming it,
// and Cancel puts the application's directory back on a.dir.
enum class AfterNewName {
    Cancel,
    Ok,
    AddThenCancel,
    CopyIntoItThenCancel,
    BrowseOnThenOk,
};

struct NewNameRow
{
    const char* name;
    AfterNewName after;
    bool made;                 // new.dir exists after the dialog
    std::vector<Entry> held;   // what it holds then
    const char* applicationOn; // the application's file after the dialog
    bool offered;              // new.dir among the application's recent files
};

void PrintTo(const NewNameRow& row, std::ostream* os)
{
    *os << row.name;
}

const NewNameRow kNewNames[] = {
    {"cancel", AfterNewName::Cancel, false, {}, "a.dir", false},
    {"ok", AfterNewName::Ok, true, {}, "new.dir", true},
    {"add_then_cancel", AfterNewName::AddThenCancel, true, {kZulu}, "a.dir", true},
    {"copy_into_it_then_cancel", AfterNewName::CopyIntoItThenCancel, true, {kAcme}, "a.dir", false},
    {"browse_on_then_ok", AfterNewName::BrowseOnThenOk, false, {}, "b.dir", false},
};

class AdvancedDirDlgNewName : public AdvancedDirDlgTest, public ::testing::WithParamInterface<NewNameRow>
{};

TEST_P(AdvancedDirDlgNewName, IsMadeByTheFirstSaveOnly)
{
    const NewNameRow& row = GetParam();
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
    WriteDirectory(QStringLiteral("b.dir"), {kGamma});
    Open(Path("a.dir"));
    const QString fresh = Path("new.dir");
    // The copy goes into the right side's new file; everything else is the
    // application's side.
    const int side = row.after == AfterNewName::CopyIntoItThenCancel ? Dlg::Right : Dlg::Left;
    Browse(side, fresh);
    ASSERT_EQ(m_dialog->Directory(side).CurrentPath(), fresh);
    ASSERT_FALSE(QFile::exists(fresh));

    switch (row.after) {
    case AfterNewName::AddThenCancel:
        Focus(List(Dlg::Left));
        m_dialogs.Answer(DirControlEntry(kZulu));
        Click(Dlg::IDC_ADD);
        m_dialogs.Settle();
        break;
    case AfterNewName::CopyIntoItThenCancel:
        Select(Dlg::Left, {"ACME"});
        Click(Dlg::IDC_COPY);
        break;
    case AfterNewName::BrowseOnThenOk:
        Browse(Dlg::Left, Path("b.dir"));
        break;
    case AfterNewName::Cancel:
    case AfterNewName::Ok:
        break;
    }
    const bool ok = row.after == AfterNewName::Ok || row.after == AfterNewName::BrowseOnThenOk;
    QTest::mouseClick(Control<QPushButton>(ok ? IDOK : IDCANCEL), Qt::LeftButton);

    // On disk before the dialog has gone.
    EXPECT_EQ(QFile::exists(fresh), row.made);
    if (row.made) {
        EXPECT_EQ(FileEntries(fresh), row.held);
    }
    EXPECT_EQ(m_left.CurrentPath().toStdString(), Path(QString::fromLatin1(row.applicationOn)).toStdString());
    const std::vector<QString>& recent = m_left.RecentFiles();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), fresh) != recent.end(), row.offered);
    EXPECT_EQ(FileEntries(Path("a.dir")), (std::vector<Entry>{kAcme, kBeta}));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, AdvancedDirDlgNewName, ::testing::ValuesIn(kNewNames), NamedByRow);

TEST_F(AdvancedDirDlgTest, ABrokenFileLeavesTheSideOnItsDirectory)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme});
    WriteFile(QStringLiteral("broken.dir"), QByteArray("not a directory"));
    Open(Path("a.dir"));

    Browse(Dlg::Right, Path("broken.dir"),
           {DialogAnswer::Button(QStringLiteral("OK")), DialogAnswer::Button(QStringLiteral("OK"))});

    // What is wrong with the file, then that the side stays where it was.
    EXPECT_EQ(Messages().join(u'|'),
              QStringLiteral("Not a Darvel Directory File\n\n%1|Cannot open Directory:  %1").arg(Path("broken.dir")));
    EXPECT_EQ(ListCodes(Dlg::Right), QStringList{"ACME"});
    EXPECT_TRUE(m_dialog->SidesShareDirectory());
    EXPECT_EQ(EntriesOf(m_left), std::vector<Entry>{kAcme});
    // Nowhere offered again.
    EXPECT_EQ(DirectoryList(Dlg::Right)->findText(Path("broken.dir")), -1);
    Browse(Dlg::Left, Path("broken.dir"),
           {DialogAnswer::Button(QStringLiteral("OK")), DialogAnswer::Button(QStringLiteral("OK"))});
    EXPECT_EQ(m_left.CurrentPath(), Path("a.dir"));
    EXPECT_EQ(DirectoryList(Dlg::Left)->findText(Path("broken.dir")), -1);
    const std::vector<QString>& recent = m_left.RecentFiles();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), Path("broken.dir")), recent.end());
}

TEST_F(AdvancedDirDlgTest, BothSidesOnOneFileShareOneDirectory)
{
    OpenTwoFilesWithACopy();
    ASSERT_FALSE(m_dialog->SidesShareDirectory());

    // The right side back on the left's file: its own directory saved and
    // dropped.
    ChooseDirectory(Dlg::Right, Path("a.dir"));

    EXPECT_TRUE(m_dialog->SidesShareDirectory());
    EXPECT_EQ(&m_dialog->Directory(Dlg::Right), &m_left);
    EXPECT_EQ(FileEntries(Path("b.dir")), (std::vector<Entry>{kAcme, kGamma}));
    EXPECT_EQ(ListCodes(Dlg::Right), (QStringList{"ACME", "BETA"}));
    EXPECT_FALSE(Enabled(Dlg::IDC_MOVE));
    EXPECT_FALSE(Enabled(Dlg::IDC_COPY));

    // A deletion on one side leaves the other no item of the entry gone.
    Select(Dlg::Left, {"BETA"});
    Click(Dlg::IDC_DELETE);
    EXPECT_EQ(ListCodes(Dlg::Right), QStringList{"ACME"});
    Select(Dlg::Right, {"ACME"});
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_RIGHT_COMPANY)->text(), "Acme Ltd");

    // The left leaving the file gives the right its own directory of it.
    Browse(Dlg::Left, Path("b.dir"));
    EXPECT_FALSE(m_dialog->SidesShareDirectory());
    EXPECT_EQ(ListCodes(Dlg::Left), (QStringList{"ACME", "GAMMA"}));
    EXPECT_EQ(ListCodes(Dlg::Right), QStringList{"ACME"});
    EXPECT_EQ(FileEntries(Path("a.dir")), std::vector<Entry>{kAcme});
}

TEST_F(AdvancedDirDlgTest, AddStoresTheEntryOfTheDirectoryControlDialogOnTheActiveSide)
{
    const Entry zulu{"ZULU", "Zulu Ltd", "0111", "Desk"};
    WriteDirectory(QStringLiteral("a.dir"), {kAcme});
    WriteDirectory(QStringLiteral("b.dir"), {kGamma});
    Open(Path("a.dir"));
    Browse(Dlg::Right, Path("b.dir"));
    Focus(List(Dlg::Right));

    m_dialogs.Answer(DirControlEntry(zulu));
    QTest::mouseClick(Control<QPushButton>(Dlg::IDC_ADD), Qt::LeftButton);
    m_dialogs.Settle();
    ASSERT_EQ(m_dialogs.Count(), 2);
    EXPECT_EQ(m_dialogs.Titles().back(), QStringLiteral("Directory Control"));

    EXPECT_EQ(ListCodes(Dlg::Right), (QStringList{"GAMMA", "ZULU"}));
    EXPECT_EQ(EntriesOf(m_dialog->Directory(Dlg::Right)), (std::vector<Entry>{kGamma, zulu}));
    EXPECT_EQ(ListCodes(Dlg::Left), QStringList{"ACME"});
    EXPECT_EQ(EntriesOf(m_left), std::vector<Entry>{kAcme});
}

TEST_F(AdvancedDirDlgTest, OnOneFileAnEntryAddedOnTheRightOutlivesTheDialogAndTheClientsSave)
{
    // Each side changes the one file: the left loses an entry, the right
    // gains one. Whichever is saved last, the file ends with both changes.
    const Entry zulu{"ZULU", "Zulu Ltd", "0111", "Desk"};
    WriteDirectory(QStringLiteral("default.dir"), {kAcme, kBeta});
    CQorClientApp app;
    ConversationSettings settings;
    settings.dataFilePath = m_folder.path();
    settings.validFaxChars = QStringLiteral("0123456789 -");
    app.CopySettings(settings);
    auto dialog = std::make_unique<Dlg>(app.GetDirectory());
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* left = RequireDialogControl<QListWidget>(dialog.get(), Dlg::IDC_LEFT_ENTRIES);
    Focus(left);
    left->findItems(QStringLiteral("BETA"), Qt::MatchExactly).front()->setSelected(true);
    QTest::mouseClick(RequireDialogControl<QPushButton>(dialog.get(), Dlg::IDC_DELETE), Qt::LeftButton);

    Focus(RequireDialogControl<QListWidget>(dialog.get(), Dlg::IDC_RIGHT_ENTRIES));
    m_dialogs.Answer(DirControlEntry(zulu));
    QTest::mouseClick(RequireDialogControl<QPushButton>(dialog.get(), Dlg::IDC_ADD), Qt::LeftButton);
    m_dialogs.Settle();
    EXPECT_EQ(m_dialogs.Titles(), QStringList{QStringLiteral("Directory Control")});
    QTest::mouseClick(RequireDialogControl<QPushButton>(dialog.get(), IDOK), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    dialog.reset();
    app.SaveFaxDirectory();

    EXPECT_EQ(FileEntries(Path("default.dir")), (std::vector<Entry>{kAcme, zulu}));
    EXPECT_TRUE(Messages().isEmpty());
}

struct TypingRow
{
    const char* name;
    int box;           // the left detail box typed into
    const char* typed; // its whole text after the typing
    bool refused;      // the message shown
    Entry expected;    // ACME afterwards
};

void PrintTo(const TypingRow& row, std::ostream* os)
{
    *os << row.name;
}

const TypingRow kTypings[] = {
    {"company_typed", Dlg::IDC_LEFT_COMPANY, "Acme plc", false, {"ACME", "Acme plc", "0123 456", "Sales"}},
    {"fax_number_typed", Dlg::IDC_LEFT_FAX_NUMBER, "0777-1", false, {"ACME", "Acme Ltd", "0777-1", "Sales"}},
    {"fax_number_emptied", Dlg::IDC_LEFT_FAX_NUMBER, "", true, kAcme},
    // Each keystroke is checked: the digits before the letter were taken.
    {"fax_number_with_a_letter", Dlg::IDC_LEFT_FAX_NUMBER, "0123x", true, {"ACME", "Acme Ltd", "0123", "Sales"}},
    {"attention_typed", Dlg::IDC_LEFT_ATTENTION, "Boss", false, {"ACME", "Acme Ltd", "0123 456", "Boss"}},
};

class AdvancedDirDlgTyping : public AdvancedDirDlgTest, public ::testing::WithParamInterface<TypingRow>
{};

TEST_P(AdvancedDirDlgTyping, UpdatesTheEntryOrRefusesAnInvalidFaxNumber)
{
    const TypingRow& row = GetParam();
    WriteDirectory(QStringLiteral("a.dir"), {kAcme});
    Open(Path("a.dir"));
    Select(Dlg::Left, {"ACME"});
    auto* box = Control<QLineEdit>(row.box);
    Focus(box);
    if (row.refused)
        m_dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QString::fromLatin1(kInvalidFaxNumber)));

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (*row.typed)
        QTest::keyClicks(box, QString::fromLatin1(row.typed));
    else
        QTest::keyClick(box, Qt::Key_Backspace);
    m_dialogs.Settle();

    EXPECT_EQ(box->text(), row.typed);
    if (row.refused) {
        ASSERT_EQ(Boxes().size(), 1u) << "one box: " << Messages().join(u'|').toStdString();
        EXPECT_EQ(Boxes().front().icon, QMessageBox::Warning);
        EXPECT_EQ(Boxes().front().buttons, QStringList{"OK"});
        EXPECT_EQ(QApplication::focusWidget(), box) << "the field keeps the focus";
    } else {
        EXPECT_TRUE(Messages().isEmpty());
    }
    EXPECT_EQ(EntriesOf(m_left), std::vector<Entry>{row.expected});
}

INSTANTIATE_TEST_SUITE_P(Rows, AdvancedDirDlgTyping, ::testing::ValuesIn(kTypings), NamedByRow);

TEST_F(AdvancedDirDlgTest, FillingTheBoxesIsNoTyping)
{
    // An entry stored without a fax number, shown, and shown again after a
    // switch: only the user's typing is checked.
    const Entry noNumber{"BLANK", "Blank Ltd", "", "Nobody"};
    WriteDirectory(QStringLiteral("a.dir"), {noNumber, kAcme});
    WriteDirectory(QStringLiteral("b.dir"), {kGamma});
    Open(Path("a.dir"));

    Select(Dlg::Left, {"BLANK"});
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_COMPANY)->text(), "Blank Ltd");
    Select(Dlg::Left, {"ACME"});
    Select(Dlg::Left, {"BLANK"});
    Browse(Dlg::Right, Path("b.dir"));
    Select(Dlg::Right, {"GAMMA"});

    EXPECT_FALSE(Messages().contains(QString::fromLatin1(kInvalidFaxNumber)));
    EXPECT_EQ(EntriesOf(m_left), (std::vector<Entry>{kAcme, noNumber}));
}

TEST_F(AdvancedDirDlgTest, MoveAndCopyPointFromTheSideWithTheFocus)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme});
    Open(Path("a.dir"));
    EXPECT_EQ(Caption(Dlg::IDC_MOVE), ">> &Move >>");
    EXPECT_EQ(Caption(Dlg::IDC_COPY), ">> &Copy >>");

    for (const int id : {int(Dlg::IDC_RIGHT_DIRECTORY), int(Dlg::IDC_RIGHT_ENTRIES), int(Dlg::IDC_RIGHT_COMPANY),
                         int(Dlg::IDC_RIGHT_FAX_NUMBER), int(Dlg::IDC_RIGHT_ATTENTION)}) {
        Focus(Control<QWidget>(Dlg::IDC_LEFT_ENTRIES));
        ASSERT_EQ(m_dialog->ActiveSide(), Dlg::Left);
        Focus(Control<QWidget>(id));
        EXPECT_EQ(m_dialog->ActiveSide(), Dlg::Right) << id;
        EXPECT_EQ(Caption(Dlg::IDC_MOVE), "<< &Move <<") << id;
        EXPECT_EQ(Caption(Dlg::IDC_COPY), "<< &Copy <<") << id;
    }
    // A button takes the focus without changing sides.
    Focus(Control<QWidget>(Dlg::IDC_ADD));
    EXPECT_EQ(m_dialog->ActiveSide(), Dlg::Right);
}

TEST_F(AdvancedDirDlgTest, HelpOnAControlAsksForItsPopupAndHelpForTheDialogsTopic)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme});
    Open(Path("a.dir"));
    std::vector<HelpRequest> requests;
    const HelpRequestHandler earlier =
        SetHelpRequestHandler([&](const HelpRequest& request) { requests.push_back(request); });

    for (const int id : {int(Dlg::IDC_LEFT_ENTRIES), int(Dlg::IDC_RIGHT_FAX_NUMBER), int(Dlg::IDC_BROWSE)}) {
        Focus(Control<QWidget>(id));
        QTest::keyClick(Control<QWidget>(id), Qt::Key_F1);
    }
    Control<QPushButton>(Dlg::IDC_HELP)->click();
    SetHelpRequestHandler(earlier);

    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].contextId, 0x50000u + Dlg::IDC_LEFT_ENTRIES);
    EXPECT_EQ(requests[0].controlId, Dlg::IDC_LEFT_ENTRIES);
    EXPECT_EQ(requests[1].contextId, 0x50000u + Dlg::IDC_RIGHT_FAX_NUMBER);
    EXPECT_EQ(requests[2].contextId, 0x50000u + Dlg::IDC_BROWSE);
    EXPECT_EQ(requests[3].contextId, 0x20000u + Dlg::IDD);
}

// The picture of the dialog with a file on the left, BETA selected, and the
// host's directory on the right: both lists, BETA's texts, the host side's
// name, the buttons as the left side allows them, every text whole.
TEST_F(AdvancedDirDlgTest, ThePictureShowsBothSidesAndTheSelectedEntry)
{
    WriteHostDirectory({kDelta});
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta, kGamma});
    Open(Path("a.dir"));
    ChooseDirectory(Dlg::Right, QString::fromLatin1(kHostDirectory));
    Select(Dlg::Left, {"BETA"});

    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Advanced Directory Control"));
    EXPECT_EQ(ListCodes(Dlg::Left), (QStringList{"ACME", "BETA", "GAMMA"}));
    ASSERT_EQ(List(Dlg::Left)->selectedItems().size(), 1);
    EXPECT_EQ(List(Dlg::Left)->selectedItems().front()->text(), QStringLiteral("BETA"));
    EXPECT_EQ(ListCodes(Dlg::Right), QStringList{"DELTA"});
    EXPECT_EQ(DirectoryList(Dlg::Left)->currentText(), Path("a.dir"));
    EXPECT_EQ(DirectoryList(Dlg::Right)->currentText(), QString::fromLatin1(kHostDirectory));
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_COMPANY)->text(), QStringLiteral("Beta plc"));
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_FAX_NUMBER)->text(), QStringLiteral("0987-654"));
    EXPECT_EQ(Control<QLineEdit>(Dlg::IDC_LEFT_ATTENTION)->text(), QStringLiteral("Accounts"));
    // Towards the host's directory only a copy goes, and none at that.
    EXPECT_EQ(Caption(Dlg::IDC_MOVE), ">> &Move >>");
    EXPECT_FALSE(Enabled(Dlg::IDC_MOVE));
    EXPECT_FALSE(Enabled(Dlg::IDC_COPY));
    EXPECT_TRUE(Enabled(Dlg::IDC_ADD));
    EXPECT_TRUE(Enabled(Dlg::IDC_DELETE));
    ExpectControlsWhole(m_dialog.get());
    SaveScreenshot(m_dialog.get(), QStringLiteral("advanced-directory.png"));
}

// Browse through the real chooser to a file that is not there yet: the side
// gets a new, empty directory, entries are copied into it, and OK writes it.
TEST_F(AdvancedDirDlgTest, BrowseToANewNameThroughTheRealChooserThenCopy)
{
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
    Open(Path("a.dir"));
    const QString fresh = Path("other.dir");
    Browse(Dlg::Right, fresh);
    EXPECT_EQ(m_dialogs.Count(), 1);
    EXPECT_EQ(DirectoryList(Dlg::Right)->currentText(), fresh);
    EXPECT_TRUE(ListCodes(Dlg::Right).isEmpty());

    Select(Dlg::Left, {"ACME", "BETA"});
    Click(Dlg::IDC_COPY);
    EXPECT_EQ(ListCodes(Dlg::Right), (QStringList{"ACME", "BETA"}));
    QTest::mouseClick(Control<QPushButton>(IDOK), Qt::LeftButton);
    EXPECT_EQ(FileEntries(fresh), (std::vector<Entry>{kAcme, kBeta}));
    EXPECT_EQ(FileEntries(Path("a.dir")), (std::vector<Entry>{kAcme, kBeta}));
}

// What the user did in the dialog before its OK, and the files after a
// kill right after that OK: a.dir is the application's directory (ACME,
// BETA on disk), b.dir the right side's (GAMMA).
struct KillRow
{
    const char* name;
    std::vector<Entry> appFile;
    std::vector<Entry> otherFile;
};

void PrintTo(const KillRow& row, std::ostream* os)
{
    *os << row.name;
}

const KillRow kKills[] = {
    // The entry in exactly one file, the one it went to.
    {"move_right_to_left", {kAcme, kBeta, kGamma}, {}},
    {"move_left_to_right", {kBeta}, {kAcme, kGamma}},
    {"add_on_the_left", {kAcme, kBeta, kZulu}, {kGamma}},
    {"delete_on_the_left", {kAcme}, {kGamma}},
    {"typed_on_the_left", {{"ACME", "Acme Ltd", "0123 456", "Sales!"}, kBeta}, {kGamma}},
};

class AdvancedDirDlgKilledAfterOk : public AdvancedDirDlgTest, public ::testing::WithParamInterface<KillRow>
{};

TEST_P(AdvancedDirDlgKilledAfterOk, LosesAndDuplicatesNothing)
{
    const KillRow& row = GetParam();
    WriteDirectory(QStringLiteral("a.dir"), {kAcme, kBeta});
    WriteDirectory(QStringLiteral("b.dir"), {kGamma});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kParentFolder), m_folder.path());
    environment.insert(QStringLiteral("KWVD_PARENT_ROW"), QString::fromLatin1(row.name));

    const ChildRun run = RunTestCaseToCrashPoint(QStringLiteral("AdvancedDirDlgTest.ChildOksTheDialog"),
                                                 QStringLiteral("dialog-ok:Advanced Directory Control"), environment);

    ASSERT_EQ(run.end, ChildEnd::KilledAtPoint) << run;
    EXPECT_EQ(FileEntries(Path("a.dir")), row.appFile);
    EXPECT_EQ(FileEntries(Path("b.dir")), row.otherFile);
}

INSTANTIATE_TEST_SUITE_P(Rows, AdvancedDirDlgKilledAfterOk, ::testing::ValuesIn(kKills), NamedByRow);

TEST_F(AdvancedDirDlgTest, ChildOksTheDialog)
{
    if (!RunsAsCrashChild())
        GTEST_SKIP() << "the child of AdvancedDirDlgKilledAfterOk";
    const QString row = qEnvironmentVariable("KWVD_PARENT_ROW");
    Open(Path("a.dir"));
    Browse(Dlg::Right, Path("b.dir"));
    if (row == QLatin1String("move_right_to_left")) {
        Select(Dlg::Right, {"GAMMA"});
        Click(Dlg::IDC_MOVE);
    } else if (row == QLatin1String("move_left_to_right")) {
        Select(Dlg::Left, {"ACME"});
        Click(Dlg::IDC_MOVE);
    } else if (row == QLatin1String("add_on_the_left")) {
        Focus(List(Dlg::Left));
        m_dialogs.Answer(DirControlEntry(kZulu));
        Click(Dlg::IDC_ADD);
        m_dialogs.Settle();
    } else if (row == QLatin1String("delete_on_the_left")) {
        Select(Dlg::Left, {"BETA"});
        Click(Dlg::IDC_DELETE);
    } else {
        Select(Dlg::Left, {"ACME"});
        Focus(Control<QLineEdit>(Dlg::IDC_LEFT_ATTENTION));
        QTest::keyClick(Control<QLineEdit>(Dlg::IDC_LEFT_ATTENTION), Qt::Key_End);
        QTest::keyClicks(Control<QLineEdit>(Dlg::IDC_LEFT_ATTENTION), QStringLiteral("!"));
    }
    // OK from the program's event loop, as the user's click comes.
    QEventLoop loop;
    QTimer::singleShot(0, m_dialog.get(), [this] { Click(IDOK); });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ADD_FAILURE() << "still running 30 s after OK";
}

// The sweep of every edit of the dialog times every failure of either file
// (tests/support/DirectorySweep.h): a.dir is the application's directory on
// the left, b.dir is chosen on the right. After each edit the dialog shows
// what the files hold, and they hold the edit (no box) or what was there
// before it (one box); a kill at any write point loses no entry.
const SweepEntry kSweepAcme{"ACME", "Acme Ltd", "0123 456", "Sales"};
const SweepEntry kSweepBeta{"BETA", "Beta plc", "0987-654", "Accounts"};
const SweepEntry kSweepDelta{"DELTA", "Delta SA", "0033 1 22", "Ventes"};
const SweepEntry kSweepDeltaB{"DELTA", "Delta Group", "0033 9 99", "Achats"};
const SweepEntry kSweepGamma{"GAMMA", "Gamma GmbH", "0049 30 1", "Einkauf"};
const SweepEntry kSweepZulu{"ZULU", "Zulu Ltd", "0111", "Desk"};

const SweepState kSweepStart{Sorted({kSweepAcme, kSweepBeta, kSweepDelta}), Sorted({kSweepGamma, kSweepDeltaB})};

class AdvancedDirSweep;

struct SweepEdit
{
    const char* name;
    std::function<void(AdvancedDirSweep&)> act;
    std::function<void(SweepState&)> change; // what the edit makes of the files
    bool killEveryPointInCi = false;
};

void PrintTo(const SweepEdit& edit, std::ostream* os)
{
    *os << edit.name;
}

using SweepRow = std::tuple<SweepEdit, SweepFailure>;

void Without(SweepFile& file, const std::string& code)
{
    std::erase_if(file, [&](const SweepEntry& entry) { return entry.code == code; });
}

// The entry stored into a file as the dialog stores it: in place of the
// entry of its code, else beside the others.
void Store(SweepFile& file, const SweepEntry& entry)
{
    Without(file, entry.code);
    file.push_back(entry);
    file = Sorted(file);
}

class AdvancedDirSweep : public AdvancedDirDlgTest, public ::testing::WithParamInterface<SweepRow>
{
public:
    const SweepEdit& Edit() const { return std::get<0>(GetParam()); }
    const SweepFailure& Failure() const { return std::get<1>(GetParam()); }

    // The dialog over a.dir with b.dir chosen on the right, as the user
    // chooses it from the directory list.
    void OpenBoth()
    {
        m_files.emplace(SweepFolder(m_base));
        m_left.SetCurrentPath(m_files->B());
        ASSERT_TRUE(m_left.LoadDirectory());
        m_left.Close();
        Open(m_files->A());
        ChooseDirectory(Dlg::Right, m_files->B());
        ASSERT_EQ(DirectoryList(Dlg::Right)->currentText(), m_files->B());
        m_dialogs.OtherwiseAnswer(DialogAnswer::Button(QStringLiteral("OK")));
    }

    // The entries a side lists, with the texts its directory holds for each.
    SweepFile ShownOn(int side) const
    {
        SweepFile shown;
        CQorDir& directory = m_dialog->Directory(side);
        for (const QString& code : ListCodes(side)) {
            const std::string narrow = code.toStdString();
            if (directory.FindEntry(narrow)) {
                const CDirEntry* entry = directory.CurrentEntry();
                shown.push_back({entry->m_code, entry->m_company, entry->m_faxNumber, entry->m_attention});
            } else {
                shown.push_back({narrow, "<listed, not in its directory>", "", ""});
            }
        }
        return Sorted(shown);
    }

    void MoveOrCopy(int from, const char* code, int button)
    {
        Select(from, {QString::fromLatin1(code)});
        Click(button);
    }
    void Delete(int side, const char* code)
    {
        Select(side, {QString::fromLatin1(code)});
        Click(Dlg::IDC_DELETE);
    }
    void TypeAttention(int side, const char* code, const QString& text)
    {
        Select(side, {QString::fromLatin1(code)});
        auto* box = Control<QLineEdit>(side == Dlg::Left ? Dlg::IDC_LEFT_ATTENTION : Dlg::IDC_RIGHT_ATTENTION);
        Focus(box);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, text);
    }
    // "&Add" on the side, the entry typed into the directory control
    // dialog and OK; a dialog still open after a box is cancelled.
    void Add(int side, const SweepEntry& entry)
    {
        Focus(List(side));
        m_dialogs.Answer(
            TypeDirectoryEntry(QString::fromStdString(entry.code), QString::fromStdString(entry.company),
                               QString::fromStdString(entry.faxNumber), QString::fromStdString(entry.attention))
                .Then(
                    [](QWidget* dialog) {
                        if (dialog->isVisible())
                            QTest::mouseClick(RequireDialogControl<QPushButton>(dialog, CDirControlDlg::IDC_CANCEL),
                                              Qt::LeftButton);
                    },
                    QStringLiteral("Cancel, when still open")));
        Click(Dlg::IDC_ADD);
        m_dialogs.Settle();
    }
    void Close(int button)
    {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
        m_dialogs.Settle();
    }

    std::optional<SweepFiles> m_files;
    SweepLockWait m_lockWait;
};

const SweepEdit kSweepEdits[] = {
    {"move_a_to_b", [](AdvancedDirSweep& t) { t.MoveOrCopy(Dlg::Left, "ACME", Dlg::IDC_MOVE); },
     [](SweepState& s) {
         Without(s.a, "ACME");
         Store(s.b, kSweepAcme);
     },
     true},
    {"move_b_to_a", [](AdvancedDirSweep& t) { t.MoveOrCopy(Dlg::Right, "GAMMA", Dlg::IDC_MOVE); },
     [](SweepState& s) {
         Without(s.b, "GAMMA");
         Store(s.a, kSweepGamma);
     },
     true},
    {"move_over_b_to_a", [](AdvancedDirSweep& t) { t.MoveOrCopy(Dlg::Right, "DELTA", Dlg::IDC_MOVE); },
     [](SweepState& s) {
         Without(s.b, "DELTA");
         Store(s.a, kSweepDeltaB);
     },
     true},
    {"copy_a_to_b", [](AdvancedDirSweep& t) { t.MoveOrCopy(Dlg::Left, "ACME", Dlg::IDC_COPY); },
     [](SweepState& s) { Store(s.b, kSweepAcme); }},
    {"copy_b_to_a", [](AdvancedDirSweep& t) { t.MoveOrCopy(Dlg::Right, "GAMMA", Dlg::IDC_COPY); },
     [](SweepState& s) { Store(s.a, kSweepGamma); }},
    {"copy_over_a_to_b", [](AdvancedDirSweep& t) { t.MoveOrCopy(Dlg::Left, "DELTA", Dlg::IDC_COPY); },
     [](SweepState& s) { Store(s.b, kSweepDelta); }},
    {"delete_a", [](AdvancedDirSweep& t) { t.Delete(Dlg::Left, "BETA"); }, [](SweepState& s) { Without(s.a, "BETA"); }},
    {"delete_b", [](AdvancedDirSweep& t) { t.Delete(Dlg::Right, "GAMMA"); },
     [](SweepState& s) { Without(s.b, "GAMMA"); }},
    {"typed_a", [](AdvancedDirSweep& t) { t.TypeAttention(Dlg::Left, "ACME", QStringLiteral("!")); },
     [](SweepState& s) {
         Store(s.a, {"ACME", "Acme Ltd", "0123 456", "Sales!"});
     }},
    {"typed_b", [](AdvancedDirSweep& t) { t.TypeAttention(Dlg::Right, "GAMMA", QStringLiteral("!")); },
     [](SweepState& s) {
         Store(s.b, {"GAMMA", "Gamma GmbH", "0049 30 1", "Einkauf!"});
     }},
    {"add_a", [](AdvancedDirSweep& t) { t.Add(Dlg::Left, kSweepZulu); }, [](SweepState& s) { Store(s.a, kSweepZulu); }},
    {"add_b", [](AdvancedDirSweep& t) { t.Add(Dlg::Right, kSweepZulu); },
     [](SweepState& s) { Store(s.b, kSweepZulu); }},
    {"ok", [](AdvancedDirSweep& t) { t.Close(IDOK); }, [](SweepState&) {}},
    {"cancel", [](AdvancedDirSweep& t) { t.Close(IDCANCEL); }, [](SweepState&) {}},
};

TEST_P(AdvancedDirSweep, EachEntryStaysWhereTheUserSawIt)
{
    const SweepEdit& edit = Edit();
    SweepState after = kSweepStart;
    edit.change(after);
    if (!RunsAsCrashChild()) {
        SweepFiles(m_base).Write(kSweepStart);
    }
    OpenBoth();
    const int shownBefore = m_dialogs.Count();
    {
        const SweepFailureScope failure(Failure(), *m_files);
        edit.act(*this);
        m_dialogs.Settle();
    }
    if (RunsAsCrashChild()) {
        SweepStepDone();
        return;
    }
    const bool closed = !m_dialog->isVisible();
    const SweepState disk = m_files->Read();
    // A closed dialog shows nothing more: what it last showed was the start.
    const SweepState shown = closed ? disk : SweepState{ShownOn(Dlg::Left), ShownOn(Dlg::Right)};
    ExpectEditHeld(Failure(), kSweepStart, after, disk, shown, BoxesShownSince(m_dialogs, shownBefore));
    m_dialog.reset();

    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    SweepKills(QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name()), m_base,
               kSweepStart, after, SweepKillsOf(Failure(), edit.killEveryPointInCi),
               Failure().kind == SweepFailureKind::None);
}

INSTANTIATE_TEST_SUITE_P(Rows, AdvancedDirSweep,
                         ::testing::Combine(::testing::ValuesIn(kSweepEdits), ::testing::ValuesIn(kSweepFailures)),
                         [](const ::testing::TestParamInfo<SweepRow>& info) {
                             return std::string(std::get<0>(info.param).name) + "__" + std::get<1>(info.param).name;
                         });

} // namespace
