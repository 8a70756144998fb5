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
    RedoOfInsert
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
    static const char* const kAdd[] = {"InsertAddress", "InsertRemark", "InsertVariable",
                                       "CopyPaste",     "UndoOfDelete", "RedoOfInsert"};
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
    for (auto add : {AddStep::InsertAddress, AddStep::InsertRemark, AddStep::InsertVariable, AddStep::CopyPaste,
                     AddStep::UndoOfDelete, AddStep::RedoOfInsert})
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
        }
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

INSTANTIATE_TEST_SUITE_P(Rows, SelectionAfterAdd, ::testing::ValuesIn(SelectionAfterAddRows()),
                         NamedBy(DescribeSelectionRow));

} // namespace
