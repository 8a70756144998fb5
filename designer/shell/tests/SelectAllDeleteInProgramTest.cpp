// Select All and then Delete or Cut, typed as a user types them into the
// program's main window: every element goes, whichever pane has the focus
// and whatever the explorer shows open, on the sample and on a generated
// document; the explorer's tree is the document's after each step, nothing
// is left selected, and one undo brings back every element in its place.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DesignView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>
#include <ostream>

#include "bench/GeneratedDocument.h"

namespace {

enum class SelectAllFocus {
    InputPane,
    OutputPane,
    Explorer
};
enum class SelectAllOpen {
    AsOpened,
    ExpandAll,
    RootClosed
};
enum class SelectAllDocument {
    Sample,
    Generated
};
enum class SelectAllRemoval {
    DeleteKey,
    CutKeys
};

struct SelectAllDeleteRow
{
    SelectAllFocus focus;
    SelectAllOpen open;
    SelectAllDocument document;
    SelectAllRemoval removal;
};

std::string DescribeRow(const SelectAllDeleteRow& row)
{
    static const char* const kFocus[] = {"InputPane", "OutputPane", "Explorer"};
    static const char* const kOpen[] = {"AsOpened", "ExpandAll", "RootClosed"};
    static const char* const kDocument[] = {"Sample", "Generated"};
    static const char* const kRemoval[] = {"Delete", "Cut"};
    return std::string(kDocument[int(row.document)]) + "_" + kFocus[int(row.focus)] + "_" + kOpen[int(row.open)] + "_"
           + kRemoval[int(row.removal)];
}

void PrintTo(const SelectAllDeleteRow& row, std::ostream* os)
{
    *os << DescribeRow(row);
}

std::vector<SelectAllDeleteRow> AllRows()
{
    std::vector<SelectAllDeleteRow> rows;
    // Delete wherever the focus and whatever is open; Cut, which deletes
    // through the same road after its copy, wherever the focus.
    for (auto document : {SelectAllDocument::Sample, SelectAllDocument::Generated})
        for (auto focus : {SelectAllFocus::InputPane, SelectAllFocus::OutputPane, SelectAllFocus::Explorer}) {
            for (auto open : {SelectAllOpen::AsOpened, SelectAllOpen::ExpandAll, SelectAllOpen::RootClosed})
                rows.push_back({focus, open, document, SelectAllRemoval::DeleteKey});
            rows.push_back({focus, SelectAllOpen::AsOpened, document, SelectAllRemoval::CutKeys});
        }
    return rows;
}

// The document's tree as lines: each element indented by its depth, its
// children in document order. With addresses, the lines name the very
// elements; without, they say what a reload or undo must bring back.
QStringList DocumentLines(const CDesignerDoc& doc, bool withAddresses)
{
    QStringList lines;
    std::function<void(const CFormElement*, int)> add = [&](const CFormElement* parent, int depth) {
        for (CObject* object : doc.GetElementList()) {
            auto* element = static_cast<CFormElement*>(object);
            if (element->GetParent() != parent)
                continue;
            QString line =
                QString(depth * 2, u' ') + element->GetDescription() + QStringLiteral(" (%1)").arg(element->GetType());
            if (withAddresses)
                line += QStringLiteral(" @%1").arg(quintptr(element), 0, 16);
            lines << line;
            add(element, depth + 1);
        }
    };
    add(nullptr, 0);
    return lines;
}

// The explorer's tree below its root item as the same lines.
QStringList ExplorerLines(const CExplorerTreeCtrl& tree)
{
    QStringList lines;
    std::function<void(TreeItem, int)> add = [&](TreeItem parent, int depth) {
        for (TreeItem item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
            const CFormElement* element = tree.GetItemElement(item);
            lines << QString(depth * 2, u' ') + tree.GetItemText(item)
                         + QStringLiteral(" (%1)").arg(element != nullptr ? element->GetType() : 0)
                         + QStringLiteral(" @%1").arg(quintptr(element), 0, 16);
            add(item, depth + 1);
        }
    };
    if (TreeItem root = tree.GetRootItem())
        add(root, 0);
    return lines;
}

std::string Joined(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

QStringList SelectedDescriptions(const CDesignerDoc& doc)
{
    QStringList selected;
    for (CObject* object : doc.GetElementList())
        if (auto* element = static_cast<CFormElement*>(object); element->IsSelected())
            selected << element->GetDescription();
    return selected;
}

class SelectAllDeleteInProgram : public ProgramTest, public ::testing::WithParamInterface<SelectAllDeleteRow>
{
protected:
    void SetUp() override
    {
        const SelectAllDeleteRow& row = GetParam();
        ASSERT_NO_FATAL_FAILURE(
            StartProgram(row.document == SelectAllDocument::Sample ? QStringList{kSampleDocument} : QStringList{}));
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        if (row.document == SelectAllDocument::Generated) {
            // Containers of 19 children, then top-level elements: more than
            // the views are told of one by one. Made elements come selected;
            // the file is saved without a selection and opened as a user
            // opens it.
            AddGeneratedElements(*doc, 400, 15, {FormElementType::Text, FormElementType::Source});
            for (CObject* object : doc->GetElementList())
                static_cast<CFormElement*>(object)->Select(FALSE);
            const QString path = env.folder.filePath(QStringLiteral("generated.wvd"));
            ASSERT_TRUE(doc->OnSaveDocument(path));
            doc = app->OpenDocumentFile(path);
            ASSERT_NE(doc, nullptr);
        }
        ASSERT_GT(doc->GetElementList().GetCount(), 3);
        for (CObject* object : doc->GetElementList())
            ASSERT_FALSE(static_cast<CFormElement*>(object)->IsSelected());
    }

    CExplorerTreeCtrl& Tree() const { return *explorer->GetTree(); }

    QWidget* FocusTarget(SelectAllFocus focus) const
    {
        switch (focus) {
        case SelectAllFocus::InputPane:
            return frame->GetPaneView(0);
        case SelectAllFocus::OutputPane:
            return frame->GetPaneView(1);
        case SelectAllFocus::Explorer:
            return &Tree();
        }
        return nullptr;
    }

    void Open(SelectAllOpen open)
    {
        switch (open) {
        case SelectAllOpen::AsOpened:
            break;
        case SelectAllOpen::ExpandAll:
            explorer->OnExpandAll();
            break;
        case SelectAllOpen::RootClosed:
            explorer->OnExpandAll();
            Tree().Expand(Tree().GetRootItem(), FALSE);
            break;
        }
    }

    // The keys of a command, typed where the focus is once the command is
    // enabled there, as the user sees it in the menu before typing.
    void Press(UINT command, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QAction* action = frame->GetAction(command);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([action] { return action->isEnabled(); }, 5000))
            << "command " << command << " stays disabled";
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }

    // The views agree with the document and each other.
    void ExpectViewsFollowTheDocument(const char* step)
    {
        EXPECT_EQ(Joined(ExplorerLines(Tree())), Joined(DocumentLines(*doc, true))) << step;
        for (int column = 0; column < 2; ++column) {
            auto* pane = dynamic_cast<CDesignView*>(frame->GetPaneView(column));
            ASSERT_NE(pane, nullptr);
            if (CFormElement* current = pane->GetCurrentElement()) {
                EXPECT_TRUE(doc->ContainsElement(current)) << step << ": pane " << column;
            }
        }
        if (CFormElement* selected = explorer->GetSelectedElement()) {
            EXPECT_TRUE(doc->ContainsElement(selected)) << step;
        }
    }

    CExplorerPane* explorer = nullptr;
};

TEST_P(SelectAllDeleteInProgram, EverySelectedElementGoesAndOneUndoBringsThemBack)
{
    const SelectAllDeleteRow& row = GetParam();
    Open(row.open);
    ExpectViewsFollowTheDocument("opened");
    const QStringList before = DocumentLines(*doc, false);
    const qsizetype count = doc->GetElementList().GetCount();

    QWidget* target = FocusTarget(row.focus);
    ASSERT_NE(target, nullptr);
    frame->activateWindow();
    target->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), target);

    ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_SELECT_ALL, Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(SelectedDescriptions(*doc).size(), count) << "Ctrl+A selects every element";
    ExpectViewsFollowTheDocument("after Select All");
    // Select All may open the root to show the new caret, also one the
    // user closed.
    const BOOL rootShown = Tree().IsExpanded(Tree().GetRootItem());

    if (row.removal == SelectAllRemoval::DeleteKey)
        ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_CLEAR, Qt::Key_Delete));
    else
        ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_CUT, Qt::Key_X, Qt::ControlModifier));
    EXPECT_EQ(Joined(DocumentLines(*doc, false)), "") << "left behind";
    EXPECT_EQ(Joined(SelectedDescriptions(*doc)), "") << "still selected";
    ExpectViewsFollowTheDocument("after the removal");

    ASSERT_NO_FATAL_FAILURE(Press(ID_EDIT_UNDO, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(Joined(DocumentLines(*doc, false)), Joined(before)) << "one undo";
    ExpectViewsFollowTheDocument("after the undo");
    // The root item is as it was before the removal.
    EXPECT_EQ(Tree().IsExpanded(Tree().GetRootItem()), rootShown);
    if (row.open != SelectAllOpen::RootClosed)
        EXPECT_TRUE(rootShown);
}

INSTANTIATE_TEST_SUITE_P(Rows, SelectAllDeleteInProgram, ::testing::ValuesIn(AllRows()), NamedBy(DescribeRow));

} // namespace
