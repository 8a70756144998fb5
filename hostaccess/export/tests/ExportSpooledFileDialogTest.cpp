// Dialog 10101 driven offscreen over the emulated host: what it shows, what
// OK leads to, the retry question and the histories; and the entry point.
// The user's part is typed and clicked on the dialog shown and active, and
// the boxes OK brings are answered as they come up.

#include "hostaccess/CallFrame.h"
#include "hostaccess/MerrowApp.h"
#include "hostaccess/api/EntryPoints.h"
#include "hostaccess/export/ExportSpooledFileDialogView.h"
#include "hostaccess/export/tests/ExportHostFixture.h"
#include "hostaccess/export/tests/OwnedPages.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/controls/ACEdit.h"
#include "shared/controls/CCSIDComboBox.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

extern "C" BOOL ExportSpooledFile(const QString* system, SpooledFileIdentity* identity, SpooledPageList** pages,
                                  int* pageSize, int ccsid, int mode);

static_assert(std::is_same_v<decltype(&ExportSpooledFile), ExportSpooledFileProc>);

namespace {

using Dialog = CExportSpooledFileDialog;
using OkResult = CExportSpooledFileDialog::OkResult;

SpooledFileIdentity Loaded()
{
    SpooledFileIdentity identity;
    identity.SetOutputQueue(QStringLiteral("QPRINT"));
    identity.SetOutputQueueLibrary(QStringLiteral("KWVD"));
    identity.SetFileName(QStringLiteral("QSYSPRT"));
    identity.SetUserData(QStringLiteral("SAMPLE"));
    identity.SetUserName(QStringLiteral("SOMEONE"));
    return identity;
}

QLineEdit* EditOf(QWidget& dialog, int id)
{
    return qobject_cast<QLineEdit*>(FindDialogControl(&dialog, id));
}

void Type(QWidget& dialog, int id, const QString& text)
{
    QLineEdit* edit = EditOf(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    TypeOver(edit, text);
    // A history's completion list may have opened over the field.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

void ClickOk(QWidget& dialog)
{
    auto* ok = qobject_cast<QPushButton*>(FindDialogControl(&dialog, Dialog::IDC_OK));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

const QString kRetryQuestion =
    QStringLiteral("An error occurred whilst exporting the spooled file, would you like to retry ?");

// The boxes a failed export brings: the host's message, then the retry
// question answered with answer.
void AnswerFailedExport(RealDialogs& dialogs, const QString& answer)
{
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("KWV4001")))
        .Answer(DialogAnswer::Button(answer).ForText(kRetryQuestion));
}

// The history the library keeps for one field.
QStringList History(const char* subKey)
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const std::optional<kwvd::RegistryKey> key =
        store.OpenKey(kwvd::RegistryRoot::CurrentUser,
                      CMerrowApp::Instance().GetProfileKeyPath() + u'\\' + QString::fromLatin1(subKey));
    QStringList texts;
    if (!key)
        return texts;
    for (int i = 0;; ++i) {
        const std::optional<kwvd::RegistryValue> value = store.ReadValue(*key, QStringLiteral("SearchString%1").arg(i));
        if (!value)
            return texts;
        texts << value->ToText();
    }
}

class ExportDialog : public ExportHostFixture
{
protected:
    // A dialog preset as the entry point presets it, shown and active.
    std::unique_ptr<CExportSpooledFileDialogView> Open(int mode = Dialog::kModePages, int ccsid = 37)
    {
        auto dialog = std::make_unique<CExportSpooledFileDialogView>();
        Dialog& model = dialog->Model();
        model.system = kSystem;
        model.identity.CopyFrom(Loaded());
        model.pages = &pages.List();
        model.pageSize[0] = 80;
        model.pageSize[1] = 20;
        model.ccsid = ccsid;
        model.mode = mode;
        ShowActive(dialog.get());
        return dialog;
    }

    OwnedPages pages{{"", "TOTAL"}};
};

TEST_F(ExportDialog, OpensWithTheIdentityAndTheCodePage)
{
    struct Case
    {
        const char* name;
        int mode;
        int ccsid;
        bool codePageEnabled;
        int selectedCcsid;
    };
    const Case cases[] = {
        {"pages at 37", Dialog::kModePages, 37, true, 37},
        {"pages at 930", Dialog::kModePages, 930, true, 930},
        {"pages at 0: none selected, the system's", Dialog::kModePages, 0, true, 0},
        {"raw: nothing to convert", Dialog::kModeRaw, 37, false, 0},
    };
    for (const Case& c : cases) {
        auto dialog = Open(c.mode, c.ccsid);

        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export Spooled File")) << c.name;
        EXPECT_EQ(EditOf(*dialog, Dialog::IDC_SYSTEM)->text(), kSystem) << c.name;
        EXPECT_EQ(EditOf(*dialog, Dialog::IDC_OUTPUT_QUEUE)->text(), QStringLiteral("QPRINT")) << c.name;
        EXPECT_EQ(EditOf(*dialog, Dialog::IDC_LIBRARY)->text(), QStringLiteral("KWVD")) << c.name;
        EXPECT_EQ(EditOf(*dialog, Dialog::IDC_FILE_NAME)->text(), QStringLiteral("QSYSPRT")) << c.name;
        EXPECT_EQ(EditOf(*dialog, Dialog::IDC_USER_DATA)->text(), QStringLiteral("SAMPLE")) << c.name;
        EXPECT_EQ(dialog->CodePageBox()->isEnabled(), c.codePageEnabled) << c.name;
        EXPECT_EQ(dialog->CodePageBox()->SelectedCCSID(), c.selectedCcsid) << c.name;
        for (const int id : {Dialog::IDC_SYSTEM, Dialog::IDC_OUTPUT_QUEUE, Dialog::IDC_LIBRARY, Dialog::IDC_FILE_NAME,
                             Dialog::IDC_USER_DATA})
            EXPECT_NE(dialog->Completion(id)->m_iType, -1) << c.name << " field " << id;
    }
}

TEST_F(ExportDialog, OkExportsTakesTheFieldsAndWritesTheHistories)
{
    auto dialog = Open();
    Type(*dialog, Dialog::IDC_LIBRARY, QStringLiteral("kwvd"));
    Type(*dialog, Dialog::IDC_FILE_NAME, QStringLiteral("copy"));
    Type(*dialog, Dialog::IDC_USER_DATA, QStringLiteral("again"));

    ClickOk(*dialog);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->LastResult(), OkResult::CloseExported);
    const Dialog& model = dialog->Model();
    EXPECT_EQ(model.identity.GetOutputQueueLibrary(), QStringLiteral("kwvd"));
    EXPECT_EQ(model.identity.GetFileName(), QStringLiteral("copy"));
    EXPECT_EQ(model.identity.GetUserData(), QStringLiteral("again"));
    EXPECT_EQ(model.library, QStringLiteral("KWVD"));
    const std::vector<kwvd::clientaccess::SpooledFile> files = Queue();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(SpooledFileAttribute(files[0], 104)->text, QStringLiteral("COPY"));
    EXPECT_EQ(SpooledFileAttribute(files[0], 116)->text, QStringLiteral("AGAIN"));
    EXPECT_EQ(Data(files[0]), QByteArray::fromHex("34C00134C401E3D6E3C1D3"));
    EXPECT_TRUE(prompts.Texts().isEmpty());

    dialog.reset(); // the histories are saved when the window goes
    EXPECT_EQ(History(CMerrowApp::kHistorySystemName), QStringList{kSystem});
    EXPECT_EQ(History(CMerrowApp::kHistoryOutputQueue), QStringList{"QPRINT"});
    EXPECT_EQ(History(CMerrowApp::kHistoryLibrary), QStringList{"KWVD"});
    EXPECT_EQ(History(CMerrowApp::kHistoryFileName), QStringList{"copy"});
    EXPECT_EQ(History(CMerrowApp::kHistoryUserData), QStringList{"again"});
}

TEST_F(ExportDialog, OkThatCannotGoOnKeepsTheDialogOpen)
{
    struct Case
    {
        const char* name;
        int field;
        QString text;
        QString message;   // empty: none
        bool typed = true; // else longer than the field takes
    };
    const Case cases[] = {
        {"empty queue: nothing visible", Dialog::IDC_OUTPUT_QUEUE, "", ""},
        {"unknown queue: the host's message", Dialog::IDC_OUTPUT_QUEUE, "NOSUCHQ", "NOSUCHQ"},
        {"queue of 11 characters", Dialog::IDC_OUTPUT_QUEUE, "ABCDEFGHIJK", "Enter no more than 10 characters.", false},
        {"file name of 11 characters", Dialog::IDC_FILE_NAME, "ABCDEFGHIJK", "Enter no more than 10 characters.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = Open();
        QLineEdit* field = EditOf(*dialog, c.field);
        if (c.typed) {
            Type(*dialog, c.field, c.text);
        } else {
            // Typing stops at the field's length.
            Type(*dialog, c.field, c.text);
            EXPECT_EQ(field->text(), c.text.chopped(1));
            // Nor does the caller's record hold more; OK still checks it.
            field->setText(c.text);
        }
        EXPECT_EQ(field->text(), c.text);
        RealDialogs dialogs;
        if (!c.message.isEmpty())
            dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(c.message));

        ClickOk(*dialog);
        dialogs.Settle();

        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->LastResult(), OkResult::StayOpen);
        EXPECT_EQ(dialogs.Count(), c.message.isEmpty() ? 0 : 1) << dialogs.Texts().join(u'|').toStdString();
        if (!c.typed) {
            EXPECT_EQ(NextKeyTarget(dialog.get()), field) << "the refused field has the focus";
        }
        EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
        EXPECT_TRUE(Queue().empty());
        EXPECT_TRUE(History(CMerrowApp::kHistoryOutputQueue).isEmpty());
    }
}

TEST_F(ExportDialog, FailedExportAsksToRetry)
{
    auto dialog = Open();
    ASSERT_TRUE(
        kwvd::clientaccess::SetInjectedFault("cwbOBJ_CreateNewSplF", kCwbStoreError, "KWV4001", "Injected.", true));
    {
        RealDialogs dialogs;
        AnswerFailedExport(dialogs, QStringLiteral("Yes"));

        ClickOk(*dialog);
        dialogs.Settle();

        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialogs.Count(), 2) << dialogs.Texts().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.Texts()[0].contains(QStringLiteral("KWV4001")));
        EXPECT_EQ(dialogs.Texts()[1], kRetryQuestion);
        EXPECT_EQ(dialogs.Shown()[1].buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    }

    // The fault was used up: the retry goes through.
    ClickOk(*dialog);

    EXPECT_EQ(dialog->LastResult(), OkResult::CloseExported);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Queue().size(), 1u);
}

TEST_F(ExportDialog, DeclinedRetryClosesButKeepsTheFailure)
{
    auto dialog = Open();
    ASSERT_TRUE(
        kwvd::clientaccess::SetInjectedFault("cwbOBJ_CreateNewSplF", kCwbStoreError, "KWV4001", "Injected.", true));
    RealDialogs dialogs;
    AnswerFailedExport(dialogs, QStringLiteral("No"));

    ClickOk(*dialog);
    dialogs.Settle();

    EXPECT_EQ(dialogs.Count(), 2) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->LastResult(), OkResult::CloseFailed);
    dialog.reset();
    EXPECT_EQ(History(CMerrowApp::kHistoryOutputQueue), QStringList{"QPRINT"});
}

struct RetryCase
{
    const char* name;
    const char* failing; // the operation that fails once
    const char* answer;  // the button clicked on the retry question
    size_t filesLeft;
};

void PrintTo(const RetryCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportRetry : public ExportDialog, public ::testing::WithParamInterface<RetryCase>
{};

TEST_P(ExportRetry, LeavesExactlyTheSpooledFileThatWasFinished)
{
    const RetryCase& c = GetParam();
    auto dialog = Open();
    ASSERT_TRUE(kwvd::clientaccess::SetInjectedFault(c.failing, kCwbStoreError, "KWV4001", "Injected.", true));
    {
        RealDialogs dialogs;
        AnswerFailedExport(dialogs, QString::fromLatin1(c.answer));

        ClickOk(*dialog);
        dialogs.Settle();
        ASSERT_EQ(dialogs.Count(), 2) << c.name << ": " << dialogs.Texts().join(u'|').toStdString();
        EXPECT_EQ(dialogs.Texts()[1], kRetryQuestion) << c.name;
    }
    if (QString::fromLatin1(c.answer) == QStringLiteral("Yes"))
        ClickOk(*dialog);

    EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.name;
    ASSERT_EQ(Queue().size(), c.filesLeft) << c.name;
    if (c.filesLeft == 1) {
        EXPECT_EQ(Data(Queue().front()), QByteArray::fromHex("34C00134C401E3D6E3C1D3")) << c.name;
    }
}

const RetryCase kRetryCases[] = {
    {"WriteFailedThenRetried", "cwbOBJ_WriteNewSplF", "Yes", 1},
    {"WriteFailedAndRetryDeclined", "cwbOBJ_WriteNewSplF", "No", 0},
    {"CloseFailedThenRetried", "cwbOBJ_CloseNewSplF", "Yes", 1},
    {"CloseFailedAndRetryDeclined", "cwbOBJ_CloseNewSplF", "No", 0},
};

INSTANTIATE_TEST_SUITE_P(Failures, ExportRetry, ::testing::ValuesIn(kRetryCases), NamedByRow);

TEST_F(ExportDialog, Screenshot)
{
    auto dialog = Open();
    QApplication::processEvents();
    const QImage shot = dialog->grab().toImage();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    ASSERT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/export-spooled-file-10101.png")));
    // Every label was found in the string table.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("???"))) << label->text().toStdString();
}

// The entry point runs the dialog modally: the user's part is played with
// the mouse and keys once the dialog is up and active, and so are the boxes
// and file choosers it brings.
class ExportEntryPoint : public ExportHostFixture
{
protected:
    // The dialog answered by user, then each box it brings by the answers
    // in boxes; the texts of those boxes are kept in boxTexts.
    BOOL Run(const DialogAnswer& user, int mode = 0, const std::vector<DialogAnswer>& boxes = {})
    {
        RealDialogs dialogs;
        dialogs.Answer(user);
        for (const DialogAnswer& box : boxes)
            dialogs.Answer(box);
        SpooledPageList* list = &pages.List();
        int pageSize[2] = {80, 20};
        const QString system = kSystem;
        const BOOL result = ExportSpooledFile(&system, &identity, &list, pageSize, 37, mode);
        dialogs.Settle();
        EXPECT_EQ(dialogs.Count(), 1 + static_cast<int>(boxes.size())) << dialogs.Titles().join(u'|').toStdString();
        if (dialogs.Count() >= 1) {
            EXPECT_EQ(dialogs.Shown().front().kind, QStringLiteral("CExportSpooledFileDialogView"));
        }
        boxTexts = dialogs.Texts().mid(1);
        return result;
    }

    QStringList boxTexts;

    // The file name typed over the one shown, then OK pressed.
    static DialogAnswer NameThenOk(const QString& name, DialogAnswer::Step before = {})
    {
        return DialogAnswer::Do(
                   [name, before](QWidget* dialog) {
                       if (before)
                           before(dialog);
                       TypeOver(FindDialogControl(dialog, Dialog::IDC_FILE_NAME), name);
                   },
                   QStringLiteral("name ") + name)
            .Then([](QWidget* dialog) { QTest::mouseClick(FindDialogControl(dialog, Dialog::IDC_OK), Qt::LeftButton); },
                  QStringLiteral("OK"));
    }

    SpooledFileIdentity identity = Loaded();
    OwnedPages pages{{"", "TOTAL"}, {"", "", "END"}};
};

TEST_F(ExportEntryPoint, OkExportsAndLeavesTheCallersRecord)
{
    EXPECT_EQ(Run(NameThenOk(QStringLiteral("NEWNAME"))), TRUE);

    const std::vector<kwvd::clientaccess::SpooledFile> files = Queue();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(SpooledFileAttribute(files[0], 104)->text, QStringLiteral("NEWNAME"));
    EXPECT_EQ(Data(files[0]), QByteArray::fromHex("34C00134C401E3D6E3C1D3"
                                                  "0C"
                                                  "34C00134C402C5D5C4"));
    EXPECT_EQ(identity.GetFileName(), QStringLiteral("QSYSPRT"));
    EXPECT_EQ(pages.List().GetCount(), 2);
}

TEST_F(ExportEntryPoint, CancelAndDeclinedRetryGiveZero)
{
    EXPECT_EQ(Run(DialogAnswer::Button(QStringLiteral("Cancel"))), FALSE);

    ASSERT_TRUE(
        kwvd::clientaccess::SetInjectedFault("cwbOBJ_WriteNewSplF", kCwbStoreError, "KWV4001", "Injected.", false));
    EXPECT_EQ(
        Run(DialogAnswer::Do(
                [](QWidget* dialog) { QTest::mouseClick(FindDialogControl(dialog, Dialog::IDC_OK), Qt::LeftButton); },
                QStringLiteral("OK")),
            Dialog::kModePages,
            {DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("KWV4001")),
             DialogAnswer::Button(QStringLiteral("No")).ForText(kRetryQuestion)}),
        FALSE);
    ASSERT_FALSE(boxTexts.isEmpty());
    EXPECT_EQ(boxTexts.back(), kRetryQuestion);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join(u'|').toStdString();
}

TEST_F(ExportEntryPoint, RawDataGoesBackByteForByte)
{
    using namespace kwvd::clientaccess;
    QFile sample(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample-spool.scs"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray original = sample.readAll();
    const std::map<int, AttributeValue> attributes{
        {104, {AttributeType::Text, "QSYSPRT", 0, 0}}, {62, {AttributeType::Text, "SOMEONE", 0, 0}},
        {116, {AttributeType::Text, "SAMPLE", 0, 0}},  {111, {AttributeType::Long, {}, 2, 0}},
        {34, {AttributeType::Text, "1261211", 0, 0}},  {110, {AttributeType::Text, "101500", 0, 0}},
    };
    unsigned long number = 0;
    QString error;
    ASSERT_TRUE(AddSpooledFile(kSystem, QStringLiteral("KWVD"), QStringLiteral("QPRINT"), attributes, original, &number,
                               &error))
        << error.toStdString();
    // The raw file holds the spooled file's bytes as the host delivered them.
    QTemporaryDir folder;
    const QString raw = folder.filePath(QStringLiteral("sample.raw_splf"));
    {
        QFile file(raw);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Data(Queue().front()));
    }

    EXPECT_EQ(Run(NameThenOk(QStringLiteral("COPY"),
                             [](QWidget* dialog) {
                                 auto* view = qobject_cast<CExportSpooledFileDialogView*>(dialog);
                                 ASSERT_NE(view, nullptr);
                                 EXPECT_FALSE(view->CodePageBox()->isEnabled());
                             }),
                  Dialog::kModeRaw, {DialogAnswer::ChooseFile(raw)}),
              TRUE);

    const std::vector<SpooledFile> files = Queue();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(SpooledFileAttribute(files[1], 104)->text, QStringLiteral("COPY"));
    EXPECT_EQ(Data(files[1]), original);
}

TEST_F(ExportEntryPoint, WhatEscapesIsReportedAndGivesZero)
{
    SetEntryPointFaultHook([](const char* entryPoint) {
        if (std::string_view(entryPoint) == "ExportSpooledFile")
            throw std::runtime_error("unexpected");
    });
    SpooledPageList* list = &pages.List();
    int pageSize[2] = {80, 20};
    const QString system = kSystem;

    const BOOL result = ExportSpooledFile(&system, &identity, &list, pageSize, 37, 0);
    SetEntryPointFaultHook(nullptr);

    EXPECT_EQ(result, FALSE);
    EXPECT_EQ(prompts.Texts(),
              QStringList{"An unknown error occurred whilst attempting to export a spooled file to the Server."});
    EXPECT_TRUE(Queue().empty());
}

} // namespace
