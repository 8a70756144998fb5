// After a step that adds elements (an insert, a paste, the undo of a delete,
// the redo of an insert), the user selects anew and presses Delete: exactly
// what the views show selected goes, nothing the user left behind before the
// step. Each row clicks and types into the running program's main window.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DDestView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <ostream>
#include <set>

namespace {

enum class AddStep {
    InsertAddress,
    InsertRemark,
    InsertVariable,
    CopyPaste,
    UndoOfDelete,
    RedoOfInsert,
    // An undo or redo of a change made before the user selected.
    UndoOfEarlierInsert,
    RedoOfEarlierInsert
};
enum class Before {
    ExplorerClick,
    PageClick,
    PageCtrlClick
};
enum class Next {
    ExplorerClick,
    PageClick,
    PageCtrlClick
};

struct SelectionRow
{
    AddStep add;
    Before before;
    Next next;
};

std::string DescribeSelectionRow(const SelectionRow& row)
{
    static const char* const kAdd[] = {"InsertAddress", "InsertRemark", "InsertVariable",      "CopyPaste",
                                       "UndoOfDelete",  "RedoOfInsert", "UndoOfEarlierInsert", "RedoOfEarlierInsert"};
    static const char* const kBefore[] = {"ExplorerClick", "PageClick", "PageCtrlClick"};
    static const char* const kNext[] = {"ExplorerClick", "PageClick", "PageCtrlClick"};
    return std::string(kAdd[int(row.add)]) + "_then_" + kBefore[int(row.before)] + "_then_" + kNext[int(row.next)];
}

void PrintTo(const SelectionRow& row, std::ostream* os)
{
    *os << DescribeSelectionRow(row);
}

std::vector<SelectionRow> SelectionAfterAddRows()
{
    std::vector<SelectionRow> rows;
    for (auto add :
         {AddStep::InsertAddress, AddStep::InsertRemark, AddStep::InsertVariable, AddStep::CopyPaste,
          AddStep::UndoOfDelete, AddStep::RedoOfInsert, AddStep::UndoOfEarlierInsert, AddStep::RedoOfEarlierInsert})
        for (auto before : {Before::ExplorerClick, Before::PageClick, Before::PageCtrlClick})
            for (auto next : {Next::ExplorerClick, Next::PageClick, Next::PageCtrlClick})
                rows.push_back({add, before, next});
    return rows;
}

class SelectionFixture : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram(QStringList{kSampleDocument}));
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
        ASSERT_NE(explorer, nullptr);
        ASSERT_NE(output, nullptr);
        explorer->OnExpandAll();
    }

    CExplorerTreeCtrl& Tree() const { return *explorer->GetTree(); }

    CFormElement* Named(const QString& description) const
    {
        for (CObject* object : doc->GetElementList())
            if (auto* element = static_cast<CFormElement*>(object); element->GetDescription() == description)
                return element;
        return nullptr;
    }

    void ClickInExplorer(CFormElement* element)
    {
        ASSERT_NE(element, nullptr);
        TreeItem item = explorer->FindItem(element);
        ASSERT_NE(item, nullptr);
        QTreeWidgetItem* row = CExplorerTreeCtrl::FromItem(item);
        Tree().scrollToItem(row);
        Tree().setFocus();
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier, Tree().visualItemRect(row).center());
        ASSERT_EQ(explorer->GetSelectedElement(), element) << element->GetDescription().toStdString();
    }

    void ClickInOutput(CFormElement* element, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(element, nullptr);
        const kwvd::Rect r = element->GetDestRect();
        const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        output->ScrollToPosition(QPoint(std::max(0, centre.x() - 100), std::max(0, centre.y() - 100)));
        output->setFocus();
        QTest::mouseClick(output->viewport(), Qt::LeftButton, modifiers, output->DocToClientPoint(centre));
        ASSERT_EQ(output->GetCurrentElement(), element) << element->GetDescription().toStdString();
    }

    void Insert(UINT command)
    {
        ASSERT_TRUE(frame->ExecuteCommand(command));
        // The user closes the sheet the insert opened with its close box.
        if (QWidget* sheet = QApplication::activeWindow(); sheet != nullptr && sheet != frame)
            sheet->close();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    std::set<CFormElement*> SelectedInModel() const
    {
        std::set<CFormElement*> selected;
        for (CObject* object : doc->GetElementList())
            if (auto* element = static_cast<CFormElement*>(object); element->IsSelected())
                selected.insert(element);
        return selected;
    }

    // What the user sees selected: the explorer's row, and what a pane draws
    // with a frame around it.
    std::set<CFormElement*> ShownSelected() const
    {
        std::set<CFormElement*> shown = DrawnSelected();
        if (CFormElement* row = explorer->GetSelectedElement())
            shown.insert(row);
        return shown;
    }

    std::set<CFormElement*> DrawnSelected() const
    {
        std::set<CFormElement*> shown;
        for (int column = 0; column < 2; ++column) {
            auto* pane = dynamic_cast<CDesignView*>(frame->GetPaneView(column));
            if (pane == nullptr)
                continue;
            if (CFormElement* current = pane->GetCurrentElement())
                shown.insert(current);
            for (CFormElement* element : SelectedInModel()) {
                kwvd::Rect r = pane->GetElementRect(element);
                r.Normalize();
                if (!r.IsEmpty())
                    shown.insert(element);
            }
        }
        return shown;
    }

    static std::string Names(const std::set<CFormElement*>& elements)
    {
        QStringList names;
        for (const CFormElement* element : elements)
            names << element->GetDescription();
        names.sort();
        return names.join(QStringLiteral(", ")).toStdString();
    }

    void SelectBefore(Before before)
    {
        switch (before) {
        case Before::ExplorerClick:
            ASSERT_NO_FATAL_FAILURE(ClickInExplorer(Named(QStringLiteral("Logo"))));
            break;
        case Before::PageClick:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Logo"))));
            break;
        case Before::PageCtrlClick:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Logo"))));
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Bill to")), Qt::ControlModifier));
            break;
        }
    }

    void Add(AddStep add)
    {
        switch (add) {
        case AddStep::InsertAddress:
            ASSERT_NO_FATAL_FAILURE(Insert(ID_INSERT_ADDRESS));
            break;
        case AddStep::InsertRemark:
            ASSERT_NO_FATAL_FAILURE(Insert(ID_INSERT_REMARK));
            break;
        case AddStep::InsertVariable:
            ASSERT_NO_FATAL_FAILURE(Insert(ID_INSERT_VARIABLE));
            break;
        case AddStep::CopyPaste:
            ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_COPY, Qt::Key_C, Qt::ControlModifier));
            ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_PASTE, Qt::Key_V, Qt::ControlModifier));
            break;
        case AddStep::UndoOfDelete:
            ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_CLEAR, Qt::Key_Delete));
            ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier));
            break;
        case AddStep::RedoOfInsert:
            ASSERT_NO_FATAL_FAILURE(Insert(ID_INSERT_REMARK));
            ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
            ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_REDO));
            break;
        case AddStep::UndoOfEarlierInsert:
            ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier));
            break;
        case AddStep::RedoOfEarlierInsert:
            ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_REDO, Qt::Key_Y, Qt::ControlModifier));
            break;
        }
    }

    // What comes before the user selects: the change an undo or redo of the
    // row takes back or brings again.
    void Prepare(AddStep add)
    {
        if (add != AddStep::UndoOfEarlierInsert && add != AddStep::RedoOfEarlierInsert)
            return;
        ASSERT_NO_FATAL_FAILURE(Insert(ID_INSERT_REMARK));
        if (add == AddStep::RedoOfEarlierInsert)
            ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    }

    CFormElement* Clicked(Next next) const
    {
        return Named(next == Next::ExplorerClick ? QStringLiteral("Has a total") : QStringLiteral("Thanks"));
    }

    void SelectNext(Next next)
    {
        switch (next) {
        case Next::ExplorerClick:
            ASSERT_NO_FATAL_FAILURE(ClickInExplorer(Clicked(next)));
            break;
        case Next::PageClick:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Clicked(next)));
            break;
        case Next::PageCtrlClick:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Clicked(next), Qt::ControlModifier));
            break;
        }
    }

    CExplorerPane* explorer = nullptr;
    CDDestView* output = nullptr;
};

class SelectionAfterAdd : public SelectionFixture, public ::testing::WithParamInterface<SelectionRow>
{};

class SelectionAfterAddXml : public SelectionFixture
{
protected:
    std::vector<CFormElement*> made;
};

TEST_P(SelectionAfterAdd, DeleteTakesExactlyWhatTheViewsShowSelected)
{
    const SelectionRow& row = GetParam();
    frame->activateWindow();
    ASSERT_NO_FATAL_FAILURE(Prepare(row.add));
    ASSERT_NO_FATAL_FAILURE(SelectBefore(row.before));
    ASSERT_NO_FATAL_FAILURE(Add(row.add));
    EXPECT_EQ(Names(SelectedInModel()), Names(ShownSelected())) << "after the step that adds";
    const std::set<CFormElement*> drawnAfterAdd = DrawnSelected();
    ASSERT_NO_FATAL_FAILURE(SelectNext(row.next));
    // A plain click selects the element clicked alone; Ctrl+click adds it to
    // what the panes drew selected. The explorer's row moves to the element
    // clicked, so an element only it showed leaves the selection.
    std::set<CFormElement*> shown{Clicked(row.next)};
    if (row.next == Next::PageCtrlClick)
        shown.insert(drawnAfterAdd.begin(), drawnAfterAdd.end());
    EXPECT_EQ(Names(SelectedInModel()), Names(shown)) << "after selecting anew";
    EXPECT_EQ(Names(ShownSelected()), Names(shown)) << "the views after selecting anew";

    // Delete takes what was shown, each with what it holds, and no more.
    std::set<CFormElement*> expectedLeft;
    for (CFormElement* element : Elements(*doc)) {
        bool inside = false;
        for (CFormElement* up = element; up != nullptr && !inside; up = up->GetParent())
            inside = shown.contains(up);
        if (!inside)
            expectedLeft.insert(element);
    }
    // Named before the Delete: a wrong one frees what the set points to.
    const std::string left = Names(expectedLeft);
    ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_CLEAR, Qt::Key_Delete));
    EXPECT_EQ(Names(Elements(*doc)), left);
}

// The same in an XML design, where no element has a place on the page and
// the explorer alone shows the selection.
TEST_F(SelectionAfterAddXml, AnExplorerClickAfterAnInsertLeavesNothingElseSelected)
{
    doc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW_XML));
    QCoreApplication::sendPostedEvents();
    doc = app->GetDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsXmlDocument());
    const auto insert = [this] {
        const std::set<CFormElement*> before = Elements(*doc);
        ASSERT_NO_FATAL_FAILURE(Insert(ID_INSERT_XML_ELEMENT));
        CFormElement* element = nullptr;
        for (CFormElement* e : Elements(*doc))
            if (!before.contains(e))
                element = e;
        ASSERT_NE(element, nullptr);
        made.push_back(element);
    };
    ASSERT_NO_FATAL_FAILURE(insert());
    ASSERT_NO_FATAL_FAILURE(insert());
    // The second went into the first, the anchor: a wrong Delete of the
    // first takes everything.
    ASSERT_EQ(made[1]->GetParent(), made[0]);
    CFormElement* first = made[0];
    CFormElement* second = made[1];
    ASSERT_NO_FATAL_FAILURE(ClickInExplorer(first));
    ASSERT_NO_FATAL_FAILURE(Insert(ID_INSERT_XML_COMMENT));
    ASSERT_NO_FATAL_FAILURE(ClickInExplorer(second));
    EXPECT_EQ(SelectedInModel(), std::set<CFormElement*>{second});
    ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_CLEAR, Qt::Key_Delete));
    EXPECT_FALSE(doc->ContainsElement(second));
    EXPECT_TRUE(doc->ContainsElement(first));
}

// The user selects, then clears the selection: nothing is shown selected
// anywhere, Delete and Cut are greyed wherever the keys are, and a Delete
// pressed all the same takes nothing.
enum class Chosen {
    ExplorerClick,
    PageClick,
    SelectAll
};
enum class Cleared {
    SelectNoneWithTheExplorerFocused,
    SelectNoneWithThePageFocused,
    ClickOnNothingInThePage,
    CtrlClickTheSelectedElement
};
enum class KeysIn {
    Explorer,
    Page
};

struct ClearedRow
{
    Chosen chosen;
    Cleared cleared;
    KeysIn keys;
};

std::string DescribeClearedRow(const ClearedRow& row)
{
    static const char* const kChosen[] = {"ExplorerClick", "PageClick", "SelectAll"};
    static const char* const kCleared[] = {"SelectNoneWithTheExplorerFocused", "SelectNoneWithThePageFocused",
                                           "ClickOnNothingInThePage", "CtrlClickTheSelectedElement"};
    static const char* const kKeys[] = {"DeleteInTheExplorer", "DeleteInThePage"};
    return std::string(kChosen[int(row.chosen)]) + "_then_" + kCleared[int(row.cleared)] + "_then_"
           + kKeys[int(row.keys)];
}

void PrintTo(const ClearedRow& row, std::ostream* os)
{
    *os << DescribeClearedRow(row);
}

std::vector<ClearedRow> ClearedRows()
{
    std::vector<ClearedRow> rows;
    for (auto chosen : {Chosen::ExplorerClick, Chosen::PageClick, Chosen::SelectAll})
        for (auto cleared : {Cleared::SelectNoneWithTheExplorerFocused, Cleared::SelectNoneWithThePageFocused,
                             Cleared::ClickOnNothingInThePage, Cleared::CtrlClickTheSelectedElement})
            for (auto keys : {KeysIn::Explorer, KeysIn::Page}) {
                // A Ctrl+click takes out only the page's current element: one
                // of many after Select All, and none the explorer chose (the
                // click makes it current instead).
                if (chosen != Chosen::PageClick && cleared == Cleared::CtrlClickTheSelectedElement)
                    continue;
                rows.push_back({chosen, cleared, keys});
            }
    return rows;
}

class SelectionCleared : public SelectionFixture, public ::testing::WithParamInterface<ClearedRow>
{
protected:
    void Choose(Chosen chosen)
    {
        switch (chosen) {
        case Chosen::ExplorerClick:
            ASSERT_NO_FATAL_FAILURE(ClickInExplorer(Named(QStringLiteral("Logo"))));
            break;
        case Chosen::PageClick:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Logo"))));
            break;
        case Chosen::SelectAll:
            ASSERT_NO_FATAL_FAILURE(ClickInOutput(Named(QStringLiteral("Logo"))));
            ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_SELECT_ALL, Qt::Key_A, Qt::ControlModifier));
            ASSERT_EQ(SelectedInModel(), Elements(*doc));
            break;
        }
    }

    void Clear(Cleared cleared)
    {
        switch (cleared) {
        case Cleared::SelectNoneWithTheExplorerFocused:
        case Cleared::SelectNoneWithThePageFocused: {
            QWidget* focus = cleared == Cleared::SelectNoneWithTheExplorerFocused ? static_cast<QWidget*>(&Tree())
                                                                                  : output->viewport();
            focus->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([focus] { return focus->hasFocus(); }, 5000));
            // As the Edit menu's item does.
            QAction* action = frame->GetAction(ID_EDIT_SELECT_NONE);
            ASSERT_NE(action, nullptr);
            action->trigger();
            break;
        }
        case Cleared::ClickOnNothingInThePage: {
            // A point of the page where the sample places nothing.
            const auto onNothing = [this](QPoint p) {
                for (CFormElement* element : Elements(*doc)) {
                    kwvd::Rect r = element->GetDestRect();
                    r.Normalize();
                    if (p.x() >= r.left - 8 && p.x() <= r.right + 8 && p.y() >= r.top - 8 && p.y() <= r.bottom + 8)
                        return false;
                }
                return true;
            };
            QPoint corner(-1, -1);
            for (int y = 20; y < 400 && corner.x() < 0; y += 10)
                for (int x = 20; x < 400 && corner.x() < 0; x += 10)
                    if (onNothing(QPoint(x, y)))
                        corner = QPoint(x, y);
            ASSERT_GE(corner.x(), 0) << "no free place on the page";
            output->ScrollToPosition(QPoint(0, 0));
            output->setFocus();
            QTest::mouseClick(output->viewport(), Qt::LeftButton, Qt::NoModifier, output->DocToClientPoint(corner));
            break;
        }
        case Cleared::CtrlClickTheSelectedElement: {
            CFormElement* logo = Named(QStringLiteral("Logo"));
            const kwvd::Rect r = logo->GetDestRect();
            const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            output->setFocus();
            QTest::mouseClick(output->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              output->DocToClientPoint(centre));
            break;
        }
        }
    }
};

TEST_P(SelectionCleared, NothingIsShownSelectedAndDeleteTakesNothing)
{
    const ClearedRow& row = GetParam();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const std::string before = Names(Elements(*doc));
    ASSERT_NO_FATAL_FAILURE(Choose(row.chosen));
    ASSERT_NO_FATAL_FAILURE(Clear(row.cleared));
    EXPECT_EQ(Names(SelectedInModel()), "");
    EXPECT_EQ(Names(ShownSelected()), "");

    QWidget* keys = row.keys == KeysIn::Explorer ? static_cast<QWidget*>(&Tree()) : output->viewport();
    keys->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([keys] { return keys->hasFocus(); }, 5000));
    QAction* del = frame->GetAction(ID_EDIT_CLEAR);
    QAction* cut = frame->GetAction(ID_EDIT_CUT);
    ASSERT_NE(del, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([del, cut] { return !del->isEnabled() && !cut->isEnabled(); }, 5000))
        << "Delete or Cut offered with nothing selected";
    QTest::keyClick(keys, Qt::Key_Delete);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Names(Elements(*doc)), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, SelectionCleared, ::testing::ValuesIn(ClearedRows()), NamedBy(DescribeClearedRow));

INSTANTIATE_TEST_SUITE_P(Rows, SelectionAfterAdd, ::testing::ValuesIn(SelectionAfterAddRows()),
                         NamedBy(DescribeSelectionRow));

} // namespace
