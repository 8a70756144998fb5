// Find and replace in the program, typed and clicked as a user does: the
// dialog the frame makes on first use (from its menu or from the explorer),
// a hit shown as the selection of the explorer and the property sheet, the
// frame's document notices keeping the dialog clear of removed elements
// (delete, undo, new, a JVX import), the boxes met on the way, and a picture
// of the dialog over the main window with its hit selected.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/find/FindReplaceDlg.h"
#include "platform/app/CommandRouter.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

const QString kReachedEnd =
    QStringLiteral("The search has reached the end of the Elements.\nWould you like to start back at the beginning ?");

class FindInProgram : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        ASSERT_NO_FATAL_FAILURE(BuildFixture());
    }

    CFormElement* Create(int type, const kwvd::Rect& rect, CFormElement* anchor, const char* description)
    {
        CFormElement* element = doc->CreateNewElement(type, 1, rect, anchor);
        EXPECT_NE(element, nullptr) << description;
        if (element != nullptr) {
            element->SetAutoDescription(FALSE);
            CFormElement::SetDescription(QString::fromLatin1(description), element);
        }
        return element;
    }

    // Loop {Source, Conditional {Variable}} and a Text.
    void BuildFixture()
    {
        CDocChangeGuard guard(doc);
        loop = Create(FormElementType::Loop, kwvd::Rect(0, 64, 800, 176), nullptr, "Loop");
        ASSERT_NE(loop, nullptr);
        source = Create(FormElementType::Source, kwvd::Rect(10, 80, 290, 96), loop, "Source");
        conditional = Create(FormElementType::Conditional, kwvd::Rect(20, 112, 80, 128), loop, "Conditional");
        ASSERT_NE(conditional, nullptr);
        variable = Create(FormElementType::Variable, kwvd::Rect(90, 112, 190, 128), conditional, "Variable");
        text = Create(FormElementType::Text, kwvd::Rect(0, 464, 90, 480), nullptr, "Text");
        ASSERT_NE(text, nullptr);
        for (CObject* object : doc->GetElementList())
            static_cast<CFormElement*>(object)->Select(FALSE);
    }

    CFindReplaceDlg* ShowFind()
    {
        EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_FIND));
        return dynamic_cast<CFindReplaceDlg*>(frame->FindDialog());
    }

    void Click(CFindReplaceDlg* dialog, int id) { QTest::mouseClick(dialog->Button(id), Qt::LeftButton); }

    // The field's text replaced by the user's typing.
    static void TypeInto(QLineEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    // Find Next is the dialog's default: Enter in the find field runs it.
    static void TypeAndFind(CFindReplaceDlg* dialog, const QString& find)
    {
        TypeInto(dialog->FindEdit(), find);
        QTest::keyClick(dialog->FindEdit(), Qt::Key_Return);
    }

    // Every element the dialog holds is one the document lists.
    void ExpectOnlyListedElements(CFindReplaceDlg* dialog, const char* when)
    {
        const CFindReplaceSearch& search = dialog->Search();
        for (CFormElement* element : search.GetElementList())
            EXPECT_TRUE(doc->ContainsElement(element)) << when;
        if (search.GetCurrentElement() != nullptr) {
            EXPECT_TRUE(doc->ContainsElement(search.GetCurrentElement())) << when;
        }
    }

    CExplorerPane* explorer = nullptr;
    CFormElement* loop = nullptr;
    CFormElement* source = nullptr;
    CFormElement* conditional = nullptr;
    CFormElement* variable = nullptr;
    CFormElement* text = nullptr;
};

TEST_F(FindInProgram, TheFrameMakesOneDialogAndKeepsIt)
{
    EXPECT_TRUE(frame->Router().Query(ID_EDIT_FIND).IsEnabled());
    EXPECT_EQ(frame->FindDialog(), nullptr);
    CFindReplaceDlg* dialog = ShowFind();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find/Replace"));
    EXPECT_EQ(dialog->Search().GetDocument(), doc);
    EXPECT_EQ(dialog->parentWidget(), frame);
    Click(dialog, CFindReplaceDlg::ID_CANCEL);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ShowFind(), dialog);
    EXPECT_TRUE(dialog->isVisible());
}

// However the user puts the dialog away, it only hides: the texts typed
// are there when it comes back.
TEST_F(FindInProgram, PutAwayAndShownAgainItKeepsTheTextsTyped)
{
    struct Case
    {
        const char* name;
        std::function<void(CFindReplaceDlg*)> putAway;
    };
    const Case cases[] = {
        {"Cancel", [this](CFindReplaceDlg* dialog) { Click(dialog, CFindReplaceDlg::ID_CANCEL); }},
        {"Escape", [](CFindReplaceDlg* dialog) { QTest::keyClick(dialog->FindEdit(), Qt::Key_Escape); }},
        {"close box", [](CFindReplaceDlg* dialog) { dialog->close(); }},
    };
    for (const Case& c : cases) {
        CFindReplaceDlg* dialog = ShowFind();
        ASSERT_NE(dialog, nullptr) << c.name;
        TypeInto(dialog->FindEdit(), QStringLiteral("Var"));
        TypeInto(dialog->ReplaceEdit(), QStringLiteral("Val"));
        c.putAway(dialog);
        EXPECT_FALSE(dialog->isVisible()) << c.name;
        EXPECT_EQ(ShowFind(), dialog) << c.name;
        EXPECT_EQ(dialog->FindEdit()->text(), QStringLiteral("Var")) << c.name;
        EXPECT_EQ(dialog->ReplaceEdit()->text(), QStringLiteral("Val")) << c.name;
    }
}

TEST_F(FindInProgram, TheExplorersFindCommandShowsTheDialogOnItsDocument)
{
    // Ctrl+F with the focus in the tree, as a user searching the elements
    // listed there presses it.
    explorer->GetTree()->setFocus();
    EXPECT_TRUE(frame->Router().Query(ID_EDIT_FIND).IsEnabled());
    QTest::keyClick(explorer->GetTree(), Qt::Key_F, Qt::ControlModifier);
    auto* dialog = dynamic_cast<CFindReplaceDlg*>(frame->FindDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Search().GetDocument(), doc);
}

TEST_F(FindInProgram, AHitIsTheSelectionOfTheExplorerAndTheSheet)
{
    CFindReplaceDlg* dialog = ShowFind();
    ASSERT_NE(dialog, nullptr);
    RealDialogs dialogs;
    TypeAndFind(dialog, QStringLiteral("Variable"));
    dialogs.Settle();
    EXPECT_EQ(dialogs.Count(), 0) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(dialog->Search().GetCurrentElement(), variable);
    EXPECT_EQ(explorer->GetSelectedElement(), variable);
    EXPECT_EQ(explorer->GetTree()->GetCaretItem(), explorer->FindItem(variable));
    EXPECT_EQ(frame->GetAnchorElement(), variable);
}

struct StartAgainCase
{
    const char* name;
    const char* button;
    bool foundAgain;
};

void PrintTo(const StartAgainCase& c, std::ostream* os)
{
    *os << c.name;
}

class PastTheLastHit : public FindInProgram, public ::testing::WithParamInterface<StartAgainCase>
{};

// Past the last hit the user is asked whether to start again: Yes finds the
// first hit once more, No leaves nothing found.
TEST_P(PastTheLastHit, TheUserIsAskedToStartAgain)
{
    const StartAgainCase& c = GetParam();
    CFindReplaceDlg* dialog = ShowFind();
    ASSERT_NE(dialog, nullptr);
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Button(QString::fromLatin1(c.button)));
    TypeAndFind(dialog, QStringLiteral("Text"));
    ASSERT_EQ(dialog->Search().GetCurrentElement(), text);
    QTest::keyClick(dialog->FindEdit(), Qt::Key_Return);
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1);
    const ShownDialog box = dialogs.Shown().front();
    EXPECT_EQ(box.text, kReachedEnd);
    EXPECT_EQ(box.buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(dialog->Search().GetCurrentElement(), c.foundAgain ? text : nullptr);
    EXPECT_EQ(explorer->GetSelectedElement(), text);
}

const StartAgainCase kStartAgainCases[] = {
    {"Yes", "Yes", true},
    {"No", "No", false},
};

INSTANTIATE_TEST_SUITE_P(Answers, PastTheLastHit, ::testing::ValuesIn(kStartAgainCases), NamedByRow);

TEST_F(FindInProgram, FindAndReplaceAfterDeletingTheCurrentElementAndItsContainer)
{
    CFindReplaceDlg* dialog = ShowFind();
    ASSERT_NE(dialog, nullptr);
    RealDialogs dialogs;
    TypeInto(dialog->ReplaceEdit(), QStringLiteral("Value"));
    TypeAndFind(dialog, QStringLiteral("Variable"));
    ASSERT_EQ(dialog->Search().GetCurrentElement(), variable);
    {
        CDocChangeGuard guard(doc);
        doc->DeleteElement(variable, TRUE);
    }
    EXPECT_EQ(dialog->Search().GetCurrentElement(), nullptr);
    ExpectOnlyListedElements(dialog, "after deleting the current element");
    // With nothing found Replace only searches on, here to the end.
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(kReachedEnd));
    Click(dialog, CFindReplaceDlg::ID_REPLACE);
    EXPECT_EQ(dialog->Search().GetCurrentElement(), nullptr);

    TypeInto(dialog->FindEdit(), QStringLiteral("Source"));
    TypeInto(dialog->ReplaceEdit(), QStringLiteral("Origin"));
    ShowFind();
    Click(dialog, CFindReplaceDlg::ID_FIND_NEXT);
    ASSERT_EQ(dialog->Search().GetCurrentElement(), source);
    {
        CDocChangeGuard guard(doc);
        doc->DeleteElement(loop, TRUE);
    }
    EXPECT_EQ(dialog->Search().GetCurrentElement(), nullptr);
    ExpectOnlyListedElements(dialog, "after deleting the container");
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(kReachedEnd));
    Click(dialog, CFindReplaceDlg::ID_REPLACE);
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(kReachedEnd));
    Click(dialog, CFindReplaceDlg::ID_FIND_NEXT);
    ExpectOnlyListedElements(dialog, "after searching again");
    dialogs.Settle();
    EXPECT_EQ(dialogs.Texts(), QStringList(3, kReachedEnd));
}

TEST_F(FindInProgram, FindAndReplaceAfterUndoNewAndAJvxImport)
{
    CFindReplaceDlg* dialog = ShowFind();
    ASSERT_NE(dialog, nullptr);
    RealDialogs dialogs;
    TypeInto(dialog->ReplaceEdit(), QStringLiteral("Line"));
    TypeAndFind(dialog, QStringLiteral("Text"));
    ASSERT_EQ(dialog->Search().GetCurrentElement(), text);
    // The only hit replaced, the search goes on to the end.
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(kReachedEnd));
    Click(dialog, CFindReplaceDlg::ID_REPLACE);
    ASSERT_EQ(text->GetDescription(), QStringLiteral("Line"));

    // Undo makes every element anew.
    ASSERT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_EQ(dialog->Search().GetCurrentElement(), nullptr);
    ExpectOnlyListedElements(dialog, "after undo");
    Click(dialog, CFindReplaceDlg::ID_FIND_NEXT);
    ASSERT_NE(dialog->Search().GetCurrentElement(), nullptr);
    EXPECT_EQ(dialog->Search().GetCurrentElement()->GetDescription(), QStringLiteral("Text"));
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(kReachedEnd));
    Click(dialog, CFindReplaceDlg::ID_REPLACE);
    ExpectOnlyListedElements(dialog, "after replacing after undo");

    // A JVX import adds elements and tells the windows with its own hint.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString member = QStringLiteral("FINDTEST");
    ASSERT_TRUE(doc->ExportJVXFile(folder.filePath(QStringLiteral("FINDTEST.jvx")), member, 28));
    // The replace's search ended at the end of the elements: start again.
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("Yes")).ForText(kReachedEnd));
    TypeAndFind(dialog, QStringLiteral("Line"));
    ASSERT_NE(dialog->Search().GetCurrentElement(), nullptr);
    const qsizetype before = doc->GetElementList().GetCount();
    {
        CDocChangeGuard guard(doc);
        ASSERT_TRUE(doc->ImportJVXFile(folder.filePath(QStringLiteral("FINDTEST.jvx"))));
        doc->BroadcastHint(DocumentHint::PageSetupChanged, nullptr);
    }
    ASSERT_GT(doc->GetElementList().GetCount(), before);
    EXPECT_EQ(dialog->Search().GetCurrentElement(), nullptr);
    EXPECT_EQ(qsizetype(dialog->Search().GetElementList().size()), doc->GetElementList().GetCount());
    Click(dialog, CFindReplaceDlg::ID_REPLACE);
    ExpectOnlyListedElements(dialog, "after a JVX import");

    // New: the document is emptied and made again.
    Click(dialog, CFindReplaceDlg::ID_FIND_NEXT);
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(QStringLiteral("Save changes")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW));
    ASSERT_EQ(app->GetDocument(), doc);
    EXPECT_EQ(dialog->Search().GetCurrentElement(), nullptr);
    ExpectOnlyListedElements(dialog, "after New");
    dialogs.Answer(DialogAnswer::Button(QStringLiteral("No")).ForText(kReachedEnd));
    Click(dialog, CFindReplaceDlg::ID_REPLACE);
    ExpectOnlyListedElements(dialog, "after replacing after New");
    dialogs.Settle();
    EXPECT_EQ(dialogs.Texts(), (QStringList{kReachedEnd, kReachedEnd, kReachedEnd,
                                            QStringLiteral("Save changes to WVD?"), kReachedEnd}));
}

TEST_F(FindInProgram, PictureOfTheFindDialogOverTheMainWindow)
{
    CFindReplaceDlg* dialog = ShowFind();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    explorer->GetTree()->expandAll();
    TypeInto(dialog->ReplaceEdit(), QStringLiteral("Test"));
    TypeAndFind(dialog, QStringLiteral("Cond"));
    ASSERT_EQ(explorer->GetSelectedElement(), conditional);
    EXPECT_EQ(dialog->FindEdit()->text(), QStringLiteral("Cond"));
    for (int id : {CFindReplaceDlg::ID_FIND_NEXT, CFindReplaceDlg::ID_REPLACE, CFindReplaceDlg::ID_REPLACE_ALL,
                   CFindReplaceDlg::ID_CANCEL})
        EXPECT_TRUE(dialog->Button(id)->isEnabled()) << id;
    QApplication::processEvents();

    QImage shot = frame->grab().toImage();
    const QImage dialogShot = dialog->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_FALSE(dialogShot.isNull());
    // The dialog where a window manager would put it: centred over the frame.
    const QPoint at((shot.width() - dialogShot.width()) / 2, (shot.height() - dialogShot.height()) / 3);
    {
        QPainter painter(&shot);
        painter.drawImage(at, dialogShot);
        painter.setPen(Qt::black);
        painter.drawRect(QRect(at, dialogShot.size()).adjusted(-1, -1, 0, 0));
    }
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    EXPECT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/find-dialog-over-main-window.png")));
}

} // namespace
