#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "platform/ui/PromptHelpers.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ostream>

namespace {

// The designer program in the test's folders, with the host access library
// of the tests so that start-up asks nothing.
class SaveAndCloseTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        env.prompts->ClearRecorded();
    }

    CDesignerDoc* Doc() const { return app->GetDocument(); }

    QString PathIn(const QString& name) const { return env.folder.filePath(name); }

    // A change as every command makes one: inside a transaction.
    void Edit(const QString& description)
    {
        CDocChangeGuard guard(Doc());
        Doc()->Description().SetValue(description);
        Doc()->SetModifiedFlag(TRUE);
    }

    // A saved document with one edit, opened from its file and edited again.
    QString SavedAndEdited(const QString& saved, const QString& edited)
    {
        const QString path = PathIn(QStringLiteral("invoice.wvd"));
        Edit(saved);
        env.prompts->AnswerFile(path);
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE_AS));
        EXPECT_TRUE(QFileInfo::exists(path));
        Edit(edited);
        EXPECT_TRUE(Doc()->IsModified());
        env.prompts->ClearRecorded();
        return path;
    }

    static QByteArray Digest(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
};

enum class CloseWay {
    CloseBox,
    ExitCommand
};

struct CloseCase
{
    const char* name;
    CloseWay way;
    int answer;         // to "Save changes to ...?"
    const char* button; // the answer's button in the box
    bool windowStays;
    const char* inFile; // the description the file holds afterwards
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CloseQuestion : public SaveAndCloseTest, public ::testing::WithParamInterface<CloseCase>
{};

// However the window is closed, a modified document is asked about: Cancel
// keeps everything, No closes without writing, Yes writes and closes.
TEST_P(CloseQuestion, AsksBeforeAModifiedDocumentGoes)
{
    const CloseCase& c = GetParam();
    const QString path = SavedAndEdited(QStringLiteral("Saved"), QStringLiteral("Edited"));
    const QByteArray before = Digest(path);

    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QString::fromLatin1(c.button)));
    if (c.way == CloseWay::CloseBox)
        frame->close();
    else
        EXPECT_TRUE(frame->ExecuteCommand(ID_APP_EXIT));
    dialogs.Settle();

    ASSERT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Save changes to invoice.wvd?")}) << c.name;
    EXPECT_EQ(dialogs.Shown().front().buttons, (QStringList{"Yes", "No", "Cancel"})) << c.name;
    EXPECT_EQ(frame->isVisible(), c.windowStays) << c.name;
    if (c.windowStays) {
        EXPECT_TRUE(Doc()->IsModified()) << c.name;
        EXPECT_EQ(Doc()->Description().GetValue(), QStringLiteral("Edited")) << c.name;
    }
    if (c.answer == IDNO || c.answer == IDCANCEL) {
        EXPECT_EQ(Digest(path), before) << c.name;
    }
    app->ExitInstance();
    EXPECT_EQ(DescriptionInFile(path), QString::fromLatin1(c.inFile)) << c.name;
}

const CloseCase kCloseCases[] = {
    {"CloseBoxCancelKeepsWindowAndDocument", CloseWay::CloseBox, IDCANCEL, "Cancel", true, "Saved"},
    {"CloseBoxNoClosesWithoutWriting", CloseWay::CloseBox, IDNO, "No", false, "Saved"},
    {"CloseBoxYesWritesTheEdit", CloseWay::CloseBox, IDYES, "Yes", false, "Edited"},
    {"ExitCancelKeepsWindowAndDocument", CloseWay::ExitCommand, IDCANCEL, "Cancel", true, "Saved"},
    {"ExitNoClosesWithoutWriting", CloseWay::ExitCommand, IDNO, "No", false, "Saved"},
    {"ExitYesWritesTheEdit", CloseWay::ExitCommand, IDYES, "Yes", false, "Edited"},
};

INSTANTIATE_TEST_SUITE_P(Ways, CloseQuestion, ::testing::ValuesIn(kCloseCases), NamedByRow);

TEST_F(SaveAndCloseTest, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(env.MessageTexts().isEmpty());
}

TEST_F(SaveAndCloseTest, YesWhoseSaveFailsKeepsTheWindow)
{
    // An untitled document: Yes brings the save chooser, which is cancelled.
    Edit(QStringLiteral("Edited"));
    env.prompts->AnswerMessageBox(IDYES);
    env.prompts->AnswerFiles({});
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(SaveAndCloseTest, SaveWritesToTheDocumentsFileAndIsOnlyOnWhenModified)
{
    const QString path = SavedAndEdited(QStringLiteral("Saved"), QStringLiteral("Edited"));
    ASSERT_NE(frame->GetAction(ID_FILE_SAVE), nullptr);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->GetAction(ID_FILE_SAVE)->isEnabled());

    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(env.MessageTexts().isEmpty());
    EXPECT_FALSE(frame->GetAction(ID_FILE_SAVE)->isEnabled());
    EXPECT_EQ(DescriptionInFile(path), QStringLiteral("Edited"));
}

TEST_F(SaveAndCloseTest, CtrlSCarriesTheSaveCommand)
{
    ASSERT_NE(frame->GetAction(ID_FILE_SAVE), nullptr);
    EXPECT_EQ(frame->GetAction(ID_FILE_SAVE)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

TEST_F(SaveAndCloseTest, SaveAsProposesThePlainTitleAndTakesTheNewPath)
{
    const QString first = SavedAndEdited(QStringLiteral("Saved"), QStringLiteral("Edited"));
    const QString second = PathIn(QStringLiteral("copy.wvd"));
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::ChooseFile(second));
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE_AS));
    dialogs.Settle();

    ASSERT_EQ(dialogs.Count(), 1);
    const ShownDialog chooser = dialogs.Shown().front();
    EXPECT_EQ(chooser.kind, QStringLiteral("QFileDialog"));
    // No modified mark in the proposed name, in the document's own folder;
    // the template's filter.
    EXPECT_EQ(QDir(chooser.folder), QFileInfo(first).dir());
    EXPECT_EQ(chooser.fileName, QFileInfo(first).fileName());
    EXPECT_TRUE(chooser.nameFilters.join(QLatin1Char(' ')).contains(QStringLiteral("*.WVD")))
        << chooser.nameFilters.join(QLatin1Char(' ')).toStdString();

    EXPECT_EQ(QFileInfo(Doc()->GetPathName()), QFileInfo(second));
    EXPECT_EQ(Doc()->GetTitle(), QStringLiteral("copy.wvd"));
    EXPECT_EQ(DescriptionInFile(second), QStringLiteral("Edited"));
    EXPECT_EQ(DescriptionInFile(first), QStringLiteral("Saved"));
    EXPECT_EQ(QFileInfo(app->RecentFiles()[0]), QFileInfo(second)) << "the saved name is the newest recent file";
    EXPECT_EQ(QFileInfo(app->RecentFiles()[1]), QFileInfo(first));
}

// A new document's chooser opens in the documents folder, whatever folder a
// chooser of the run showed before.
TEST_F(SaveAndCloseTest, SaveAsOfANewDocumentStartsInTheDocumentsFolder)
{
    const QString documents = PathIn(QStringLiteral("documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    app->GetPreferences().DefaultDocDirectory = documents;
    Edit(QStringLiteral("New"));
    const QString path = PathIn(QStringLiteral("elsewhere.wvd"));
    env.prompts->AnswerFile(path);
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE_AS));
    ASSERT_EQ(env.prompts->Recorded().size(), 1u);
    const QFileInfo proposed(env.prompts->Recorded().front().file.fileName);
    EXPECT_TRUE(proposed.isAbsolute()) << proposed.filePath().toStdString();
    EXPECT_EQ(QFileInfo(proposed.absolutePath()), QFileInfo(documents));
    // Not the template's name twice ("WVD.WVD").
    EXPECT_EQ(proposed.fileName(), QStringLiteral("Untitled.wvd"));
    EXPECT_EQ(QFileInfo(app->RecentFiles()[0]), QFileInfo(path));
}

// A file marked read-only is not written over: Save, and Yes to the
// question before the window closes, go on to Save As with the document's
// name proposed, and the copy is the document's file then.
struct ReadOnlyCase
{
    const char* name;
    bool byClosing; // Yes to the close question, else Save
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadOnlySave : public SaveAndCloseTest, public ::testing::WithParamInterface<ReadOnlyCase>
{};

TEST_P(ReadOnlySave, GoesOnToSaveAs)
{
    const ReadOnlyCase& c = GetParam();
    const QString first = SavedAndEdited(QStringLiteral("Saved"), QStringLiteral("Edited"));
    ASSERT_TRUE(QFile::setPermissions(first, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString second = PathIn(QStringLiteral("writable.wvd"));
    if (c.byClosing)
        env.prompts->AnswerMessageBox(IDYES);
    env.prompts->AnswerFile(second);
    if (c.byClosing)
        frame->close();
    else
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));

    const auto& recorded = env.prompts->Recorded();
    ASSERT_EQ(recorded.size(), c.byClosing ? 2u : 1u) << env.MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(recorded.back().kind, PromptKind::SaveFile) << env.MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(QFileInfo(recorded.back().file.fileName).fileName(), QStringLiteral("invoice.wvd"));
    EXPECT_EQ(QFileInfo(Doc()->GetPathName()), QFileInfo(second));
    EXPECT_EQ(frame->isVisible(), !c.byClosing);
    EXPECT_EQ(DescriptionInFile(second), QStringLiteral("Edited"));
    EXPECT_EQ(DescriptionInFile(first), QStringLiteral("Saved"));
    EXPECT_FALSE(Doc()->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlySave,
                         ::testing::Values(ReadOnlyCase{"Save", false}, ReadOnlyCase{"YesToTheCloseQuestion", true}),
                         NamedByRow);

TEST_F(SaveAndCloseTest, CaptionShowsTheTitleAndTheModifiedMark)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("WVD - KWVD Designer"));
    const QString path = SavedAndEdited(QStringLiteral("Saved"), QStringLiteral("Edited"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("invoice.wvd * - KWVD Designer"));
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("invoice.wvd - KWVD Designer"));
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("WVD - KWVD Designer"));
    EXPECT_NE(app->OpenDocumentFile(path), nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("invoice.wvd - KWVD Designer"));
}

} // namespace
