// A command that changes several elements in one user action is one undo
// step: one undo gives the document back byte for byte as it was, one redo
// as the command left it.

#include "designer/views/tests/ViewTestFixture.h"

#include "tests/support/ArchiveBytes.h"
#include "tests/support/RowNames.h"

#include <functional>
#include <ostream>

namespace {

class ManyElementStepsTest;

struct ManyElementStep
{
    const char* name;
    // Readies the step (untimed, no check): what it acts on selected.
    std::function<void(ManyElementStepsTest&)> ready;
    std::function<void(ManyElementStepsTest&)> step;
};

void PrintTo(const ManyElementStep& s, std::ostream* os)
{
    *os << s.name;
}

class ManyElementStepsTest : public ViewTest, public ::testing::WithParamInterface<ManyElementStep>
{
public:
    ManyElementStepsTest()
    {
        a = Make(FormElementType::Eraser, OutputCells(2, 2, 4, 2));
        b = Make(FormElementType::Eraser, OutputCells(10, 2, 4, 2));
        c = Make(FormElementType::Eraser, OutputCells(2, 8, 4, 2));
    }

    void SelectAB()
    {
        output.SelectOnly(b);
        output.SetCurrentElement(a, TRUE);
    }

    // On the input pane: a Source behind a Loop holding a Source, and a
    // Source in front; the Loop selected.
    void SelectALoopBetweenTwo()
    {
        Make(FormElementType::Source, SourceCells(1, 1, 6, 1), PaneSide::Input);
        CFormElement* loop = Make(FormElementType::Loop, SourceCells(1, 3, 20, 6), PaneSide::Input);
        ASSERT_NE(loop, nullptr);
        {
            CDocChangeGuard change(&doc);
            CFormElement* child =
                doc.CreateNewElement(FormElementType::Source, PaneSide::Input, SourceCells(2, 4, 6, 1), loop);
            ASSERT_NE(child, nullptr);
            ASSERT_EQ(child->GetParent(), loop);
        }
        Make(FormElementType::Source, SourceCells(1, 12, 6, 1), PaneSide::Input);
        input.SelectOnly(loop);
    }
    bool InputCommand(UINT id) { return input.OnCmdMsg(id); }

    // As the output pane's command or key.
    bool Command(UINT id) { return output.OnCmdMsg(id); }
    void Key(Qt::Key key) { QTest::keyClick(&output, key); }

    QByteArray DocumentBytes()
    {
        const Bytes bytes = Store([this](CArchive& ar) {
            ar.m_pDocument = &doc;
            doc.Serialize(ar);
        });
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }

    CFormElement* a = nullptr;
    CFormElement* b = nullptr;
    CFormElement* c = nullptr;
};

TEST_P(ManyElementStepsTest, OneUndoStepBackAndOneRedoForward)
{
    const ManyElementStep& s = GetParam();
    s.ready(*this);
    const QByteArray before = DocumentBytes();
    const int steps = UndoSteps();

    s.step(*this);
    const QByteArray after = DocumentBytes();
    ASSERT_FALSE(after == before) << "the command changed nothing";
    EXPECT_EQ(UndoSteps(), steps + 1);

    doc.OnEditUndo();
    EXPECT_TRUE(DocumentBytes() == before) << "one undo gives the document as it was";
    doc.OnEditRedo();
    EXPECT_TRUE(DocumentBytes() == after) << "one redo gives it as the command left it";
}

const ManyElementStep kSteps[] = {
    {"arrow_key_moves_two", [](ManyElementStepsTest& t) { t.SelectAB(); },
     [](ManyElementStepsTest& t) { t.Key(Qt::Key_Right); }},
    {"delete_two", [](ManyElementStepsTest& t) { t.SelectAB(); },
     [](ManyElementStepsTest& t) { ASSERT_TRUE(t.Command(ID_EDIT_CLEAR)); }},
    {"cut_two", [](ManyElementStepsTest& t) { t.SelectAB(); },
     [](ManyElementStepsTest& t) { ASSERT_TRUE(t.Command(ID_EDIT_CUT)); }},
    {"paste_two",
     [](ManyElementStepsTest& t) {
         t.SelectAB();
         ASSERT_TRUE(t.Command(ID_EDIT_COPY));
     },
     [](ManyElementStepsTest& t) { ASSERT_TRUE(t.Command(ID_EDIT_PASTE)); }},
    {"bring_a_loop_and_its_children_to_front", [](ManyElementStepsTest& t) { t.SelectALoopBetweenTwo(); },
     [](ManyElementStepsTest& t) { ASSERT_TRUE(t.InputCommand(ID_EDIT_BRING_ALL_TO_FRONT)); }},
    {"send_a_loop_and_its_children_to_back", [](ManyElementStepsTest& t) { t.SelectALoopBetweenTwo(); },
     [](ManyElementStepsTest& t) { ASSERT_TRUE(t.InputCommand(ID_EDIT_SEND_ALL_TO_BACK)); }},
};

INSTANTIATE_TEST_SUITE_P(Commands, ManyElementStepsTest, ::testing::ValuesIn(kSteps), NamedByRow);

} // namespace
