// Export Spooled File in the running designer, through the real host access
// library and its real boxes, against the test's emulated host: an export
// that fails once asks whether to retry, and the status line tells that the
// export ended only when a spooled file reached the queue.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/SpooledFile.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "hostaccess/export/ExportSpooledFileDialog.h"
#include "hostaccess/export/tests/ExportHostFixture.h"
#include "platform/clientaccess/Faults.h"
#include "platform/clientaccess/OutputQueues.h"
#include "platform/clientaccess/ResultCodes.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// After QAbstractItemView, which they use whole.
#include "tests/support/DialogSteps.h"
#include "tests/support/RealDialogs.h"

namespace {

// The system the user typed in the dialog may not be the preferences' one,
// and the host access library does not tell which it was: none is named.
const QString kEnded = QStringLiteral("Export Spooled File to the Server ended.");
const QString kNoneMade = QStringLiteral("Export Spooled File to the Server made no spooled file.");
const QString kRetryQuestion =
    QStringLiteral("An error occurred whilst exporting the spooled file, would you like to retry ?");

struct RetryCase
{
    const char* name;
    bool earlierExport; // a spooled file was exported before, which the status line told
    const char* answer; // to the retry question
    bool exported;
};

void PrintTo(const RetryCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpooledFileExportRetry : public ProgramTest, public ::testing::WithParamInterface<RetryCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AddExportHost());
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_DIR)));
        ASSERT_TRUE(app->GetServerAccess().IsLoaded());
        CPreferences& prefs = app->GetPreferences();
        prefs.DefaultSystem = kSystem;
        prefs.DefaultOutputQueue = QStringLiteral("QPRINT");
        prefs.DefaultOutputQueueLibrary = QStringLiteral("KWVD");
        doc->m_outputQueue = QStringLiteral("QPRINT");
        doc->m_outputQueueLibrary = QStringLiteral("KWVD");
        auto* lines = new CStringArray;
        lines->Add(QString());
        lines->Add(QStringLiteral("TOTAL"));
        ASSERT_TRUE(doc->GetSpooledFile()->SetPage(lines, 1));
    }

    void TearDown() override
    {
        kwvd::clientaccess::ClearInjectedFaults();
        ProgramTest::TearDown();
    }

    static size_t QueueSize()
    {
        return kwvd::clientaccess::SpooledFilesOf(kSystem, QStringLiteral("KWVD"), QStringLiteral("QPRINT")).size();
    }

    // The user names the new spooled file and presses OK; when the dialog
    // is still open after the boxes that OK brought (a retry), OK again.
    static DialogAnswer NameAndExport()
    {
        return DialogAnswer::Do(
            [](QWidget* dialog) {
                auto* name = FindDialogControl<QLineEdit>(dialog, CExportSpooledFileDialog::IDC_FILE_NAME);
                auto* ok = FindDialogControl<QPushButton>(dialog, CExportSpooledFileDialog::IDC_OK);
                ASSERT_NE(name, nullptr);
                ASSERT_NE(ok, nullptr);
                TypeOver(name, QStringLiteral("OWNPAGES"));
                EXPECT_EQ(name->text(), QStringLiteral("OWNPAGES"));
                QTest::mouseClick(ok, Qt::LeftButton);
                if (dialog->isVisible())
                    QTest::mouseClick(ok, Qt::LeftButton);
            },
            QStringLiteral("name, OK, and OK again while open"));
    }

    ScopedEmuhostStore store;
};

TEST_P(SpooledFileExportRetry, StatusLineTellsAnEndOnlyAfterAnExport)
{
    const RetryCase& c = GetParam();
    if (c.earlierExport) {
        RealDialogs dialogs;
        dialogs.Answer(NameAndExport());
        EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_EXPORT_SPOOLED_FILE));
        dialogs.Settle();
        ASSERT_EQ(QueueSize(), 1u);
        ASSERT_EQ(frame->GetStatusPane(0)->text(), kEnded);
    }
    const size_t queued = QueueSize();
    // The host refuses the next new spooled file.
    ASSERT_TRUE(
        kwvd::clientaccess::SetInjectedFault("cwbOBJ_CreateNewSplF", kCwbStoreError, "KWV4001", "Injected.", true));
    {
        RealDialogs dialogs;
        dialogs.Answer(NameAndExport())
            .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("KWV4001")))
            .Answer(DialogAnswer::Button(QString::fromLatin1(c.answer)).ForText(kRetryQuestion));
        EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_EXPORT_SPOOLED_FILE));
        dialogs.Settle();

        ASSERT_EQ(dialogs.Count(), 3) << dialogs.Texts().join(u'|').toStdString();
        EXPECT_EQ(dialogs.Shown()[0].kind, QStringLiteral("CExportSpooledFileDialogView"));
        EXPECT_EQ(dialogs.Shown()[2].text, kRetryQuestion);
    }

    EXPECT_EQ(QueueSize(), queued + (c.exported ? 1u : 0u));
    const QString told = frame->GetStatusPane(0)->text();
    if (c.exported) {
        EXPECT_EQ(told, kEnded);
    } else {
        EXPECT_EQ(told, kNoneMade);
    }

    // A new document starts without the last operation's end.
    doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(frame->GetStatusPane(0)->text(), QStringLiteral("Ready"));
}

const RetryCase kRetryCases[] = {
    {"RetryDeclined", false, "No", false},
    {"RetryDeclinedAfterAnExport", true, "No", false},
    {"RetriedAndExported", false, "Yes", true},
};

INSTANTIATE_TEST_SUITE_P(HostFault, SpooledFileExportRetry, ::testing::ValuesIn(kRetryCases), NamedByRow);

} // namespace
