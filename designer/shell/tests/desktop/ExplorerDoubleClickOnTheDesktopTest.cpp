// The explorer as the user works it through the X server: a row dragged
// into a Loop, perhaps taken back with Ctrl+Z, then double-clicked. The
// caret stands on the element the step left, and the sheet comes up on that
// element's pages, never on "No Selection.".

#include "designer/document/DesignerDoc.h"
#include "designer/document/ServerItem.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/ProgramTestFixture.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace explorer_double_click_on_the_desktop_test {

namespace {

enum class Gesture {
    Drop,         // the Text's row dragged into the Loop's
    DropThenUndo, // and Ctrl+Z
    Paste,        // a copy of the Text pasted with Ctrl+V on the Loop's row
};

struct Way
{
    const char* name;
    Gesture gesture;
};

void PrintTo(const Way& way, std::ostream* out)
{
    *out << way.name;
}

class ExplorerDoubleClickOnTheDesktop : public ProgramTest, public ::testing::WithParamInterface<Way>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        ASSERT_NO_FATAL_FAILURE(StartProgram({}, QSize(1100, 700), QStringLiteral(KWVD_MERROW2_STUB_DIR)));
        ASSERT_TRUE(WaitUntilActive(frame));
        explorer = dynamic_cast<CExplorerPane*>(frame->GetExplorerPane());
        ASSERT_NE(explorer, nullptr);
        sheet = dynamic_cast<CElementPropertySheet*>(frame->ElementPropertySheet());
        ASSERT_NE(sheet, nullptr);
        CDocChangeGuard guard(doc);
        loop = Named(doc->CreateNewElement(FormElementType::Loop, 1, kwvd::Rect(0, 64, 800, 176), nullptr), "Loop");
        text = Named(doc->CreateNewElement(FormElementType::Text, 2, kwvd::Rect(0, 464, 90, 480), nullptr), "Text");
        ASSERT_TRUE(loop != nullptr && text != nullptr);
    }

    static CFormElement* Named(CFormElement* element, const char* description)
    {
        if (element != nullptr) {
            element->SetAutoDescription(FALSE);
            CFormElement::SetDescription(QString::fromLatin1(description), element);
        }
        return element;
    }

    CExplorerTreeCtrl& Tree() const { return *explorer->GetTree(); }

    QPoint RowPoint(CFormElement* element) const
    {
        const QRect row = Tree().visualItemRect(CExplorerTreeCtrl::FromItem(explorer->FindItem(element)));
        return Tree().viewport()->mapToGlobal(QPoint(row.left() + 20, row.center().y()));
    }

    CFormElement* NamedText() const
    {
        for (CObject* object : doc->GetElementList())
            if (auto* element = static_cast<CFormElement*>(object); element->GetDescription() == QLatin1String("Text"))
                return element;
        return nullptr;
    }

    void Drop()
    {
        const QPoint start = RowPoint(text);
        const QPoint end = RowPoint(loop);
        const QPoint past = start + QPoint(QApplication::startDragDistance() + 4, 0);
        auto number = [](int value) { return QString::number(value); };
        // Each part of the gesture once the program has taken the one before.
        ASSERT_TRUE(
            desktop_lane_detail::RunXdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), number(start.x()),
                                             number(start.y()), QStringLiteral("mousedown"), QStringLiteral("1")}));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Tree().GetCaretItem() == explorer->FindItem(text); }, 5000))
            << "the press did not reach the Text's row";
        ASSERT_TRUE(desktop_lane_detail::RunXdotool(
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), number(past.x()), number(past.y())}));
        ASSERT_TRUE(QTest::qWaitFor([this] { return explorer->IsDragging(); }, 5000)) << "no drag began";
        ASSERT_TRUE(
            desktop_lane_detail::RunXdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), number(end.x()),
                                             number(end.y()), QStringLiteral("mouseup"), QStringLiteral("1")}));
        // The drop is done once the document holds the Text in the Loop.
        ASSERT_TRUE(QTest::qWaitFor([this] { return text->GetParent() == loop && !explorer->IsDragging(); }, 5000));
    }

    void Paste()
    {
        {
            CServerItem item(doc, CServerItem::ExplFormat, {text}, nullptr);
            item.SetWithChildren(TRUE);
            ASSERT_TRUE(item.CopyToClipboard());
            CDocChangeGuard change(doc);
            CFormElement::SetDescription(QStringLiteral("Copied"), text);
        }
        ClickAsUser(Tree().viewport(), Tree().viewport()->mapFromGlobal(RowPoint(loop)));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Tree().GetCaretItem() == explorer->FindItem(loop); }, 5000));
        const LandedKeys paste = PressKey(QStringLiteral("ctrl+v"));
        ASSERT_TRUE(paste.delivered) << "Ctrl+V went to no window of ours";
        ASSERT_TRUE(QTest::qWaitFor([this] { return NamedText() != nullptr; }, 5000)) << "nothing was pasted";
    }

    CExplorerPane* explorer = nullptr;
    CElementPropertySheet* sheet = nullptr;
    CFormElement* loop = nullptr;
    CFormElement* text = nullptr;
};

TEST_P(ExplorerDoubleClickOnTheDesktop, ShowsTheElementsPages)
{
    Tree().expandAll();
    QApplication::processEvents();
    const Gesture gesture = GetParam().gesture;
    if (gesture == Gesture::Paste) {
        ASSERT_NO_FATAL_FAILURE(Paste());
    } else {
        ASSERT_NO_FATAL_FAILURE(Drop());
    }
    if (gesture == Gesture::DropThenUndo) {
        const qsizetype redo = doc->GetRedoList().GetCount();
        const LandedKeys undo = PressKey(QStringLiteral("ctrl+z"));
        ASSERT_TRUE(undo.delivered) << "Ctrl+Z went to no window of ours";
        // Done once the redo list holds the drop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc->GetRedoList().GetCount() == redo + 1; }, 5000));
    }
    CFormElement* element = NamedText();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetParent(), gesture == Gesture::DropThenUndo ? nullptr : loop);
    EXPECT_EQ(Tree().GetCaretItem(), explorer->FindItem(element)) << "the caret is not on the Text";

    desktop_lane_detail::PointAt(Tree().viewport(), Tree().viewport()->mapFromGlobal(RowPoint(element)));
    ASSERT_TRUE(
        desktop_lane_detail::RunXdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
    // The sheet comes up once the posted request is handled; it is then on
    // the element or not at all.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->IsPropertySheetShown() && sheet->GetWidget()->isVisible(); }, 5000))
        << "no sheet came";
    EXPECT_EQ(sheet->GetElement(), element);
    EXPECT_GT(sheet->GetPageCount(), 1) << "the element's own pages, not \"No Selection.\"";
    QGuiApplication::clipboard()->clear();
}

const Way kWays[] = {
    {"a drop", Gesture::Drop},
    {"a drop then undo", Gesture::DropThenUndo},
    {"a paste", Gesture::Paste},
};

INSTANTIATE_TEST_SUITE_P(Ways, ExplorerDoubleClickOnTheDesktop, ::testing::ValuesIn(kWays), NamedByRow);

} // namespace

} // namespace explorer_double_click_on_the_desktop_test
