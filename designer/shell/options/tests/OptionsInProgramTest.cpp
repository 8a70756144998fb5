// The Options command in the program: the sheet opens over the main window,
// a colour change redraws the document's views and the explorer with
// OptionsChanged (and nothing else does), and a new documents folder is where the
// next Open starts.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/preferences/ElementColourTable.h"
#include "designer/preferences/Preferences.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/options/OptionsDirectoryPropPage.h"
#include "designer/shell/options/OptionsGeneralPropPage.h"
#include "designer/shell/options/OptionsSheet.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/FrameInterfaces.h"
#include "platform/framework/View.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/HintRecorder.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

class HintRecordingExplorer : public IExplorerPane, public HeardHints
{
public:
    QWidget* GetWidget() override { return &widget; }
    void SetDocument(CDesignerDoc*) override {}
    void OnDocumentHint(CObject* element, LPARAM hint) override { heard.push_back({hint, element}); }
    void OnChangeVisualStyle() override {}
    CCmdTarget* GetCmdTarget() override { return &target; }

    QWidget widget;
    CCmdTarget target;
};

class OptionsInProgram : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize()));
        doc->AddView(&view);
        auto recording = std::make_unique<HintRecordingExplorer>();
        explorer = recording.get();
        frame->SetExplorerPane(std::move(recording));
    }

    void TearDown() override
    {
        if (doc != nullptr)
            doc->RemoveView(&view);
        ProgramTest::TearDown();
    }

    // The Options command through the application's command table; the user
    // acts on the open sheet, which is then closed with the button (the
    // colour chooser stays with the program's scripted prompts).
    void RunOptions(const std::function<void(COptionsSheet&)>& user, const QString& button = QStringLiteral("OK"))
    {
        bool ran = false;
        RealDialogs dialogs(RealDialogs::Prompts::Keep);
        dialogs.Answer(DialogAnswer::Do(
                           [&](QWidget* window) {
                               auto* sheet = dynamic_cast<COptionsSheet*>(window);
                               ASSERT_NE(sheet, nullptr) << "no Options sheet open";
                               ran = true;
                               EXPECT_EQ(sheet->parentWidget(), frame);
                               user(*sheet);
                           },
                           QStringLiteral("the user's part"))
                           .ThenButton(button));
        EXPECT_TRUE(app->OnCmdMsg(ID_VIEW_OPTIONS));
        dialogs.Settle();
        EXPECT_TRUE(ran);
        EXPECT_EQ(dialogs.Count(), 1) << dialogs.Titles().join(u'|').toStdString();
    }

    // The page chosen in the sheet's list with the mouse; its control.
    template <class Widget>
    static Widget* Control(COptionsSheet& sheet, int page, int id)
    {
        ClickRow(sheet.NavigationList(), page);
        EXPECT_EQ(sheet.GetActiveIndex(), page);
        auto* widget = FindDialogControl<Widget>(sheet.GetPageView(page), id);
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    HintRecordingView view;
    HintRecordingExplorer* explorer = nullptr;
};

TEST_F(OptionsInProgram, BorderColourChangeSendsHint251OnceToViewsAndExplorer)
{
    const COLORREF before = app->GetPreferences().ColourNoPrintBorder;
    env.prompts->AnswerColour(kwvd::ColourRef(0, 0, 0));
    RunOptions([](COptionsSheet& sheet) {
        ClickRow(Control<QListWidget>(sheet, 0, COptionsGeneralPropPage::IDC_COLOUR_LIST), kNoPrintBorderRow);
        QTest::mouseClick(Control<QPushButton>(sheet, 0, COptionsGeneralPropPage::IDC_CHANGE_COLOUR), Qt::LeftButton);
    });
    EXPECT_EQ(app->GetPreferences().ColourNoPrintBorder, kwvd::ColourRef(255, 255, 255));
    EXPECT_NE(before, app->GetPreferences().ColourNoPrintBorder);
    EXPECT_EQ(view.Count(DocumentHint::OptionsChanged), 1);
    EXPECT_EQ(explorer->Count(DocumentHint::OptionsChanged), 1);
}

TEST_F(OptionsInProgram, OkWithoutAColourChangeSendsNoHint)
{
    RunOptions([](COptionsSheet& sheet) {
        TypeOver(Control<QLineEdit>(sheet, 0, COptionsGeneralPropPage::IDC_UNDO_SIZE), QStringLiteral("3"));
    });
    EXPECT_EQ(app->GetPreferences().MaximumUndoBufferSize, 3);
    EXPECT_EQ(view.Count(DocumentHint::OptionsChanged), 0);
    EXPECT_EQ(explorer->Count(DocumentHint::OptionsChanged), 0);
}

// A crash after OK must not lose what the user confirmed; Cancel writes
// nothing.
TEST_F(OptionsInProgram, OkWritesTheSettingsAtOnceCancelDoesNot)
{
    RunOptions([](COptionsSheet& sheet) {
        TypeOver(Control<QLineEdit>(sheet, 0, COptionsGeneralPropPage::IDC_UNDO_SIZE), QStringLiteral("7"));
    });
    CPreferences stored;
    stored.LoadPreferences();
    EXPECT_EQ(stored.MaximumUndoBufferSize, 7);

    RunOptions(
        [](COptionsSheet& sheet) {
            TypeOver(Control<QLineEdit>(sheet, 0, COptionsGeneralPropPage::IDC_UNDO_SIZE), QStringLiteral("9"));
        },
        QStringLiteral("Cancel"));
    CPreferences again;
    again.LoadPreferences();
    EXPECT_EQ(again.MaximumUndoBufferSize, 7);
}

TEST_F(OptionsInProgram, InsideAChangeTransactionNoHintIsSent)
{
    {
        CDocChangeGuard guard(doc);
        COptionsSheet::ApplyColourChange(doc, explorer);
    }
    EXPECT_EQ(view.Count(DocumentHint::OptionsChanged), 0);
    EXPECT_EQ(explorer->Count(DocumentHint::OptionsChanged), 0);
}

TEST_F(OptionsInProgram, NewDocumentsFolderIsWhereTheNextOpenStarts)
{
    const QString folder = env.folder.filePath(QStringLiteral("documents"));
    RunOptions([&](COptionsSheet& sheet) {
        TypeOver(Control<QLineEdit>(sheet, 1, COptionsDirectoryPropPage::IDC_DOC_DIRECTORY), folder);
    });
    EXPECT_EQ(app->GetPreferences().DefaultDocDirectory, folder);

    env.prompts->ClearRecorded();
    app->OnFileOpen();
    ASSERT_EQ(env.prompts->Recorded().size(), 1u);
    EXPECT_EQ(env.prompts->Recorded()[0].kind, PromptKind::OpenFile);
    EXPECT_EQ(env.prompts->Recorded()[0].file.initialFolder, folder);
}

} // namespace
