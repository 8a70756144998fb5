// The commands of the menus that change nothing the user edits (an export
// under the document's member name, a preview, a dialog cancelled, a
// search): after each, the Undo and Redo lists are as before, and the
// user's next Ctrl+Z undoes the edit made before the command, not something
// the command left. An export under another member name changes the name:
// one Undo step, which gives the old name back.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/find/FindReplaceDlg.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <string>

namespace commands_that_change_nothing_test {

namespace {

using T = FormElementType;

class CommandsThatChangeNothing : public ProgramTest
{
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        app->GetPreferences().SetDefaultExportPath(env.folder.path());
        doc = app->GetDocument();
        env.prompts->ClearRecorded();
    }

    // Export WVD with the chooser answered: the path typed, every box after
    // it (the host library's missing translator) confirmed.
    void Export(const QString& name)
    {
        const QString folder = env.folder.filePath(QStringLiteral("out-") + QString::number(++exports));
        ASSERT_TRUE(QDir().mkpath(folder));
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::ChooseFile(QDir(folder).filePath(name)))
            .OtherwiseAnswer(DialogAnswer::Key(Qt::Key_Return));
        EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT_WVD));
        dialogs.Settle();
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << dialogs.Texts().join(u'|').toStdString();
    }

    // A command whose window the user closes with Escape.
    void Escaped(UINT id)
    {
        RealDialogs dialogs;
        dialogs.OtherwiseAnswer(DialogAnswer::Key(Qt::Key_Escape));
        frame->ExecuteCommand(id);
        dialogs.Settle();
        EXPECT_GE(dialogs.Count(), 1) << "a window was shown";
    }

    // Find opened, then closed with Escape from its window.
    void FindClosed()
    {
        EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_FIND));
        QApplication::processEvents();
        auto* find = dynamic_cast<CFindReplaceDlg*>(frame->FindDialog());
        ASSERT_NE(find, nullptr);
        QTest::keyClick(find, Qt::Key_Escape);
        QApplication::processEvents();
    }

    int exports = 0;
};

struct Row
{
    const char* name;
    std::function<void(CommandsThatChangeNothing&)> run;
};

TEST_F(CommandsThatChangeNothing, LeaveTheUndoListAndTheNextUndoAsTheyWere)
{
    // The document's member name is set by a first export.
    ASSERT_NO_FATAL_FAILURE(Export(QStringLiteral("REPORT7.jvx")));
    const Row rows[] = {
        {"Export WVD under the document's member name",
         [](CommandsThatChangeNothing& t) { t.Export(QStringLiteral("REPORT7.jvx")); }},
        {"Export WVD, cancelled", [](CommandsThatChangeNothing& t) { t.Escaped(ID_FILE_EXPORT_WVD); }},
        {"Page Setup, cancelled", [](CommandsThatChangeNothing& t) { t.Escaped(ID_FILE_PAGE_SETUP); }},
        {"Options, cancelled", [](CommandsThatChangeNothing& t) { t.Escaped(ID_VIEW_OPTIONS); }},
        {"Print Preview, closed", [](CommandsThatChangeNothing& t) { t.Escaped(ID_FILE_PRINT_PREVIEW); }},
        {"Find, closed", [](CommandsThatChangeNothing& t) { t.FindClosed(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The user's edit just before the command.
        ASSERT_NE(doc->InsertNewElement(T::Text, nullptr), nullptr);
        const qsizetype elements = doc->GetElementList().GetCount();
        const qsizetype undo = doc->GetUndoList().GetCount();
        ASSERT_TRUE(doc->GetRedoList().IsEmpty());

        row.run(*this);

        EXPECT_EQ(doc->GetUndoList().GetCount(), undo);
        EXPECT_TRUE(doc->GetRedoList().IsEmpty());
        EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
        QApplication::processEvents();
        EXPECT_EQ(doc->GetElementList().GetCount(), elements - 1) << "Ctrl+Z undid the insert";
        EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_REDO));
        QApplication::processEvents();
        ASSERT_EQ(doc->GetElementList().GetCount(), elements);
    }
}

TEST_F(CommandsThatChangeNothing, ExportUnderAnotherMemberNameIsOneUndoStepForTheName)
{
    ASSERT_NO_FATAL_FAILURE(Export(QStringLiteral("REPORT7.jvx")));
    ASSERT_NE(doc->InsertNewElement(T::Text, nullptr), nullptr);
    const qsizetype elements = doc->GetElementList().GetCount();
    const qsizetype undo = doc->GetUndoList().GetCount();

    ASSERT_NO_FATAL_FAILURE(Export(QStringLiteral("OTHER.jvx")));
    EXPECT_EQ(doc->WvdName().GetValue().trimmed(), QStringLiteral("OTHER"));
    EXPECT_EQ(doc->GetUndoList().GetCount(), undo + 1);
    const QString upload = doc->GetUploadTime().Format();

    EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    QApplication::processEvents();
    EXPECT_EQ(doc->WvdName().GetValue().trimmed(), QStringLiteral("REPORT7"));
    EXPECT_EQ(doc->GetElementList().GetCount(), elements) << "the insert stays";
    EXPECT_EQ(doc->GetUploadTime().Format(), upload) << "the upload stays";
    EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    QApplication::processEvents();
    EXPECT_EQ(doc->GetElementList().GetCount(), elements - 1) << "the second Ctrl+Z undid the insert";
}

// Without an edit before it, a command that changes nothing leaves the
// document unmarked; an export marks it, as it keeps when and where the
// design was last exported, but still gives nothing to undo.
TEST_F(CommandsThatChangeNothing, LeaveASavedDocumentUnmarked)
{
    ASSERT_NO_FATAL_FAILURE(Export(QStringLiteral("REPORT7.jvx")));
    const Row rows[] = {
        {"Page Setup, cancelled", [](CommandsThatChangeNothing& t) { t.Escaped(ID_FILE_PAGE_SETUP); }},
        {"Options, cancelled", [](CommandsThatChangeNothing& t) { t.Escaped(ID_VIEW_OPTIONS); }},
        {"Print Preview, closed", [](CommandsThatChangeNothing& t) { t.Escaped(ID_FILE_PRINT_PREVIEW); }},
        {"Export WVD, cancelled", [](CommandsThatChangeNothing& t) { t.Escaped(ID_FILE_EXPORT_WVD); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(doc->OnSaveDocument(env.folder.filePath(QStringLiteral("design.wvd"))));
        doc->SetModifiedFlag(FALSE);
        const QString caption = frame->windowTitle();
        const qsizetype undo = doc->GetUndoList().GetCount();
        row.run(*this);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(frame->windowTitle(), caption);
        EXPECT_EQ(doc->GetUndoList().GetCount(), undo);
    }
    const qsizetype undo = doc->GetUndoList().GetCount();
    Export(QStringLiteral("REPORT7.jvx"));
    EXPECT_EQ(doc->GetUndoList().GetCount(), undo);
    EXPECT_TRUE(doc->IsModified()) << "the export keeps its upload";
}

} // namespace

} // namespace commands_that_change_nothing_test
