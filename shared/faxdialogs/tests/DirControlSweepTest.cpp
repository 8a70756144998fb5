// The directory control dialog of both programs swept over every edit
// (Add of a new and of a known name, Delete, OK, Cancel) times every
// failure of its file (tests/support/DirectorySweep.h), through the real
// dialog and its real boxes: after each edit the dialog and its directory
// show what the file holds, and the file holds the edit (no box) or what
// was there before it (one box); a kill of the program at any write point
// or once the edit has ended loses no entry the user saw stored.

#include "shared/faxdialogs/DirControlDlg.h"
#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"

#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/DirectorySweep.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const SweepEntry kAcme{"ACME", "Acme Ltd", "0123 456", "Sales"};
const SweepEntry kAcmeChanged{"ACME", "Acme Group", "0123 999", "Buying"};
const SweepEntry kBeta{"BETA", "Beta plc", "0987-654", "Accounts"};
const SweepEntry kZulu{"ZULU", "Zulu Ltd", "0111", "Desk"};
const SweepEntry kGamma{"GAMMA", "Gamma GmbH", "0049 30 1", "Einkauf"};

const SweepState kStart{Sorted({kAcme, kBeta}), {kGamma}};

class DirControlSweep;

struct DirControlEdit
{
    const char* name;
    std::function<void(DirControlSweep&)> act;
    std::function<void(SweepState&)> change;
};

struct DirControlForm
{
    const char* name;
    DirVariant variant;
};

void PrintTo(const DirControlEdit& edit, std::ostream* os)
{
    *os << edit.name;
}

void PrintTo(const DirControlForm& form, std::ostream* os)
{
    *os << form.name;
}

const DirControlForm kForms[] = {{"library", DirVariant::Library}, {"client", DirVariant::Client}};

// The failures of the file the dialog edits.
std::vector<SweepFailure> FailuresOfA()
{
    std::vector<SweepFailure> failures;
    for (const SweepFailure& failure : kSweepFailures)
        if (failure.file != 1)
            failures.push_back(failure);
    return failures;
}

using DirControlRow = std::tuple<DirControlForm, DirControlEdit, SweepFailure>;

class DirControlSweep : public ::testing::TestWithParam<DirControlRow>
{
protected:
    DirControlSweep() { faxdir::RegisterDirectoryClasses(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_base = SweepFolder(m_folder.path());
        m_files.emplace(m_base);
        if (!RunsAsCrashChild())
            m_files->Write(kStart);
        m_dir = std::make_unique<CQorDir>(Variant());
        m_dir->SetDataFolder(m_base + u'/');
        m_dir->SetHostFolder(m_base + u'/');
        m_dir->SetValidFaxChars("0123456789 -");
        m_dir->SetCurrentPath(m_files->A());
        ASSERT_TRUE(m_dir->LoadDirectory());
        m_dialog = std::make_unique<CDirControlDlg>(Variant(), *m_dir);
        ShowActive(m_dialog.get());
        m_dialogs.OtherwiseAnswer(DialogAnswer::Button(QStringLiteral("OK")));
    }
    void TearDown() override
    {
        m_dialogs.Settle();
        m_dialog.reset();
        m_dir->Close();
    }

public:
    DirVariant Variant() const { return std::get<0>(GetParam()).variant; }
    const DirControlEdit& Edit() const { return std::get<1>(GetParam()); }
    const SweepFailure& Failure() const { return std::get<2>(GetParam()); }

    const DirControlIds& Ids() const { return CDirControlDlg::Ids(Variant()); }
    template <class Widget>
    Widget* Control(int id) const
    {
        return RequireDialogControl<Widget>(m_dialog.get(), id);
    }
    void Click(int id) const { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }

    // The entry's four texts typed over what the boxes hold.
    void TypeEntry(const SweepEntry& entry) const
    {
        TypeOver(m_dialog->NameList(), QString::fromStdString(entry.code));
        TypeOver(Control<QLineEdit>(Ids().company), QString::fromStdString(entry.company));
        TypeOver(Control<QLineEdit>(Ids().faxNumber), QString::fromStdString(entry.faxNumber));
        TypeOver(Control<QLineEdit>(Ids().attention), QString::fromStdString(entry.attention));
    }
    void TypeName(const std::string& code) const { TypeOver(m_dialog->NameList(), QString::fromStdString(code)); }

    std::string ListedNames() const
    {
        QStringList names;
        for (int i = 0; i < m_dialog->NameList()->count(); ++i)
            names << m_dialog->NameList()->itemText(i);
        return names.join(u' ').toStdString();
    }

    QTemporaryDir m_folder;
    QString m_base;
    std::optional<SweepFiles> m_files;
    SweepLockWait m_lockWait;
    RealDialogs m_dialogs;
    std::unique_ptr<CQorDir> m_dir;
    std::unique_ptr<CDirControlDlg> m_dialog;
};

const DirControlEdit kEdits[] = {
    {"add_new",
     [](DirControlSweep& t) {
         t.TypeEntry(kZulu);
         t.Click(t.Ids().add);
     },
     [](SweepState& s) {
         s.a = Sorted({kAcme, kBeta, kZulu});
     }},
    {"add_known",
     [](DirControlSweep& t) {
         t.TypeEntry(kAcmeChanged);
         t.Click(t.Ids().add);
     },
     [](SweepState& s) {
         s.a = Sorted({kAcmeChanged, kBeta});
     }},
    {"delete",
     [](DirControlSweep& t) {
         t.TypeName("BETA");
         t.Click(t.Ids().del);
     },
     [](SweepState& s) { s.a = {kAcme}; }},
    {"ok_new",
     [](DirControlSweep& t) {
         t.TypeEntry(kZulu);
         t.Click(CDirControlDlg::IDC_OK);
     },
     [](SweepState& s) {
         s.a = Sorted({kAcme, kBeta, kZulu});
     }},
    {"cancel", [](DirControlSweep& t) { t.Click(CDirControlDlg::IDC_CANCEL); }, [](SweepState&) {}},
};

TEST_P(DirControlSweep, EachEntryStaysWhereTheUserSawIt)
{
    SweepState after = kStart;
    Edit().change(after);
    const int shownBefore = m_dialogs.Count();
    {
        const SweepFailureScope failure(Failure(), *m_files);
        Edit().act(*this);
        m_dialogs.Settle();
    }
    if (RunsAsCrashChild()) {
        SweepStepDone();
        return;
    }
    const SweepState disk = m_files->Read();
    // The directory the dialog edits holds what the file holds, and an open
    // dialog lists exactly its names.
    const SweepState shown{EntriesOfDirectory(*m_dir), disk.b};
    if (m_dialog->isVisible()) {
        QStringList names;
        for (const SweepEntry& entry : disk.a)
            names << QString::fromStdString(entry.code);
        EXPECT_EQ(ListedNames(), names.join(u' ').toStdString()) << "the names listed are not the file's";
    }
    ExpectEditHeld(Failure(), kStart, after, disk, shown, BoxesShownSince(m_dialogs, shownBefore));

    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    SweepKills(QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name()), m_folder.path(),
               kStart, after, SweepKillsOf(Failure(), false), Failure().kind == SweepFailureKind::None);
}

INSTANTIATE_TEST_SUITE_P(Rows, DirControlSweep,
                         ::testing::Combine(::testing::ValuesIn(kForms), ::testing::ValuesIn(kEdits),
                                            ::testing::ValuesIn(FailuresOfA())),
                         [](const ::testing::TestParamInfo<DirControlRow>& info) {
                             return std::string(std::get<0>(info.param).name) + "__" + std::get<1>(info.param).name
                                    + "__" + std::get<2>(info.param).name;
                         });

} // namespace
