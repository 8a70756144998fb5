// The explorer pane in the program: made by the program, docked in the main
// frame, the anchor of what the panes draw, the route of its commands, and
// a picture of the main window with the explorer showing the fixture
// Loop {Source, Conditional {Variable}}, Output {Address}, Text.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/ServerItem.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/DDestView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "platform/app/CommandRouter.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

CFormElement* NewElement(const CDesignerDoc& doc, const std::set<CFormElement*>& before)
{
    CFormElement* found = nullptr;
    for (CFormElement* element : Elements(doc))
        if (before.count(element) == 0)
            found = element;
    return found;
}

class ExplorerInProgram : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        output = dynamic_cast<CDDestView*>(frame->GetPaneView(1));
        ASSERT_NE(output, nullptr);
        ASSERT_NO_FATAL_FAILURE(BuildFixture());
    }

    CFormElement* Create(int type, int side, const kwvd::Rect& rect, CFormElement* anchor, const char* description)
    {
        CFormElement* element = doc->CreateNewElement(type, side, rect, anchor);
        EXPECT_NE(element, nullptr) << description;
        if (element != nullptr) {
            element->SetAutoDescription(FALSE);
            CFormElement::SetDescription(QString::fromLatin1(description), element);
        }
        return element;
    }

    void BuildFixture()
    {
        CDocChangeGuard guard(doc);
        for (CObject* object : doc->GetElementList())
            if (auto* element = static_cast<CFormElement*>(object); element->GetType() == FormElementType::Output)
                outputElement = element;
        ASSERT_NE(outputElement, nullptr);
        outputElement->SetAutoDescription(FALSE);
        CFormElement::SetDescription(QStringLiteral("Output"), outputElement);
        loop = Create(FormElementType::Loop, 1, kwvd::Rect(0, 64, 800, 176), nullptr, "Loop");
        ASSERT_NE(loop, nullptr);
        source = Create(FormElementType::Source, 1, kwvd::Rect(10, 80, 290, 96), loop, "Source");
        conditional = Create(FormElementType::Conditional, 1, kwvd::Rect(20, 112, 80, 128), loop, "Conditional");
        ASSERT_NE(conditional, nullptr);
        variable = Create(FormElementType::Variable, 1, kwvd::Rect(90, 112, 190, 128), conditional, "Variable");
        address = Create(FormElementType::Address, 1, kwvd::Rect(0, 304, 290, 368), outputElement, "Address");
        text = Create(FormElementType::Text, 2, kwvd::Rect(0, 464, 90, 480), nullptr, "Text");
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(doc->MoveElement(outputElement, text, 3));
        for (CObject* object : doc->GetElementList())
            static_cast<CFormElement*>(object)->Select(FALSE);
    }

    CExplorerTreeCtrl& Tree() const { return *explorer->GetTree(); }
    void Pick(CFormElement* element)
    {
        Tree().setFocus();
        Tree().SelectCaret(explorer->FindItem(element));
    }

    CExplorerPane* explorer = nullptr;
    CDDestView* output = nullptr;
    CFormElement* outputElement = nullptr;
    CFormElement* loop = nullptr;
    CFormElement* source = nullptr;
    CFormElement* conditional = nullptr;
    CFormElement* variable = nullptr;
    CFormElement* address = nullptr;
    CFormElement* text = nullptr;
};

TEST_F(ExplorerInProgram, TheProgramDocksTheExplorerAndEnablesItsWindowCommand)
{
    EXPECT_EQ(frame->GetExplorerDock()->widget(), explorer);
    EXPECT_TRUE(frame->GetExplorerDock()->isVisible());
    EXPECT_EQ(frame->dockWidgetArea(frame->GetExplorerDock()), Qt::LeftDockWidgetArea);
    const CCmdUI ui = frame->Router().Query(ID_VIEW_EXPLORER);
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_EQ(ui.GetCheck().value_or(-1), 1);
    EXPECT_EQ(explorer->GetDocument(), doc);
}

TEST_F(ExplorerInProgram, TheSelectedElementIsTheAnchorOfAnElementDrawnInTheOutputPane)
{
    Pick(loop);
    EXPECT_EQ(frame->GetAnchorElement(), loop);
    const std::set<CFormElement*> before = Elements(*doc);
    output->setFocus();
    ASSERT_NE(output->CreateElementAt(FormElementType::Conditional, nullptr), nullptr);
    CFormElement* made = NewElement(*doc, before);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), loop);
    // The new element is the pane's selection, and the explorer's too.
    EXPECT_EQ(frame->GetAnchorElement(), made);
    EXPECT_EQ(Tree().GetCaretItem(), explorer->FindItem(made));
}

TEST_F(ExplorerInProgram, CommandsGoToTheExplorerWhileItHasTheFocus)
{
    Pick(conditional);
    ASSERT_TRUE(Tree().hasFocus() || QApplication::focusWidget() == &Tree());
    EXPECT_TRUE(frame->Router().Query(ID_EDIT_MOVE_UP).IsEnabled());
    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_MOVE_UP));
    EXPECT_EQ(Tree().GetChildItem(explorer->FindItem(loop)), explorer->FindItem(conditional));
    EXPECT_FALSE(frame->Router().Query(ID_FILE_PRINT).IsEnabled());
}

TEST_F(ExplorerInProgram, ADoubleClickShowsTheSheetAndLeavesTheExpansion)
{
    Tree().expandAll();
    TreeItem item = explorer->FindItem(loop);
    const QRect where = Tree().visualItemRect(CExplorerTreeCtrl::FromItem(item));
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier, where.center());
    QApplication::processEvents();
    EXPECT_TRUE(frame->IsPropertySheetShown());
    EXPECT_TRUE(Tree().IsExpanded(item));
}

TEST_F(ExplorerInProgram, DeletingTheSelectedElementsContainerLeavesNoAnchorBehind)
{
    Pick(variable);
    ASSERT_EQ(frame->GetAnchorElement(), variable);
    {
        CDocChangeGuard guard(doc);
        doc->DeleteElement(loop, TRUE);
    }
    EXPECT_EQ(frame->GetAnchorElement(), nullptr);
    const std::set<CFormElement*> before = Elements(*doc);
    output->setFocus();
    ASSERT_NE(output->CreateElementAt(FormElementType::Conditional, nullptr), nullptr);
    CFormElement* made = NewElement(*doc, before);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->HasParent());
}

TEST_F(ExplorerInProgram, UndoAndRedoWithAnElementSelected)
{
    Pick(text);
    ASSERT_TRUE(Tree().EndLabelEdit(explorer->FindItem(text), QStringLiteral("Heading")));
    // The restore makes new elements; the caret comes back on the new Text.
    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    CFormElement* anchor = frame->GetAnchorElement();
    ASSERT_NE(anchor, nullptr);
    EXPECT_TRUE(doc->ContainsElement(anchor));
    EXPECT_EQ(anchor->GetDescription(), QStringLiteral("Text"));
    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_REDO));
    anchor = frame->GetAnchorElement();
    ASSERT_NE(anchor, nullptr);
    EXPECT_TRUE(doc->ContainsElement(anchor));
    EXPECT_EQ(anchor->GetDescription(), QStringLiteral("Heading"));
    const std::set<CFormElement*> before = Elements(*doc);
    output->setFocus();
    ASSERT_NE(output->CreateElementAt(FormElementType::Conditional, nullptr), nullptr);
    EXPECT_NE(NewElement(*doc, before), nullptr);
}

// The undo puts back the snapshot's selection in the explorer; the sheet
// shows that element rather than "No Selection.".
TEST_F(ExplorerInProgram, AfterUndoTheSheetShowsTheElementTheExplorerShows)
{
    auto* sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
    ASSERT_NE(sheet, nullptr);
    Pick(text);
    frame->ShowPropertySheet();
    ASSERT_EQ(sheet->GetElement(), text);
    ASSERT_TRUE(Tree().EndLabelEdit(explorer->FindItem(text), QStringLiteral("Heading")));

    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    CFormElement* shown = explorer->GetSelectedElement();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetDescription(), QStringLiteral("Text"));
    EXPECT_EQ(sheet->GetElement(), shown);
    EXPECT_GT(sheet->GetPageCount(), 1) << "the element's own pages, not the placeholder";

    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_REDO));
    shown = explorer->GetSelectedElement();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(sheet->GetElement(), shown);
}

// The root carries the document's title as it is now: the change mark
// comes with an edit and goes with the save.
TEST_F(ExplorerInProgram, TheRootFollowsTheDocumentsTitle)
{
    auto rootText = [this] { return Tree().GetItemText(Tree().GetRootItem()); };
    ASSERT_TRUE(Tree().EndLabelEdit(explorer->FindItem(text), QStringLiteral("Heading")));
    ASSERT_TRUE(doc->IsModified());
    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    ASSERT_TRUE(doc->GetTitle().contains(u'*'));
    EXPECT_EQ(rootText(), doc->GetTitle());

    ASSERT_TRUE(doc->DoSave(env.folder.filePath(QStringLiteral("saved.wvd")), TRUE));
    EXPECT_FALSE(doc->GetTitle().contains(u'*'));
    EXPECT_EQ(rootText(), doc->GetTitle());
}

// The editing keys typed into the rename box act on the box only: the
// document's Paste, Cut, Copy, Delete and Select All never see them, even
// while the clipboard holds elements.
TEST_F(ExplorerInProgram, EditingKeysInTheRenameBoxStayInTheBox)
{
    Pick(text);
    {
        CServerItem item(doc, CServerItem::ExplFormat, {text}, nullptr);
        std::unique_ptr<QMimeData> data = item.OnGetClipboardData();
        data->setText(QStringLiteral("Pasted"));
        QGuiApplication::clipboard()->setMimeData(data.release());
    }
    Tree().EditLabel(explorer->FindItem(text));
    QLineEdit* editor = Tree().GetEditControl();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QApplication::processEvents();
    const Bytes before = StoreDocument(*doc);
    const qsizetype undo = doc->GetUndoList().GetCount();
    struct Row
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* boxAfter;
    };
    // The box opens with its whole text selected.
    const Row rows[] = {
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "Pasted"},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "Pasted"},
        {"Del", Qt::Key_Delete, Qt::NoModifier, ""},
        {"Ctrl+V again", Qt::Key_V, Qt::ControlModifier, "Pasted"},
        {"Ctrl+A again", Qt::Key_A, Qt::ControlModifier, "Pasted"},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "Pasted"},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTest::keyClick(editor, row.key, row.modifiers);
        QApplication::processEvents();
        ASSERT_EQ(Tree().GetEditControl(), editor) << "the box stays open";
        EXPECT_EQ(editor->text(), QString::fromLatin1(row.boxAfter));
        const Bytes after = StoreDocument(*doc);
        EXPECT_TRUE(after == before) << FirstDifference(before, after);
        EXPECT_EQ(doc->GetUndoList().GetCount(), undo);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Pasted")) << "Ctrl+X cut the box's text";
    QTest::keyClick(editor, Qt::Key_Escape);
    QGuiApplication::clipboard()->clear();
}

// Alt with a letter types nothing into the rename box: the letter's menu
// opens, as from anywhere else in the window; a letter no menu carries
// leaves the box as it was.
TEST_F(ExplorerInProgram, AltWithALetterInTheRenameBoxOpensItsMenu)
{
    Pick(text);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    Tree().EditLabel(explorer->FindItem(text));
    const QPointer<QLineEdit> editor = Tree().GetEditControl();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QApplication::processEvents();
    const QString typed = editor->text();

    QTest::keyClick(editor, Qt::Key_Q, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(editor->text(), typed) << "Alt+Q typed into the box";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier);
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+E opened no menu";
    EXPECT_EQ(menu->title().remove(u'&'), QStringLiteral("Edit"));
    menu->close();
    QApplication::processEvents();
    // The menu took the keys from the box, which ends with what it held.
    if (!editor.isNull()) {
        EXPECT_EQ(editor->text(), typed) << "Alt+E typed into the box";
    }
    EXPECT_EQ(text->GetDescription(), typed) << "a letter reached the name";
}

// ---------------------------------------------------------------- branches kept

// Whatever changes the document, each branch stays open or closed as the
// user left it: the Loop closed with its Conditional open inside it, the
// Output open, the root open or closed.
class ExplorerBranchesKept;

struct BranchRow
{
    const char* name;
    void (*change)(ExplorerBranchesKept& test);
    // The row also runs with the root closed (it needs no caret on an
    // element).
    bool rootClosedToo;
};

class ExplorerBranchesKept : public ExplorerInProgram, public ::testing::WithParamInterface<std::tuple<BranchRow, bool>>
{
public:
    using ExplorerInProgram::Pick;

    void Command(UINT id) { ASSERT_TRUE(frame->ExecuteCommand(id)) << id; }
    void OnText(UINT id)
    {
        Pick(FirstNamed("Text"));
        Command(id);
    }
    void Rename()
    {
        ASSERT_TRUE(Tree().EndLabelEdit(explorer->FindItem(FirstNamed("Text")), QStringLiteral("Heading")));
    }
    void Import()
    {
        const QString path = env.folder.filePath(QStringLiteral("OTHER.jvx"));
        {
            ScopedPromptAnswers quiet;
            QString member = QStringLiteral("OTHER");
            ASSERT_TRUE(doc->ExportJVXFile(path, member, 18));
        }
        // The chooser starts in the user's export folder.
        app->GetPreferences().SetDefaultExportPath(env.folder.path());
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::ChooseFile(path)).OtherwiseAnswer(DialogAnswer::Key(Qt::Key_Return));
        Command(ID_FILE_IMPORT_WVD);
        dialogs.Settle();
    }
    void SelectAllDeleteUndo()
    {
        output->setFocus();
        Command(ID_EDIT_SELECT_ALL);
        Command(ID_EDIT_CLEAR);
        ASSERT_TRUE(doc->GetElementList().IsEmpty());
        Command(ID_EDIT_UNDO);
    }

    // The first element of the description in document order.
    CFormElement* FirstNamed(const char* description) const
    {
        for (CObject* object : doc->GetElementList())
            if (auto* element = static_cast<CFormElement*>(object);
                element->GetDescription() == QLatin1String(description))
                return element;
        return nullptr;
    }
    // "open", "closed" or "gone".
    std::string Branch(const char* description) const
    {
        TreeItem item = explorer->FindItem(FirstNamed(description));
        return item == nullptr ? "gone" : Tree().IsExpanded(item) ? "open" : "closed";
    }
};

const BranchRow kBranchRows[] = {
    {"Undo",
     [](ExplorerBranchesKept& test) {
         test.Rename();
         test.Command(ID_EDIT_UNDO);
     },
     true},
    {"Redo",
     [](ExplorerBranchesKept& test) {
         test.Rename();
         test.Command(ID_EDIT_UNDO);
         test.Command(ID_EDIT_REDO);
     },
     true},
    {"ImportWvd", [](ExplorerBranchesKept& test) { test.Import(); }, true},
    {"ImportThenUndo",
     [](ExplorerBranchesKept& test) {
         test.Import();
         test.Command(ID_EDIT_UNDO);
     },
     true},
    {"SelectAllDeleteUndo", [](ExplorerBranchesKept& test) { test.SelectAllDeleteUndo(); }, true},
    {"CopyPaste",
     [](ExplorerBranchesKept& test) {
         test.OnText(ID_EDIT_COPY);
         test.OnText(ID_EDIT_PASTE);
     },
     false},
    {"Delete", [](ExplorerBranchesKept& test) { test.OnText(ID_EDIT_CLEAR); }, false},
    {"DeleteThenUndo",
     [](ExplorerBranchesKept& test) {
         test.OnText(ID_EDIT_CLEAR);
         test.Command(ID_EDIT_UNDO);
     },
     false},
    {"Cut", [](ExplorerBranchesKept& test) { test.OnText(ID_EDIT_CUT); }, false},
    {"CutThenUndo",
     [](ExplorerBranchesKept& test) {
         test.OnText(ID_EDIT_CUT);
         test.Command(ID_EDIT_UNDO);
     },
     false},
    {"Insert", [](ExplorerBranchesKept& test) { test.OnText(ID_INSERT_REMARK); }, false},
    {"InsertThenUndo",
     [](ExplorerBranchesKept& test) {
         test.OnText(ID_INSERT_REMARK);
         test.Command(ID_EDIT_UNDO);
     },
     false},
    {"MoveUp", [](ExplorerBranchesKept& test) { test.OnText(ID_EDIT_MOVE_UP); }, false},
    {"MoveUpThenUndo",
     [](ExplorerBranchesKept& test) {
         test.OnText(ID_EDIT_MOVE_UP);
         test.Command(ID_EDIT_UNDO);
     },
     false},
    // The open Output goes up past the closed Loop, then comes back down.
    {"MoveAnOpenBranchUpAndDown",
     [](ExplorerBranchesKept& test) {
         test.Pick(test.FirstNamed("Output"));
         test.Command(ID_EDIT_MOVE_UP);
         test.Command(ID_EDIT_MOVE_DOWN);
     },
     false},
    // An open branch deleted comes back open with the undo.
    {"DeleteTheOpenBranchThenUndo",
     [](ExplorerBranchesKept& test) {
         test.Pick(test.FirstNamed("Output"));
         test.Command(ID_EDIT_CLEAR);
         test.Command(ID_EDIT_UNDO);
     },
     false},
};

TEST_P(ExplorerBranchesKept, EachBranchStaysAsTheUserLeftIt)
{
    const auto& [row, rootClosed] = GetParam();
    Tree().Expand(Tree().GetRootItem(), TRUE);
    Tree().Expand(explorer->FindItem(loop), TRUE);
    Tree().Expand(explorer->FindItem(conditional), TRUE);
    Tree().Expand(explorer->FindItem(loop), FALSE);
    Tree().Expand(explorer->FindItem(outputElement), TRUE);
    Pick(text);
    if (rootClosed)
        Tree().Expand(Tree().GetRootItem(), FALSE);
    QApplication::processEvents();

    ASSERT_NO_FATAL_FAILURE(row.change(*this));
    QApplication::processEvents();

    EXPECT_EQ(Tree().IsExpanded(Tree().GetRootItem()), rootClosed ? FALSE : TRUE) << "the root";
    EXPECT_EQ(Branch("Loop"), "closed");
    EXPECT_EQ(Branch("Conditional"), "open");
    EXPECT_EQ(Branch("Output"), "open");
}

std::string BranchRowName(const ::testing::TestParamInfo<std::tuple<BranchRow, bool>>& info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_RootClosed" : "_RootOpen");
}

std::vector<std::tuple<BranchRow, bool>> BranchCases()
{
    std::vector<std::tuple<BranchRow, bool>> cases;
    for (const BranchRow& row : kBranchRows) {
        cases.emplace_back(row, false);
        if (row.rootClosedToo)
            cases.emplace_back(row, true);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Changes, ExplorerBranchesKept, ::testing::ValuesIn(BranchCases()), BranchRowName);

// The XML kinds as the user makes them: File > New XML, then the kind's
// insert command. Each new row reads its kind, not a blank.
struct XmlInsertRow
{
    const char* name;
    UINT command;
    int type;
    const char* label;
};

void PrintTo(const XmlInsertRow& row, std::ostream* os)
{
    *os << row.name;
}

const XmlInsertRow kXmlInserts[] = {
    {"xml_element", ID_INSERT_XML_ELEMENT, FormElementType::XmlElement, "XML Element"},
    {"xml_attribute", ID_INSERT_XML_ATTRIBUTE, FormElementType::XmlAttribute, "XML Attribute"},
    {"xml_instruction", ID_INSERT_XML_INSTRUCTION, FormElementType::XmlInstruction, "XML Instruction"},
    {"xml_comment", ID_INSERT_XML_COMMENT, FormElementType::XmlComment, "XML Comment"},
};

class XmlInsertInProgram : public ExplorerInProgram, public ::testing::WithParamInterface<XmlInsertRow>
{};

TEST_P(XmlInsertInProgram, TheNewRowReadsItsKind)
{
    const XmlInsertRow& row = GetParam();
    doc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW_XML));
    QCoreApplication::sendPostedEvents();
    CDesignerDoc* design = app->GetDocument();
    ASSERT_NE(design, nullptr);
    ASSERT_TRUE(design->IsXmlDocument());
    const std::set<CFormElement*> before = Elements(*design);
    ASSERT_TRUE(frame->ExecuteCommand(row.command));
    QCoreApplication::sendPostedEvents();
    CFormElement* made = NewElement(*design, before);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), row.type);
    const TreeItem item = explorer->FindItem(made);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Tree().GetItemLabel(item).toStdString(), row.label);
}

INSTANTIATE_TEST_SUITE_P(NewXmlDesign, XmlInsertInProgram, ::testing::ValuesIn(kXmlInserts), NamedByRow);

TEST_F(ExplorerInProgram, PictureOfTheMainWindowWithTheExplorer)
{
    frame->resizeDocks({frame->GetExplorerDock()}, {240}, Qt::Horizontal);
    Tree().expandAll();
    Tree().Expand(explorer->FindItem(outputElement), FALSE);
    Pick(text);
    Tree().EditLabel(explorer->FindItem(text));
    QLineEdit* editor = Tree().GetEditControl();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Page heading"));
    QApplication::processEvents();
    const QImage shot = frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The explorer shows its rows: the tree's first row is not blank.
    const QImage treeShot = Tree().viewport()->grab().toImage();
    EXPECT_NE(treeShot.pixelColor(30, 4), treeShot.pixelColor(treeShot.width() - 2, treeShot.height() - 2));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    EXPECT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/explorer-in-main-window.png")));
}

} // namespace
