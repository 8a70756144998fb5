// The spooled file to and from an emulated host of the test's own, through
// the real host access library the program loads: its dialogs driven as a
// user would, the document's pages, code page and queue checked after.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/SpooledFile.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/host/KWVDDataDlg.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "hostaccess/export/ExportSpooledFileDialog.h"
#include "hostaccess/import/SelSpooledFileDialog.h"
#include "platform/clientaccess/OutputQueues.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/SpooledPages.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// After QAbstractItemView, which they use whole.
#include "tests/support/ComboChoices.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/RealDialogs.h"

#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace host_spooled_file_end_to_end_test {

namespace {

const QString kMerrowFolder = QStringLiteral(KWVD_MERROW2_DIR);
const QString kOlderMerrowFolder = QStringLiteral(KWVD_MERROW2_OLDER_DIR);
const QString kSystem = QStringLiteral("KWVDSYS");
// The CCSID emuhost gives its first system.
constexpr int kHostCcsid = 285;

using Pages = std::vector<QStringList>;

// In the select dialog: the code page chosen in its list when one is given,
// Refresh, the file's row clicked, and OK; before is the user's part ahead
// of these.
DialogAnswer ChooseSpooledFile(const QString& file, int ccsid = 0, DialogAnswer::Step before = {})
{
    return DialogAnswer::Do(
        [file, ccsid, before](QWidget* dialog) {
            if (before)
                before(dialog);
            if (ccsid != 0) {
                auto* box = FindDialogControl<QComboBox>(dialog, CSelSpooledFileDialog::IDC_CODE_PAGE);
                ASSERT_NE(box, nullptr);
                const int index = box->findData(ccsid);
                ASSERT_GE(index, 0) << ccsid;
                ChooseInList(box, box->itemText(index), ComboRoad::Enter);
            }
            QTest::mouseClick(FindDialogControl<QPushButton>(dialog, CSelSpooledFileDialog::IDC_REFRESH),
                              Qt::LeftButton);
            auto* list = FindDialogControl<QTreeWidget>(dialog, CSelSpooledFileDialog::IDC_LIST);
            ASSERT_NE(list, nullptr);
            const QList<QTreeWidgetItem*> rows = list->findItems(file, Qt::MatchExactly, 0);
            ASSERT_EQ(rows.size(), 1) << file.toStdString();
            ClickRow(list, list->indexOfTopLevelItem(rows.front()));
            ASSERT_TRUE(rows.front()->isSelected());
            QTest::mouseClick(FindDialogControl<QPushButton>(dialog, CSelSpooledFileDialog::IDC_OK), Qt::LeftButton);
        },
        QStringLiteral("choose ") + file);
}

// The command run with the library's dialogs answered in turn; the boxes
// stay with the program's scripted prompts. Gives the dialogs shown.
std::vector<ShownDialog> RunWithDialogs(CMainFrame* frame, UINT command, std::initializer_list<DialogAnswer> answers)
{
    RealDialogs dialogs(RealDialogs::Prompts::Keep);
    for (const DialogAnswer& answer : answers)
        dialogs.Answer(answer);
    EXPECT_TRUE(frame->ExecuteCommand(command));
    dialogs.Settle();
    return dialogs.Shown();
}

class HostSpooledFileEndToEnd : public ProgramTest
{
protected:
    void SetUp() override
    {
        // emuhost init: the system KWVDSYS and the sample in KWVD/QPRINT.
        ASSERT_NO_FATAL_FAILURE(Emuhost({QStringLiteral("init")}));
        ASSERT_EQ(Queue().size(), 1u);
    }

    // What emuhost writes for the command, as a user at the host would run it.
    static QString Emuhost(const QStringList& arguments)
    {
        QProcess emuhost;
        emuhost.start(QStringLiteral(KWVD_EMUHOST_PROGRAM), arguments);
        EXPECT_TRUE(emuhost.waitForFinished(30000));
        EXPECT_EQ(emuhost.exitCode(), 0) << emuhost.readAllStandardError().toStdString();
        return QString::fromUtf8(emuhost.readAllStandardOutput());
    }

    // The program with the library found in folder, its preferences on the
    // emulated host.
    void Start(const QString& folder)
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), folder));
        ASSERT_TRUE(app->GetServerAccess().IsLoaded());
        CPreferences& prefs = app->GetPreferences();
        prefs.DefaultSystem = kSystem;
        prefs.DefaultLibrary = QStringLiteral("KWVD");
        prefs.DefaultOutputQueue = QStringLiteral("QPRINT");
        prefs.DefaultOutputQueueLibrary = QStringLiteral("KWVD");
        prefs.MaxSpooledFilePages = 20;
        env.prompts.Renew();
    }

    // Two pages of our own at a code page other than the host's, as one
    // undo step, the document saved since.
    void UseOwnPages()
    {
        {
            CDocChangeGuard change(doc);
            if (doc->GetCodePageId() == kHostCcsid)
                doc->SetCodePageId(37);
            for (int n = 1; n <= 2; ++n) {
                auto* lines = new CStringArray;
                lines->Add(QString());
                lines->Add(QStringLiteral("OWN PAGE %1").arg(n));
                lines->Add(QString());
                lines->Add(QStringLiteral("    TOTAL %1.00").arg(n * 21));
                ASSERT_TRUE(doc->GetSpooledFile()->SetPage(lines, n));
            }
            doc->SetModifiedFlag(TRUE);
        }
        doc->SetModifiedFlag(FALSE);
    }

    // What emuhost's sample holds, worked out by hand from its bytes: an
    // absolute move to line 1, column 1, new lines, a carriage return over
    // "TOTAL" whose blanks erase nothing, and a move to column 10.
    static Pages SamplePages()
    {
        return {
            {"", "KWVD SAMPLE REPORT", "", "INVOICE 1001  DATE 2026-03-04", "TOTAL 42.50", "         END OF PAGE 1"},
            {"", "", "", "    PAGE 2", "LAST LINE"}};
    }

    static std::vector<kwvd::clientaccess::SpooledFile> Queue()
    {
        return kwvd::clientaccess::SpooledFilesOf(kSystem, QStringLiteral("KWVD"), QStringLiteral("QPRINT"));
    }

    ScopedEmuhostStore store;
};

TEST_F(HostSpooledFileEndToEnd, ImportOfTheSampleReplacesThePagesAndCodePageAndUndoRestoresBoth)
{
    ASSERT_NO_FATAL_FAILURE(Start(kMerrowFolder));
    UseOwnPages();
    const Pages ownPages = SpooledPagesOf(*doc->GetSpooledFile());
    const int ownCcsid = doc->GetCodePageId();
    ASSERT_NE(ownCcsid, kHostCcsid);
    const Pages sample = SamplePages();
    ASSERT_EQ(sample.size(), 2u);

    env.prompts->AnswerMessageBox(IDNO);  // append?
    env.prompts->AnswerMessageBox(IDYES); // change the code page?
    ASSERT_EQ(
        RunWithDialogs(frame, ID_EDIT_IMPORT_SPOOLED_FILE, {ChooseSpooledFile(QStringLiteral("QSYSPRT"), kHostCcsid)})
            .size(),
        1u);

    EXPECT_EQ(env.MessageTexts(),
              (QStringList{QStringLiteral("Would you like to append this spooled file to the end of the currently "
                                          "loaded spooled file."),
                           QStringLiteral("Would you like to change the document codepage from %1 to %2 ?")
                               .arg(ownCcsid)
                               .arg(kHostCcsid)}));
    EXPECT_EQ(SpooledPagesOf(*doc->GetSpooledFile()), sample);
    EXPECT_EQ(doc->GetCodePageId(), kHostCcsid);
    EXPECT_EQ(doc->GetSpooledFile()->GetLoadedIdentity().GetFileName(), QStringLiteral("QSYSPRT"));
    EXPECT_EQ(doc->GetSpooledFile()->GetLoadedIdentity().GetOutputQueue(), QStringLiteral("QPRINT"));
    EXPECT_TRUE(doc->IsModified());

    ASSERT_TRUE(doc->CanUndo());
    doc->OnEditUndo();
    EXPECT_EQ(SpooledPagesOf(*doc->GetSpooledFile()), ownPages);
    EXPECT_EQ(doc->GetCodePageId(), ownCcsid);
}

TEST_F(HostSpooledFileEndToEnd, ExportedPagesReadBackFromTheHostAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(Start(kMerrowFolder));
    UseOwnPages();
    const Pages ownPages = SpooledPagesOf(*doc->GetSpooledFile());

    const std::vector<ShownDialog> shown = RunWithDialogs(
        frame, ID_EDIT_EXPORT_SPOOLED_FILE,
        {DialogAnswer::Do(
             [](QWidget* dialog) {
                 TypeOver(FindDialogControl<QLineEdit>(dialog, CExportSpooledFileDialog::IDC_FILE_NAME),
                          QStringLiteral("OWNPAGES"));
             },
             QStringLiteral("name OWNPAGES"))
             .Then(
                 [](QWidget* dialog) {
                     QTest::mouseClick(FindDialogControl<QPushButton>(dialog, CExportSpooledFileDialog::IDC_OK),
                                       Qt::LeftButton);
                 },
                 QStringLiteral("OK"))});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, QStringLiteral("CExportSpooledFileDialogView"));
    EXPECT_TRUE(env.MessageTexts().isEmpty()) << env.MessageTexts().join(u'|').toStdString();

    const std::vector<kwvd::clientaccess::SpooledFile> files = Queue();
    ASSERT_EQ(files.size(), 2u);
    const auto name = kwvd::clientaccess::SpooledFileAttribute(files[1], 104);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->text, QStringLiteral("OWNPAGES"));

    // Read back through the library into the same document, replacing.
    env.prompts.Renew();
    env.prompts->AnswerMessageBox(IDNO); // append?
    RunWithDialogs(frame, ID_EDIT_IMPORT_SPOOLED_FILE, {ChooseSpooledFile(QStringLiteral("OWNPAGES"))});
    EXPECT_EQ(env.MessageTexts().size(), 1) << env.MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(doc->GetSpooledFile()->GetLoadedIdentity().GetFileName(), QStringLiteral("OWNPAGES"));
    EXPECT_EQ(SpooledPagesOf(*doc->GetSpooledFile()), ownPages);
}

TEST_F(HostSpooledFileEndToEnd, TheOlderLibraryStoresTheQueueChosenInItsDialog)
{
    ASSERT_NO_FATAL_FAILURE(Start(kOlderMerrowFolder));
    ASSERT_EQ(app->GetServerAccess().FindEntryPoint("CreateSpooledFileList2"), nullptr);
    ASSERT_NE(app->GetServerAccess().FindEntryPoint("CreateSpooledFileList"), nullptr);
    doc->m_outputQueue = QStringLiteral("PRT01");
    doc->m_outputQueueLibrary = QStringLiteral("QUSRSYS");
    const Pages sample = SamplePages();

    // The dialog opens on the document's queue; the user turns to the
    // sample's, typing the library in lower case.
    RunWithDialogs(frame, ID_EDIT_IMPORT_SPOOLED_FILE,
                   {ChooseSpooledFile(QStringLiteral("QSYSPRT"), 0, [](QWidget* dialog) {
                       auto* queue = FindDialogControl<QLineEdit>(dialog, CSelSpooledFileDialog::IDC_OUTPUT_QUEUE);
                       auto* library = FindDialogControl<QLineEdit>(dialog, CSelSpooledFileDialog::IDC_LIBRARY);
                       ASSERT_NE(queue, nullptr);
                       ASSERT_NE(library, nullptr);
                       EXPECT_EQ(queue->text(), QStringLiteral("PRT01"));
                       EXPECT_EQ(library->text(), QStringLiteral("QUSRSYS"));
                       TypeOver(queue, QStringLiteral("QPRINT"));
                       TypeOver(library, QStringLiteral("kwvd"));
                   })});

    EXPECT_EQ(doc->m_outputQueue, QStringLiteral("QPRINT"));
    EXPECT_EQ(doc->m_outputQueueLibrary, QStringLiteral("KWVD"));
    EXPECT_EQ(SpooledPagesOf(*doc->GetSpooledFile()), sample);
    EXPECT_TRUE(doc->IsModified());
    // The document held no pages and the older list gives no code page back.
    EXPECT_TRUE(env.MessageTexts().isEmpty()) << env.MessageTexts().join(u'|').toStdString();
}

// The import gives the file's identity without a form type; the submission
// reaches the host and runs there without a message.
// Execute a WVD after each road by which a document gets its spooled file:
// OK on what the dialog shows (the WVD name typed where the document has
// none) submits CRTWVD, and the host's job log shows it.
enum class Road {
    NewDocument,
    LoadFromPc,
    HostImport,
    // Saved by an earlier build after a file of this computer was loaded:
    // its run parameters name no file and no user.
    OpenedWvdWithoutFileOrUser,
};

struct ExecuteRoad
{
    const char* name;
    Road road;
    // FILE, USRPRF, FORMTYPE and USRDTA as submitted; empty: the imported
    // file's own.
    QStringList expected;
};

void PrintTo(const ExecuteRoad& road, std::ostream* os)
{
    *os << road.name;
}

const ExecuteRoad kExecuteRoads[] = {
    {"NewDocument", Road::NewDocument, {"*ALL", "*ALL", "*ALL", "*ALL"}},
    {"LoadFromPc", Road::LoadFromPc, {"*ALL", "*ALL", "*ALL", "*ALL"}},
    {"HostImport", Road::HostImport, {}},
    {"OpenedWvdWithoutFileOrUser", Road::OpenedWvdWithoutFileOrUser, {"*ALL", "*ALL", "", "''"}},
};

class ExecuteAfterEveryRoad : public HostSpooledFileEndToEnd, public ::testing::WithParamInterface<ExecuteRoad>
{
protected:
    // A spooled file of this computer: UTF-16 lines, each after its four
    // print-control characters.
    QString LocalSpooledFile()
    {
        const QString path = QDir(tempFolder.path()).filePath(QStringLiteral("invoice.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const char* line : {"   1INVOICE 1001\n", "   2TOTAL 42.50\n"}) {
            const QString text = QString::fromLatin1(line);
            file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        }
        return path;
    }

    void LoadFromPc()
    {
        env.prompts->AnswerFile(LocalSpooledFile());
        ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_OPEN_LOCAL_SPOOLED_FILE));
        ASSERT_EQ(doc->GetSpooledFile()->GetPageCount(), 1);
    }

    // The document given its spooled file by the road; what the submission
    // should name.
    QStringList Take(const ExecuteRoad& c)
    {
        switch (c.road) {
        case Road::NewDocument:
            break;
        case Road::LoadFromPc:
            LoadFromPc();
            break;
        case Road::HostImport: {
            doc->SetCodePageId(kHostCcsid);
            RunWithDialogs(frame, ID_EDIT_IMPORT_SPOOLED_FILE, {ChooseSpooledFile(QStringLiteral("QSYSPRT"))});
            const SpooledFileIdentity imported = doc->GetSpooledFile()->GetLoadedIdentity();
            EXPECT_EQ(imported.GetFileName(), QStringLiteral("QSYSPRT"));
            return {imported.GetFileName(), imported.GetUserName(), imported.GetFormType(), imported.GetUserData()};
        }
        case Road::OpenedWvdWithoutFileOrUser: {
            LoadFromPc();
            {
                CDocChangeGuard change(doc);
                doc->GetRunParameters().GetIdentity().Clear();
                doc->SetModifiedFlag(TRUE);
            }
            const QString path = QDir(tempFolder.path()).filePath(QStringLiteral("invoice.wvd"));
            EXPECT_TRUE(doc->DoSave(path));
            EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_NEW));
            EXPECT_NE(app->OpenDocumentFile(path), nullptr);
            doc = app->GetDocument();
            EXPECT_TRUE(doc->GetRunParameters().GetIdentity().GetUserName().isEmpty());
            break;
        }
        }
        return c.expected;
    }

    QTemporaryDir tempFolder;
};

TEST_P(ExecuteAfterEveryRoad, SubmitsWhatTheDialogShows)
{
    const ExecuteRoad& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(kMerrowFolder));
    ASSERT_TRUE(tempFolder.isValid());
    const QStringList expected = Take(c);
    ASSERT_EQ(expected.size(), 4);
    env.prompts.Renew();

    QString shownUser;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do([&shownUser](QWidget* dialog) {
        shownUser = FindDialogControl<QLineEdit>(dialog, CKWVDDataDlg::IDC_USER)->text();
        TypeOver(FindDialogControl<QLineEdit>(dialog, CKWVDDataDlg::IDC_WVD_NAME), QStringLiteral("INVOICE"));
        QTest::mouseClick(FindDialogControl<QPushButton>(dialog, CKWVDDataDlg::IDC_OK), Qt::LeftButton);
    }));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_EXECUTE_WVD));
    dialogs.Settle();
    // The dialog, and no box after it: the end is told in the status bar.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].kind, QStringLiteral("CKWVDDataDlg"));

    EXPECT_EQ(shownUser, expected[1]);
    EXPECT_TRUE(env.MessageTexts().isEmpty()) << env.MessageTexts().join(u'|').toStdString();
    const QString submission = QStringLiteral("SBMJOB CMD(CRTWVD SFILE(*SLTSPL) FILE(%1) USRPRF(%2) "
                                              "OUTQ(KWVD/QPRINT) FORMTYPE(%3) USRDTA(%4) SPLSTS(*HLD) MOUTQ() "
                                              "WVDNAM(INVOICE/KWVD/APRTPDM))")
                                   .arg(expected[0], expected[1], expected[2], expected[3]);
    // The log's entry is the time, the job and the command; the host's
    // messages for it would follow on indented lines.
    const QString log = Emuhost({QStringLiteral("joblog"), kSystem});
    const QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << log.toStdString();
    EXPECT_TRUE(lines.back().endsWith(u' ' + submission)) << log.toStdString();
    // The request that went is the document's now, and the status bar says
    // what went where.
    EXPECT_EQ(doc->GetRunParameters().GetIdentity().GetUserName(), expected[1]);
    EXPECT_EQ(frame->GetStatusPane(0)->text(),
              QStringLiteral("CRTWVD submitted on KWVDSYS: WVD INVOICE/KWVD over spooled file %1 of KWVD/QPRINT.")
                  .arg(expected[0]));
}

INSTANTIATE_TEST_SUITE_P(Roads, ExecuteAfterEveryRoad, ::testing::ValuesIn(kExecuteRoads), NamedByRow);

// An empty field the host needs is refused in the dialog itself: it stays
// open with everything typed, and nothing is submitted.
TEST_F(HostSpooledFileEndToEnd, AnEmptyUserIsRefusedInTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(Start(kMerrowFolder));
    const QString logBefore = Emuhost({QStringLiteral("joblog"), kSystem});
    QString wvdAfter;
    bool stillOpen = false;
    bool focusOnUser = false;
    RealDialogs dialogs;
    dialogs
        .Answer(DialogAnswer::Do(
                    [&](QWidget* dialog) {
                        TypeOver(FindDialogControl<QLineEdit>(dialog, CKWVDDataDlg::IDC_WVD_NAME),
                                 QStringLiteral("INVOICE"));
                        TypeOver(FindDialogControl<QLineEdit>(dialog, CKWVDDataDlg::IDC_USER), QString());
                        QTest::mouseClick(FindDialogControl<QPushButton>(dialog, CKWVDDataDlg::IDC_OK), Qt::LeftButton);
                        // The box has been answered by now.
                        stillOpen = dialog->isVisible();
                        wvdAfter = FindDialogControl<QLineEdit>(dialog, CKWVDDataDlg::IDC_WVD_NAME)->text();
                        focusOnUser =
                            NextKeyTarget(dialog) == FindDialogControl<QLineEdit>(dialog, CKWVDDataDlg::IDC_USER);
                    },
                    QStringLiteral("empty user, OK"))
                    .ThenKey(Qt::Key_Escape))
        .Answer(DialogAnswer::Button(QStringLiteral("OK")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_EXECUTE_WVD));
    dialogs.Settle();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(wvdAfter, QStringLiteral("INVOICE"));
    EXPECT_TRUE(focusOnUser);
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Shown()[1].text, QStringLiteral("Enter a value for \"User\" in \"Input Spooled File\"."));
    EXPECT_EQ(dialogs.Shown()[1].icon, QMessageBox::Warning);
    EXPECT_EQ(Emuhost({QStringLiteral("joblog"), kSystem}), logBefore);
}

} // namespace

} // namespace host_spooled_file_end_to_end_test
