// The Edit menu opened with Alt+E while the user works in the explorer: the
// menu bar takes the keyboard for the while, and the menu's commands must
// still serve the explorer's row, shown enabled and run on it, as they are
// when the menu is opened with the mouse.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/tests/desktop/DesignerOnTheDesktop.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTreeWidgetItem>

namespace menus_from_the_keyboard_test {

namespace {

struct Row
{
    const char* name;
    UINT command;        // shown enabled while the menu is open
    const char* letter;  // the item's letter in the Edit menu
    const char* element; // the row the user clicks (a row of its own, so
                         // that no two cases' clicks make a double click)
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// The sample opened in the designer, its explorer at hand.
class SampleInTheExplorer : public DesignerOnTheDesktop
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(QString()));
        frame = app->GetMainFrame();
        ASSERT_NE(app->OpenDocumentFile(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd")), nullptr);
        doc = frame->GetDocument();
        ASSERT_NE(doc, nullptr);
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
    }

    void TearDown() override
    {
        QApplication::clipboard()->clear();
        DesignerOnTheDesktop::TearDown();
    }

    CFormElement* Described(const QString& description) const
    {
        for (CObject* object : doc->GetElementList())
            if (auto* e = static_cast<CFormElement*>(object); e->GetDescription() == description)
                return e;
        return nullptr;
    }

    QTreeWidgetItem* RowOf(CFormElement* e) const { return CExplorerTreeCtrl::FromItem(explorer->FindItem(e)); }

    int RowIndex(CFormElement* e) const
    {
        QTreeWidgetItem* row = RowOf(e);
        return row != nullptr && row->parent() != nullptr ? row->parent()->indexOfChild(row) : -1;
    }

    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    CMainFrame* frame = nullptr;
    CDesignerDoc* doc = nullptr;
    CExplorerPane* explorer = nullptr;
};

class MenusFromTheKeyboard : public SampleInTheExplorer, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SampleInTheExplorer::SetUp());
        element = Described(QString::fromLatin1(GetParam().element));
        ASSERT_NE(element, nullptr);
    }

    CFormElement* element = nullptr;
};

} // namespace

TEST_P(MenusFromTheKeyboard, EditMenuServesTheExplorersRow)
{
    const Row& row = GetParam();
    CExplorerTreeCtrl& tree = *explorer->GetTree();
    ClickAsUser(tree.viewport(), tree.visualItemRect(RowOf(element)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.GetCaretItem() == explorer->FindItem(element); }, 5000));
    const auto inTree = [&tree](QWidget* widget) { return widget == &tree || tree.isAncestorOf(widget); };
    ASSERT_TRUE(inTree(WidgetWithKeyboard()));
    const int before = RowIndex(element);
    ASSERT_GE(before, 0);

    (void)PressKey(QStringLiteral("alt+e"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenMenu() != nullptr; }, 5000)) << "Alt+E opened no menu";
    QAction* action = frame->GetAction(row.command);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled()) << row.name << " is greyed in the menu opened from the keyboard";

    (void)PressKey(QString::fromLatin1(row.letter));
    if (row.command == ID_EDIT_CUT) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !doc->ContainsElement(element); }, 5000))
            << "Alt+E, T left the row's element in the document";
    } else {
        const int expected = before + 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return RowIndex(element) == expected; }, 5000))
            << "Alt+E, " << row.letter << " left the row at " << RowIndex(element) << ", not " << expected;
    }
    // Whatever the menu did, the keyboard goes back to the explorer.
    if (OpenMenu() != nullptr)
        (void)PressKeys({QStringLiteral("Escape"), QStringLiteral("Escape")});
    EXPECT_TRUE(inTree(WidgetWithKeyboard()));
}

INSTANTIATE_TEST_SUITE_P(Commands, MenusFromTheKeyboard,
                         ::testing::Values(Row{"Cut", ID_EDIT_CUT, "t", "Bill to"},
                                           Row{"MoveDown", ID_EDIT_MOVE_DOWN, "d", "Company address"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Edit menu opened from the keyboard while a row's label is edited: its
// Up lands on Go to Page (Properties is greyed then). After that dialog and
// the label editor are gone, the next row the user clicks is served again
// by the menu and the tool bar.
using MenusAfterALabelEdit = SampleInTheExplorer;

TEST_F(MenusAfterALabelEdit, EditMenuServesTheNextRowClicked)
{
    CExplorerTreeCtrl& tree = *explorer->GetTree();
    CFormElement* address = Described(QStringLiteral("Company address"));
    CFormElement* logo = Described(QStringLiteral("Logo"));
    ASSERT_NE(address, nullptr);
    ASSERT_NE(logo, nullptr);

    ClickAsUser(tree.viewport(), tree.visualItemRect(RowOf(address)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.GetCaretItem() == explorer->FindItem(address); }, 5000));
    tree.EditLabel(explorer->FindItem(address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.GetEditControl() != nullptr; }, 5000));
    ASSERT_EQ(WidgetWithKeyboard(), tree.GetEditControl());

    // The menu opened from the label editor and closed again: the editor
    // closes as the bar takes the keyboard, and the keyboard goes back to
    // its tree.
    (void)PressKey(QStringLiteral("alt+e"));
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }, 5000)) << "Alt+E opened no menu";
    (void)PressKey(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    (void)PressKey(QStringLiteral("Escape"));
    const auto settled = [&] {
        return QApplication::activeModalWidget() == nullptr && tree.GetEditControl() == nullptr
               && QApplication::activePopupWidget() == nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &tree; }, 3000))
        << "the keyboard stayed with " << Describe(QApplication::focusWidget());
    ClickAsUser(tree.viewport(), tree.visualItemRect(RowOf(logo)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.GetCaretItem() == explorer->FindItem(logo); }, 5000));
    const UINT served[] = {ID_EDIT_CUT,     ID_EDIT_COPY,      ID_EDIT_BRING_TO_FRONT, ID_EDIT_SEND_TO_BACK,
                           ID_EDIT_MOVE_UP, ID_EDIT_MOVE_DOWN, ID_EDIT_PROPERTIES};
    (void)PressKey(QStringLiteral("alt+e"));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 5000))
        << "Alt+E opened no menu";
    for (const UINT id : served) {
        QAction* action = frame->GetAction(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(action->isEnabled()) << "command " << id << " is greyed with Logo selected";
    }
    // The menu closed, then the bar left.
    (void)PressKey(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    (void)PressKey(QStringLiteral("Escape"));
    frame->UpdateCommandUI();
    for (const UINT id : {ID_EDIT_CUT, ID_EDIT_COPY})
        EXPECT_TRUE(frame->GetAction(id)->isEnabled()) << "tool bar command " << id << " greyed after the menu";
    EXPECT_TRUE(tree.isAncestorOf(WidgetWithKeyboard()) || WidgetWithKeyboard() == &tree);
}

} // namespace menus_from_the_keyboard_test
