// Cut or Copy, then Paste, typed as a user types them into the program's
// main window: the pasted elements stand in the tree the copied ones stood
// in, containers with the children that went with them, in the document's
// order, whichever pane copied and whichever pastes; one Undo takes the
// paste back and one more the Cut, byte for byte.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DesignView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/RowNames.h"
#include "tests/support/WvdDocumentFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QTest>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace clipboard_tree_in_program_test {

namespace {

using T = FormElementType;

enum class Selection {
    SelectAll,
    ParentWithSomeChildren,
    ChildrenWithoutParent,
    SiblingsOutOfOrder,
    NestedConditionalInLoop,
    // Everything, with the Output element dragged up among the others.
    SelectAllOutputNotLast,
};
enum class Where {
    OutputPane,
    InputPane,
    Explorer,
    // A new design, made with File > New after the copy.
    NewDesign,
};
enum class Command {
    Cut,
    Copy,
};

struct ClipboardRow
{
    Selection selection;
    Where from;
    Command command;
    Where to;
};

std::string DescribeRow(const ClipboardRow& row)
{
    static const char* const kSelection[] = {"SelectAll",          "ParentWithSomeChildren",  "ChildrenWithoutParent",
                                             "SiblingsOutOfOrder", "NestedConditionalInLoop", "SelectAllOutputNotLast"};
    static const char* const kWhere[] = {"OutputPane", "InputPane", "Explorer", "NewDesign"};
    return std::string(kSelection[int(row.selection)]) + "_" + kWhere[int(row.from)]
           + (row.command == Command::Cut ? "_Cut_To" : "_Copy_To") + kWhere[int(row.to)];
}

void PrintTo(const ClipboardRow& row, std::ostream* os)
{
    *os << DescribeRow(row);
}

std::vector<ClipboardRow> AllRows()
{
    std::vector<ClipboardRow> rows;
    for (auto selection : {Selection::SelectAll, Selection::ParentWithSomeChildren, Selection::ChildrenWithoutParent,
                           Selection::SiblingsOutOfOrder, Selection::NestedConditionalInLoop})
        for (auto command : {Command::Cut, Command::Copy}) {
            // Pasted where it was copied, and a pane's copy in the explorer
            // (a pane offers Paste for its own copies only).
            rows.push_back({selection, Where::OutputPane, command, Where::OutputPane});
            rows.push_back({selection, Where::OutputPane, command, Where::Explorer});
            rows.push_back({selection, Where::Explorer, command, Where::Explorer});
        }
    // Copied in one design, pasted in the next.
    for (auto selection : {Selection::SelectAll, Selection::ParentWithSomeChildren, Selection::NestedConditionalInLoop})
        for (auto from : {Where::OutputPane, Where::Explorer})
            rows.push_back({selection, from, Command::Copy, Where::NewDesign});
    // The input pane copies through the same road as the output pane.
    rows.push_back({Selection::SelectAll, Where::InputPane, Command::Copy, Where::InputPane});
    rows.push_back({Selection::ParentWithSomeChildren, Where::InputPane, Command::Cut, Where::Explorer});
    // Pasted into the design the Cut emptied: no anchor, and no Output
    // element of the design's own to keep last.
    for (auto from : {Where::OutputPane, Where::Explorer})
        rows.push_back({Selection::SelectAllOutputNotLast, from, Command::Cut, from});
    return rows;
}

// The part of the document's tree the predicate picks, each element with
// its kind.
QStringList TreeLines(const CDesignerDoc& doc, const std::function<bool(const CFormElement*)>& picked)
{
    return PickedTreeLines(doc, picked, [](const CFormElement* element) {
        return element->GetDescription() + QStringLiteral(" (%1)").arg(element->GetType());
    });
}

std::string Joined(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

class ClipboardTreeInProgram : public ProgramTest, public ::testing::WithParamInterface<ClipboardRow>
{
protected:
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        QCursor::setPos(QPoint(0, 0));
        ASSERT_NO_FATAL_FAILURE(
            StartProgram({kSampleDocument}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        if (GetParam().selection == Selection::NestedConditionalInLoop) {
            // A Conditional of two lines inside the Loop (a Loop holds no
            // Loop, and so neither does a Conditional in a print design).
            CDocChangeGuard change(doc);
            CFormElement* conditional = doc->InsertNewElement(T::Conditional, Named("Items"));
            ASSERT_NE(conditional, nullptr);
            ASSERT_NE(doc->InsertNewElement(T::Text, conditional), nullptr);
            ASSERT_NE(doc->InsertNewElement(T::Source, conditional), nullptr);
        }
        if (GetParam().selection == Selection::SelectAllOutputNotLast) {
            CDocChangeGuard change(doc);
            CFormElement* output = Named("Default Output Device");
            ASSERT_NE(output, nullptr);
            ASSERT_TRUE(doc->MoveElement(Named("Has a total"), output, 2));
            ASSERT_NE(doc->GetLastTopLevelElement(), output);
        }
        Pane(Where::OutputPane)->DeselectAll(TRUE);
    }

    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ProgramTest::TearDown();
    }

    CFormElement* Named(const char* description) const
    {
        for (CObject* object : doc->GetElementList())
            if (auto* element = static_cast<CFormElement*>(object); element->GetDescription() == description)
                return element;
        ADD_FAILURE() << "the sample has no \"" << description << "\"";
        return nullptr;
    }

    CDesignView* Pane(Where where) const
    {
        return dynamic_cast<CDesignView*>(frame->GetPaneView(where == Where::InputPane ? 0 : 1));
    }

    QWidget* Widget(Where where) const
    {
        // In a new design, the kind of pane that copied pastes.
        if (where == Where::NewDesign)
            where = GetParam().from == Where::Explorer ? Where::Explorer : Where::OutputPane;
        if (where == Where::Explorer)
            return explorer->GetTree();
        return Pane(where);
    }

    // File > New of a print design; the copy's design was not changed by
    // the user (the rows' own fixture aside).
    void NewDesign()
    {
        doc->SetModifiedFlag(FALSE);
        app->OnFileNew(0);
        QCoreApplication::processEvents();
        doc = app->GetDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_FALSE(doc->IsXmlDocument());
    }

    // The keys of a command, typed into the widget once the command is
    // enabled there, as the user sees it in the menu before typing.
    void Press(QWidget* target, UINT command, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        frame->activateWindow();
        QApplication::setActiveWindow(frame);
        target->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), target);
        QAction* action = frame->GetAction(command);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                frame->UpdateCommandUI();
                return action->isEnabled();
            },
            5000))
            << "command " << command << " stays disabled";
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    // The selection as the user makes it: Ctrl+A, or a Ctrl+click on each
    // element in turn (the last one clicked is the current one). The
    // explorer copies what a pane selected.
    void Select(Selection selection)
    {
        const Where pane = GetParam().from == Where::Explorer ? Where::OutputPane : GetParam().from;
        std::vector<const char*> names;
        switch (selection) {
        case Selection::SelectAll:
        case Selection::SelectAllOutputNotLast:
            ASSERT_NO_FATAL_FAILURE(Press(Widget(pane), ID_EDIT_SELECT_ALL, Qt::Key_A, Qt::ControlModifier));
            return;
        case Selection::ParentWithSomeChildren:
            names = {"Has a total", "Totals"};
            break;
        case Selection::ChildrenWithoutParent:
            names = {"Item line", "Thanks"};
            break;
        case Selection::SiblingsOutOfOrder:
            names = {"Thanks", "Totals"};
            break;
        case Selection::NestedConditionalInLoop:
            break;
        }
        std::vector<CFormElement*> clicked;
        for (const char* name : names)
            clicked.push_back(Named(name));
        if (selection == Selection::NestedConditionalInLoop) {
            // The Conditional's second line, the Conditional and its Loop.
            CFormElement* loop = Named("Items");
            ASSERT_NE(loop, nullptr);
            for (CObject* object : doc->GetElementList()) {
                auto* element = static_cast<CFormElement*>(object);
                if (element->GetParent() != nullptr && element->GetParent()->GetType() == T::Conditional
                    && element->GetParent()->GetParent() == loop && element->GetType() == T::Source)
                    clicked = {element, element->GetParent(), loop};
            }
            ASSERT_EQ(clicked.size(), 3u) << Joined(TreeLines(*doc, [](const CFormElement*) { return true; }));
        }
        for (CFormElement* element : clicked) {
            ASSERT_NE(element, nullptr);
            Pane(pane)->SetCurrentElement(element, TRUE);
        }
    }

    CExplorerPane* explorer = nullptr;
};

TEST_P(ClipboardTreeInProgram, PasteKeepsTheTreeAndUndoTakesItBack)
{
    const ClipboardRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Select(row.selection));
    std::set<const CFormElement*> selected;
    for (CObject* object : doc->GetElementList())
        if (auto* element = static_cast<CFormElement*>(object); element->IsSelected())
            selected.insert(element);
    ASSERT_FALSE(selected.empty());
    // What the user expects back: a pane's Cut takes the selected elements,
    // the explorer's their whole branches.
    const bool branches = row.from == Where::Explorer;
    const QStringList copied = TreeLines(*doc, [&](const CFormElement* element) {
        for (const CFormElement* e = element; e != nullptr; e = branches ? e->GetParent() : nullptr)
            if (selected.count(e) != 0)
                return true;
        return false;
    });
    const Bytes before = StoreDocument(*doc);

    if (row.command == Command::Cut)
        ASSERT_NO_FATAL_FAILURE(Press(Widget(row.from), ID_EDIT_CUT, Qt::Key_X, Qt::ControlModifier));
    else
        ASSERT_NO_FATAL_FAILURE(Press(Widget(row.from), ID_EDIT_COPY, Qt::Key_C, Qt::ControlModifier));
    if (row.to == Where::NewDesign)
        ASSERT_NO_FATAL_FAILURE(NewDesign());
    const std::set<CFormElement*> kept = Elements(*doc);
    const Bytes beforePaste = StoreDocument(*doc);

    ASSERT_NO_FATAL_FAILURE(Press(Widget(row.to), ID_EDIT_PASTE, Qt::Key_V, Qt::ControlModifier));
    const QStringList pasted = TreeLines(
        *doc, [&](const CFormElement* element) { return kept.count(const_cast<CFormElement*>(element)) == 0; });
    EXPECT_EQ(Joined(pasted), Joined(copied));

    ASSERT_NO_FATAL_FAILURE(Press(Widget(row.to), ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier));
    const Bytes undone = StoreDocument(*doc);
    EXPECT_TRUE(undone == beforePaste) << "Undo of the paste: " << FirstDifference(beforePaste, undone);
    if (row.command == Command::Cut) {
        ASSERT_NO_FATAL_FAILURE(Press(Widget(row.to), ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier));
        const Bytes back = StoreDocument(*doc);
        EXPECT_TRUE(back == before) << "Undo of the Cut: " << FirstDifference(before, back);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ClipboardTreeInProgram, ::testing::ValuesIn(AllRows()), NamedBy(DescribeRow));

} // namespace

} // namespace clipboard_tree_in_program_test
