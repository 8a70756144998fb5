// The title's "*" follows the saved state through changes, undo and redo,
// and a change that changes nothing is no undo step and leaves no mark.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormTextElement.h"
#include "platform/ui/PromptService.h"
#include "tests/support/RowNames.h"
#include "tests/support/WvdDocumentFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace saved_state_mark_test {

namespace {

enum class Step {
    Change,      // the text becomes "WORLD"
    OtherChange, // the text becomes "OTHER"
    Nothing,     // a change that sets the mark and changes nothing
    MadeAndGone, // an element made and deleted again within one change
    Undo,
    Redo,
    Save,
    Outside, // a change marked outside any step, its snapshot declined
};

const char* Name(Step step)
{
    switch (step) {
    case Step::Change:
        return "change";
    case Step::OtherChange:
        return "other change";
    case Step::Nothing:
        return "nothing";
    case Step::MadeAndGone:
        return "made and gone";
    case Step::Undo:
        return "undo";
    case Step::Redo:
        return "redo";
    case Step::Save:
        return "save";
    case Step::Outside:
        return "outside";
    }
    return "?";
}

struct Row
{
    const char* name;
    std::vector<Step> steps;
    bool modified;
    int undoSteps; // the undo list's length less the first snapshot
    int redoSteps;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const Row kRows[] = {
    {"a change marks", {Step::Change}, true, 1, 0},
    {"undo back to the opened state clears", {Step::Change, Step::Undo}, false, 0, 1},
    {"redo away sets again", {Step::Change, Step::Undo, Step::Redo}, true, 1, 0},
    {"undo past a save sets", {Step::Change, Step::Save, Step::Undo}, true, 0, 1},
    {"redo back to the save clears", {Step::Change, Step::Save, Step::Undo, Step::Redo}, false, 1, 0},
    {"a change of nothing is no step", {Step::Nothing}, false, 0, 0},
    {"an element made and gone is no step", {Step::MadeAndGone}, false, 0, 0},
    {"nothing after a change keeps the mark", {Step::Change, Step::Nothing}, true, 1, 0},
    {"nothing after an undo keeps the redo", {Step::Change, Step::Undo, Step::Nothing}, false, 0, 1},
    {"nothing after a save keeps it clear", {Step::Change, Step::Save, Step::Nothing}, false, 1, 0},
    // The saved state went with the redo list: no state in the history is it.
    {"the saved state dropped from redo",
     {Step::Change, Step::Save, Step::Undo, Step::OtherChange, Step::Undo},
     true,
     0,
     1},
    // What no snapshot holds must keep the mark whatever follows.
    {"a change outside a step stays marked", {Step::Save, Step::Outside, Step::Nothing}, true, 1, 0},
};

class SavedStateMarkTest : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        doc = std::make_unique<CDesignerDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetTitle(QStringLiteral("design.wvd"));
        {
            CDocChangeGuard guard(doc.get());
            auto* text = static_cast<CFormTextElement*>(
                doc->CreateNewElement(FormElementType::Text, 2, kwvd::Rect(0, 0, 50, 16), nullptr));
            ASSERT_NE(text, nullptr);
            text->SetText(QStringLiteral("HELLO"));
        }
        path = env.folder.filePath(QStringLiteral("design.wvd"));
        ASSERT_TRUE(doc->OnSaveDocument(path));
        ASSERT_FALSE(doc->IsModified());
        firstUndo = doc->GetUndoList().GetCount();
    }

    void TearDown() override { doc.reset(); }

    CFormTextElement* Text() const
    {
        for (CObject* object : doc->GetElementList())
            if (auto* element = dynamic_cast<CFormTextElement*>(object))
                return element;
        return nullptr;
    }

    void Run(Step step)
    {
        switch (step) {
        case Step::Change:
        case Step::OtherChange: {
            CDocChangeGuard guard(doc.get());
            Text()->SetText(step == Step::Change ? QStringLiteral("WORLD") : QStringLiteral("OTHER"));
            break;
        }
        case Step::Nothing:
        case Step::MadeAndGone: {
            const qsizetype undoBefore = doc->GetUndoList().GetCount();
            const DWORD buildBefore = doc->GetBuildId();
            {
                CDocChangeGuard guard(doc.get());
                if (step == Step::Nothing) {
                    doc->SetModifiedFlag(TRUE);
                } else {
                    CFormElement* made =
                        doc->CreateNewElement(FormElementType::Remark, 0, kwvd::Rect(0, 40, 50, 56), nullptr);
                    ASSERT_NE(made, nullptr);
                    doc->DeleteElement(made, TRUE);
                }
            }
            // The Build ID counts the changes the host gets.
            if (doc->GetUndoList().GetCount() == undoBefore) {
                EXPECT_EQ(doc->GetBuildId(), buildBefore);
            }
            break;
        }
        case Step::Undo:
            doc->OnEditUndo();
            break;
        case Step::Redo:
            doc->OnEditRedo();
            break;
        case Step::Save:
            ASSERT_TRUE(doc->OnSaveDocument(path));
            break;
        case Step::Outside:
            env.prompts->AnswerMessageBox(IDNO);
            Text()->SetText(QStringLiteral("OUTSIDE"));
            break;
        }
    }

    WvdTestEnvironment env;
    std::unique_ptr<CDesignerDoc> doc;
    QString path;
    qsizetype firstUndo = 0;
};

TEST_P(SavedStateMarkTest, TheMarkFollowsTheSavedState)
{
    const Row& row = GetParam();
    std::string done;
    for (Step step : row.steps) {
        done += std::string(done.empty() ? "" : ", ") + Name(step);
        SCOPED_TRACE(done);
        ASSERT_NO_FATAL_FAILURE(Run(step));
    }
    EXPECT_EQ(doc->IsModified() ? true : false, row.modified);
    EXPECT_EQ(doc->GetTitle().contains(QLatin1Char('*')), row.modified) << doc->GetTitle().toStdString();
    EXPECT_EQ(doc->GetUndoList().GetCount() - firstUndo, row.undoSteps);
    EXPECT_EQ(doc->GetRedoList().GetCount(), row.redoSteps);
}

INSTANTIATE_TEST_SUITE_P(Rows, SavedStateMarkTest, ::testing::ValuesIn(kRows), NamedByRow);

} // namespace

} // namespace saved_state_mark_test
