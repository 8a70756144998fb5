// What both panes draw alike (the page over the workspace, the front element
// winning where elements overlap) and which hints re-fit each pane.

#include "designer/views/tests/ViewTestFixture.h"

#include <QScreen>

namespace pane_test {

using kwvd::Rect;

namespace {

const QColor kWorkspace(171, 171, 171);
const QColor kWhite(255, 255, 255);

bool IsColour(const QColor& pixel, COLORREF colour)
{
    return pixel.rgb() == kwvd::ToQColor(colour).rgb();
}

} // namespace

// Two elements of the pane's kinds, the later one in front, overlapping.
struct OverlapPair
{
    int backType;
    Rect back;
    COLORREF backColour;
    int frontType;
    Rect front;
};

OverlapPair OverlapOf(PaneKind pane)
{
    if (pane == PaneKind::Output)
        return {FormElementType::Address, Rect(100, 96, 200, 112), kAddressColour, FormElementType::Eraser,
                Rect(150, 96, 250, 112)};
    return {FormElementType::Loop, Rect(20, 96, 120, 160), kLoopColour, FormElementType::Conditional,
            Rect(60, 112, 180, 128)};
}

// What the screen shows of the pane: its backing store as last painted,
// with no repaint forced as a grab of the widget would.
QImage Shown(CDesignView& pane)
{
    QApplication::processEvents();
    return pane.screen()->grabWindow(pane.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QColor ShownAt(CDesignView& pane, const QImage& shown, QPoint logical)
{
    return shown.pixelColor(pane.viewport()->mapTo(&pane, pane.DocToClientPoint(logical)));
}

class PaneDrawingTest : public PaneTest
{
protected:
    // The back element of the pane's pair, made as the pane makes it, and a
    // point well inside its box.
    CFormElement* MakeBack(QPoint& inside)
    {
        const OverlapPair pair = OverlapOf(GetParam());
        CFormElement* element = Make(pair.backType, pair.back, SideOf(GetParam()));
        if (element != nullptr) {
            const Rect box = ThisPane().GetElementRect(element);
            inside = QPoint(box.left + 5, box.CenterPoint().y());
        }
        return element;
    }
    // Whether the screen shows the back element's colour there.
    bool ShowsBackAt(QPoint inside)
    {
        return IsColour(ShownAt(ThisPane(), Shown(ThisPane()), inside), OverlapOf(GetParam()).backColour);
    }
};

TEST_P(PaneDrawingTest, ThePageLiesWhiteOnTheWorkspace)
{
    ASSERT_TRUE(ThisPane().SetZoom(25, 25)); // 827 x 1122 page pixels become about 207 x 281
    const QImage picture = Picture(ThisPane());
    EXPECT_EQ(picture.pixelColor(100, 100), kWhite);
    EXPECT_EQ(picture.pixelColor(300, 100), kWorkspace) << "right of the page";
    EXPECT_EQ(picture.pixelColor(390, 100), kWorkspace);
    EXPECT_EQ(picture.pixelColor(100, 290), kWorkspace) << "below the page";
    EXPECT_EQ(picture.pixelColor(300, 290), kWorkspace);
}

TEST_P(PaneDrawingTest, ADocumentNotReadyShowsOnlyTheWorkspace)
{
    doc.ResetContents();
    const QImage picture = Picture(ThisPane());
    EXPECT_EQ(picture.pixelColor(10, 10), kWorkspace);
    EXPECT_EQ(picture.pixelColor(200, 150), kWorkspace);
}

TEST_P(PaneDrawingTest, TheFrontElementWinsWhereElementsOverlap)
{
    const OverlapPair pair = OverlapOf(GetParam());
    CFormElement* back = Make(pair.backType, pair.back, SideOf(GetParam()));
    CFormElement* front = Make(pair.frontType, pair.front, SideOf(GetParam()));
    ASSERT_TRUE(back && front);
    const Rect backBox = ThisPane().GetElementRect(back);
    const Rect frontBox = ThisPane().GetElementRect(front);
    ASSERT_TRUE(backBox.Intersects(frontBox));
    const Rect shared = backBox.Intersected(frontBox);
    // Points well inside the overlap, away from the elements' outlines.
    const std::vector<QPoint> overlap = {shared.CenterPoint(), shared.CenterPoint() + QPoint(-5, 2),
                                         shared.CenterPoint() + QPoint(5, -2)};
    const QPoint backOnly(backBox.left + 5, shared.CenterPoint().y());
    ASSERT_FALSE(frontBox.Contains(backOnly));

    QImage picture = Picture(ThisPane());
    for (QPoint p : overlap)
        EXPECT_FALSE(IsColour(PixelAt(ThisPane(), picture, p), pair.backColour)) << p.x() << "," << p.y();
    EXPECT_TRUE(IsColour(PixelAt(ThisPane(), picture, backOnly), pair.backColour));

    // Brought to the front (one undo step), the back element wins the overlap.
    ThisPane().SetCurrentElement(back, FALSE);
    const int steps = UndoSteps();
    ASSERT_TRUE(ThisPane().OnCmdMsg(ID_EDIT_BRING_TO_FRONT));
    EXPECT_EQ(doc.GetZOrderList().GetHead(), back);
    EXPECT_EQ(UndoSteps(), steps + 1);
    ThisPane().DeselectAll(TRUE); // no selection frames in the picture
    picture = Picture(ThisPane());
    for (QPoint p : overlap)
        EXPECT_TRUE(IsColour(PixelAt(ThisPane(), picture, p), pair.backColour)) << p.x() << "," << p.y();

    ThisPane().SetCurrentElement(back, FALSE);
    ASSERT_TRUE(ThisPane().OnCmdMsg(ID_EDIT_SEND_TO_BACK));
    ThisPane().DeselectAll(TRUE);
    picture = Picture(ThisPane());
    for (QPoint p : overlap)
        EXPECT_FALSE(IsColour(PixelAt(ThisPane(), picture, p), pair.backColour)) << p.x() << "," << p.y();
}

// At a zoom that is no whole number, the front element still covers all
// it fills: its last row or column never shows the element behind.
TEST_P(PaneDrawingTest, TheFrontElementCoversAllItFillsAtAnyZoom)
{
    const OverlapPair pair = OverlapOf(GetParam());
    for (int zoom : {64, 70, 83, 117}) {
        ASSERT_TRUE(ThisPane().SetZoom(zoom, zoom));
        CFormElement* back = Make(pair.backType, pair.back, SideOf(GetParam()));
        CFormElement* front = Make(pair.frontType, pair.front, SideOf(GetParam()));
        ASSERT_TRUE(back && front);
        const QImage both = Picture(ThisPane());
        const Rect box = ThisPane().GetElementRect(front);
        const QRect around = QRect(ThisPane().DocToClientPoint(QPoint(box.left, box.top)),
                                   ThisPane().DocToClientPoint(QPoint(box.right, box.bottom)))
                                 .adjusted(-2, -2, 2, 2)
                                 .intersected(ThisPane().viewport()->rect());
        {
            CDocChangeGuard change(&doc);
            doc.DeleteElement(back, TRUE);
        }
        const QImage alone = Picture(ThisPane());
        int shown = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (alone.pixel(x, y) != kWhite.rgb() && alone.pixel(x, y) != both.pixel(x, y))
                    ++shown;
        EXPECT_EQ(shown, 0) << "pixels of the front element show the one behind at " << zoom << " %";
        CDocChangeGuard change(&doc);
        doc.DeleteElement(front, TRUE);
    }
}

// An element the document lets go of while another window acts (the
// explorer's Cut or Delete) leaves the pane's picture at the next paint,
// not at the next full redraw.
TEST_P(PaneDrawingTest, ElementsRemovedElsewhereLeaveThePicture)
{
    QPoint inside;
    CFormElement* element = MakeBack(inside);
    ASSERT_NE(element, nullptr);
    Picture(ThisPane());
    ASSERT_TRUE(ShowsBackAt(inside));

    {
        CDocChangeGuard change(&doc);
        doc.DeleteElement(element, TRUE);
    }
    EXPECT_FALSE(ShowsBackAt(inside));
}

// An element pasted where it was copied (the explorer's Paste, a drag
// with Ctrl) comes with its box set and no change of it to announce: the
// pane still shows it at the next paint.
TEST_P(PaneDrawingTest, ElementsPastedElsewhereShowAtTheNextPaint)
{
    QPoint inside;
    CFormElement* element = MakeBack(inside);
    ASSERT_NE(element, nullptr);
    {
        CServerItem copied(&doc, CServerItem::ExplFormat, {element}, nullptr);
        ASSERT_TRUE(copied.CopyToClipboard());
    }
    {
        CDocChangeGuard change(&doc);
        doc.DeleteElement(element, TRUE);
    }
    Picture(ThisPane());
    ASSERT_FALSE(ShowsBackAt(inside));

    {
        CDocChangeGuard change(&doc);
        CServerItem item(&doc);
        ASSERT_TRUE(item.PasteFromClipboard());
        for (CFormElement* pasted : item.TakeElements(TRUE))
            ASSERT_NE(doc.AddElement(pasted, TRUE, nullptr), nullptr);
    }
    EXPECT_TRUE(ShowsBackAt(inside));
}

// A container pasted so brings its children: they show at the next paint
// too, though only the container is announced as taken in.
TEST_F(ViewTest, ChildrenPastedWithTheirContainerShowAtTheNextPaint)
{
    const qsizetype before = ElementCount();
    CFormElement* conditional = nullptr;
    {
        CDocChangeGuard change(&doc);
        conditional =
            doc.CreateNewElement(FormElementType::Conditional, PaneSide::Input, Rect(20, 96, 120, 112), nullptr);
        ASSERT_NE(conditional, nullptr);
        ASSERT_NE(doc.CreateNewElement(FormElementType::Text, PaneSide::Output, Rect(100, 96, 200, 112), conditional),
                  nullptr);
    }
    ASSERT_EQ(ElementCount(), before + 2);
    {
        CServerItem copied(&doc, CServerItem::ExplFormat, {conditional}, nullptr);
        copied.SetWithChildren(TRUE);
        ASSERT_TRUE(copied.CopyToClipboard());
    }
    {
        CDocChangeGuard change(&doc);
        doc.DeleteElement(conditional, TRUE);
    }
    const QPoint inside(105, 104);
    Picture(output);
    ASSERT_FALSE(IsColour(ShownAt(output, Shown(output), inside), kTextColour));

    {
        CDocChangeGuard change(&doc);
        CServerItem item(&doc);
        item.SetWithChildren(TRUE);
        ASSERT_TRUE(item.PasteFromClipboard());
        for (CFormElement* pasted : item.TakeElements(TRUE))
            ASSERT_NE(doc.AddElement(pasted, TRUE, nullptr), nullptr);
    }
    ASSERT_EQ(ElementCount(), before + 2);
    EXPECT_TRUE(IsColour(ShownAt(output, Shown(output), inside), kTextColour));
}

INSTANTIATE_TEST_SUITE_P(Panes, PaneDrawingTest, ::testing::Values(PaneKind::Output, PaneKind::Input), PaneTestName);

// ---------------------------------------------------------------- hints

struct RefitRow
{
    PaneKind pane;
    int hint;
    bool refits;
};

void PrintTo(const RefitRow& row, std::ostream* os)
{
    *os << PaneKindName(row.pane) << "_" << DocumentHintName(row.hint).toStdString();
}

class RefitTest : public ViewTest, public ::testing::WithParamInterface<RefitRow>
{};

// A pane in page-fit mode fits the page again on the hints that concern its
// page, and only on those.
TEST_P(RefitTest, AFitPaneRefitsOnlyOnItsHints)
{
    const RefitRow& row = GetParam();
    CDesignView& pane = Pane(row.pane);
    CDesignView& other = Pane(row.pane == PaneKind::Output ? PaneKind::Input : PaneKind::Output);
    for (CDesignView* p : {&pane, &other}) {
        p->OnFitPage();
        p->SetZoom(100, 100); // still in page-fit mode
    }
    doc.BroadcastHint(row.hint, nullptr);
    // The whole page in a 400 x 300 pane: 300 / 1122.
    EXPECT_EQ(pane.GetZoomX(), row.refits ? 26 : 100);
    EXPECT_EQ(pane.GetFitMode(), ViewFitMode::Page);
}

const RefitRow kRefitRows[] = {
    {PaneKind::Output, DocumentHint::OutputViewRefit, true},
    {PaneKind::Output, DocumentHint::PageSetupChanged, true},
    {PaneKind::Output, DocumentHint::SpooledPageChanged, false},
    {PaneKind::Output, DocumentHint::OptionsChanged, false},
    {PaneKind::Input, DocumentHint::SpooledPageChanged, true},
    {PaneKind::Input, DocumentHint::PageSetupChanged, true},
    {PaneKind::Input, DocumentHint::OutputViewRefit, false},
    {PaneKind::Input, DocumentHint::OptionsChanged, false},
};

INSTANTIATE_TEST_SUITE_P(Hints, RefitTest, ::testing::ValuesIn(kRefitRows),
                         [](const ::testing::TestParamInfo<RefitRow>& info) {
                             return std::string(PaneKindName(info.param.pane)) + "_"
                                    + DocumentHintName(info.param.hint).toStdString();
                         });

} // namespace pane_test
