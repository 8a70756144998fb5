// The "Export To Server" dialog offscreen with the upload in the test's
// hands: the member name's check, the version, the controls while an upload
// runs and after it failed, and the picture of the dialog at that moment.

#include "designer/shell/host/ExportToAS400UsingSocketsDlg.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "platform/framework/Clock.h"
#include "shared/controls/PictureEx.h"
#include "tests/support/RowNames.h"
#include "tests/support/WholeText.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <vector>

namespace {

struct UploadCall
{
    QString member;
    int version;
    BOOL autoImport;
    BOOL overwrite;
};

class ExportToServerDialogTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize()));
        env.prompts->ClearRecorded();
    }

    // A dialog over the program's document whose upload is recorded and
    // answered with result.
    std::unique_ptr<CExportToAS400UsingSocketsDlg> Open(const QString& member, int version, int result = 0,
                                                        std::function<void(CExportToAS400UsingSocketsDlg&)> during = {})
    {
        auto dialog = std::make_unique<CExportToAS400UsingSocketsDlg>(
            doc, [this, result, during](const QString& name, int chosenVersion, BOOL autoImport, BOOL overwrite,
                                        SoxUploadMonitor* monitor) {
                calls.push_back({name, chosenVersion, autoImport, overwrite});
                EXPECT_EQ(monitor, m_dialog);
                if (during)
                    during(*m_dialog);
                return result;
            });
        m_dialog = dialog.get();
        dialog->m_memberName = member;
        dialog->m_version = version;
        dialog->m_autoImport = 1;
        dialog->OnInitDialog();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    std::vector<UploadCall> calls;
    CExportToAS400UsingSocketsDlg* m_dialog = nullptr;
};

TEST_F(ExportToServerDialogTest, OffersTheVersionsAndTheCurrentOne)
{
    auto dialog = Open(QStringLiteral("INVOICE"), 14);
    ASSERT_EQ(dialog->VersionCombo()->count(), 24);
    EXPECT_EQ(dialog->VersionCombo()->itemText(0), QStringLiteral("Version 28"));
    EXPECT_EQ(dialog->VersionCombo()->itemText(23), QStringLiteral("Version 5"));
    EXPECT_EQ(dialog->VersionCombo()->currentData().toInt(), 14);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export To Server"));
    EXPECT_EQ(dialog->AutoImportCheck()->text(), QStringLiteral("Automatically Import into KWVD"));
    EXPECT_TRUE(dialog->AutoImportCheck()->isChecked());
    EXPECT_FALSE(dialog->OverwriteCheck()->isChecked());
    EXPECT_TRUE(dialog->Picture()->IsGIF());
}

// The member name field shows a name of its whole length in the widest
// letter.
TEST_F(ExportToServerDialogTest, TheNameFieldShowsItsLongestNameWhole)
{
    auto dialog = Open(QString(), 28);
    QLineEdit* name = dialog->NameEdit();
    name->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(name, QString(CExportToAS400UsingSocketsDlg::kNameLength + 4, u'W'));
    ASSERT_EQ(name->text(), QString(CExportToAS400UsingSocketsDlg::kNameLength, u'W'));
    EXPECT_EQ(HiddenPixels(name), 0);
}

TEST_F(ExportToServerDialogTest, NameBeginningWithADigitIsOfferedCorrectedAndNoKeepsTheDialog)
{
    auto dialog = Open(QStringLiteral("2024REP"), 28);
    env.prompts->AnswerMessageBox(IDNO);
    dialog->ExportButton()->click();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("2024REP"));
    ASSERT_EQ(env.MessageTexts().size(), 1);
    EXPECT_TRUE(env.MessageTexts()[0].startsWith(
        QStringLiteral("The Filename 2024REP is invalid. Would you like to change it to #2024REP\u00A0?")))
        << env.MessageTexts()[0].toStdString();

    env.prompts->AnswerMessageBox(IDYES);
    dialog->ExportButton()->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].member, QStringLiteral("#2024REP"));
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("#2024REP"));
}

TEST_F(ExportToServerDialogTest, NoVersionSelectedUploadsTheNewest)
{
    auto dialog = Open(QStringLiteral("INVOICE"), 9, 1);
    dialog->VersionCombo()->setCurrentIndex(-1);
    dialog->OverwriteCheck()->setChecked(true);
    dialog->ExportButton()->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, 28);
    EXPECT_TRUE(calls[0].autoImport);
    EXPECT_TRUE(calls[0].overwrite);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ExportToServerDialogTest, ControlsWaitDuringTheUploadAndComeBackAfterAFailure)
{
    std::vector<bool> enabledDuring;
    bool playing = false;
    int waitCursors = 0;
    auto dialog = Open(QStringLiteral("INVOICE"), 28, 0, [&](CExportToAS400UsingSocketsDlg& d) {
        for (QWidget* control : std::initializer_list<QWidget*>{d.VersionCombo(), d.NameEdit(), d.AutoImportCheck(),
                                                                d.OverwriteCheck(), d.ExportButton(), d.CancelButton()})
            enabledDuring.push_back(control->isEnabled());
        playing = d.Picture()->IsPlaying();
        waitCursors = env.prompts->WaitCursorShowCount();
        // The picture moves on while the upload waits.
        const int frameAtStart = d.Picture()->FrameIndex();
        EXPECT_GT(d.Picture()->FrameCount(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.Picture()->FrameIndex() != frameAtStart; }, 5000));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
        EXPECT_TRUE(d.grab().save(QStringLiteral(KWVD_SCREENSHOT_DIR "/export-to-server-uploading.png")));
    });
    dialog->ExportButton()->click();

    ASSERT_EQ(calls.size(), 1u);
    // Only Cancel stays.
    EXPECT_EQ(enabledDuring, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_TRUE(playing);
    EXPECT_EQ(waitCursors, 1);
    // Failed: open again for another try.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Picture()->IsPlaying());
    for (QWidget* control :
         std::initializer_list<QWidget*>{dialog->VersionCombo(), dialog->NameEdit(), dialog->AutoImportCheck(),
                                         dialog->OverwriteCheck(), dialog->ExportButton(), dialog->CancelButton()})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

// Cancel, Escape and the close box during an upload all ask it to stop; the
// upload learns it when it next asks, and the dialog closes after it.
struct StopCase
{
    const char* name;
    std::function<void(CExportToAS400UsingSocketsDlg&)> stop;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportToServerStopTest : public ExportToServerDialogTest, public ::testing::WithParamInterface<StopCase>
{};

TEST_P(ExportToServerStopTest, StopsTheUploadAndCloses)
{
    const StopCase& c = GetParam();
    std::vector<bool> keepGoing;
    QString statusAfterStop;
    auto dialog = Open(QStringLiteral("INVOICE"), 28, 0, [&](CExportToAS400UsingSocketsDlg& d) {
        d.FileProgress(QStringLiteral("INVOICE.jvx"), 250, 999);
        keepGoing.push_back(d.KeepGoing());
        EXPECT_EQ(d.StatusLabel()->text(), QStringLiteral("Sending INVOICE.jvx: 250 of 999 bytes")) << c.name;
        c.stop(d);
        keepGoing.push_back(d.KeepGoing());
        statusAfterStop = d.StatusLabel()->text();
        EXPECT_TRUE(d.isVisible()) << c.name;
    });
    dialog->ExportButton()->click();
    EXPECT_EQ(keepGoing, (std::vector<bool>{true, false})) << c.name;
    EXPECT_EQ(statusAfterStop, QStringLiteral("Cancelling...")) << c.name;
    EXPECT_FALSE(dialog->isVisible()) << c.name;
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, ExportToServerStopTest,
    ::testing::Values(StopCase{"CancelButton",
                               [](CExportToAS400UsingSocketsDlg& d) {
                                   QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
                               }},
                      StopCase{"Escape", [](CExportToAS400UsingSocketsDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                      StopCase{"CloseBox", [](CExportToAS400UsingSocketsDlg& d) { d.close(); }}),
    NamedByRow);

// The bytes are shown as they go, but not more often than is of use.
TEST_F(ExportToServerDialogTest, ProgressShowsTheFileAndItsBytesAtMostSoOften)
{
    std::vector<QString> shown;
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    const kwvd::FixedClock clock(start);
    const auto after = [&start](int ms) { kwvd::Clock::SetFixed(start.addMSecs(ms)); };
    auto dialog = Open(QStringLiteral("INVOICE"), 28, 0, [&](CExportToAS400UsingSocketsDlg& d) {
        d.FileProgress(QStringLiteral("A.JVX"), 0, 300);
        shown.push_back(d.StatusLabel()->text());
        after(CExportToAS400UsingSocketsDlg::kProgressIntervalMs - 1);
        d.FileProgress(QStringLiteral("A.JVX"), 100, 300); // too soon
        shown.push_back(d.StatusLabel()->text());
        d.FileProgress(QStringLiteral("A.JVX"), 300, 300); // the end always shows
        shown.push_back(d.StatusLabel()->text());
        d.FileProgress(QStringLiteral("B.MMR"), 0, 9); // so does a new file
        shown.push_back(d.StatusLabel()->text());
        after(2 * CExportToAS400UsingSocketsDlg::kProgressIntervalMs - 2);
        d.FileProgress(QStringLiteral("B.MMR"), 2, 9); // too soon after B's start
        shown.push_back(d.StatusLabel()->text());
        after(2 * CExportToAS400UsingSocketsDlg::kProgressIntervalMs - 1);
        d.FileProgress(QStringLiteral("B.MMR"), 4, 9);
        shown.push_back(d.StatusLabel()->text());
        after(0); // the clock set back
        d.FileProgress(QStringLiteral("B.MMR"), 5, 9);
        shown.push_back(d.StatusLabel()->text());
    });
    dialog->ExportButton()->click();
    EXPECT_EQ(shown, (std::vector<QString>{"Sending A.JVX: 0 of 300 bytes", "Sending A.JVX: 0 of 300 bytes",
                                           "Sending A.JVX: 300 of 300 bytes", "Sending B.MMR: 0 of 9 bytes",
                                           "Sending B.MMR: 0 of 9 bytes", "Sending B.MMR: 4 of 9 bytes",
                                           "Sending B.MMR: 5 of 9 bytes"}));
    EXPECT_TRUE(dialog->StatusLabel()->text().isEmpty());
}

TEST_F(ExportToServerDialogTest, WithoutADocumentOnlyCloses)
{
    bool uploaded = false;
    CExportToAS400UsingSocketsDlg dialog(nullptr, [&uploaded](const QString&, int, BOOL, BOOL, SoxUploadMonitor*) {
        uploaded = true;
        return 1;
    });
    dialog.m_memberName = QStringLiteral("INVOICE");
    dialog.OnInitDialog();
    dialog.show();
    dialog.ExportButton()->click();
    EXPECT_FALSE(uploaded);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
