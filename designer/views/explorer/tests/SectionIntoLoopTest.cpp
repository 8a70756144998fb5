// A section drawn before a loop over it and then moved into the loop through
// the explorer ends up as the same section drawn inside the loop: the output
// page prints the same, also after saving and opening the form again, and
// the JVX export writes the same element records.

#include "designer/elements/FormTextElement.h"
#include "designer/views/DDestView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/tests/ExplorerHintForwarder.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"
#include "tests/support/WvdDocumentFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

kwvd::Rect Cells(int left, int top, int right, int bottom)
{
    return kwvd::Rect((left - 1) * 10, (top - 1) * 16, (right - 1) * 10, (bottom - 1) * 16);
}

const kwvd::Rect kLoopBox = Cells(1, 5, 81, 20);
const kwvd::Rect kHeaderBox = Cells(2, 6, 30, 7);
const kwvd::Rect kItemBox = Cells(2, 9, 40, 10);

// A form with a loop holding a header line, and the item lines either
// drawn inside the loop or drawn first, before the loop over them.
struct Form
{
    std::unique_ptr<CDesignerDoc> doc = std::make_unique<CDesignerDoc>();
    CFormElement* loop = nullptr;
    CFormElement* header = nullptr;
    CFormElement* items = nullptr;

    void Build(bool itemsDrawnInside)
    {
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetTitle(QStringLiteral("Invoice"));
        CDocChangeGuard guard(doc.get());
        if (!itemsDrawnInside)
            items = Text(kItemBox, nullptr, "Item lines", "QTY ITEM PRICE");
        loop = Draw(FormElementType::Loop, kLoopBox, nullptr, "Loop");
        header = Text(kHeaderBox, loop, "Header", "INVOICE");
        if (itemsDrawnInside)
            items = Text(kItemBox, loop, "Item lines", "QTY ITEM PRICE");
        for (CObject* object : doc->GetElementList())
            static_cast<CFormElement*>(object)->Select(FALSE);
    }

    CFormElement* Draw(int type, const kwvd::Rect& box, CFormElement* anchor, const char* description)
    {
        CFormElement* element = doc->CreateNewElement(type, PaneSide::Output, box, anchor);
        EXPECT_NE(element, nullptr) << description;
        if (element != nullptr) {
            element->SetAutoDescription(FALSE);
            CFormElement::SetDescription(QString::fromLatin1(description), element);
        }
        return element;
    }

    CFormElement* Text(const kwvd::Rect& box, CFormElement* anchor, const char* description, const char* text)
    {
        auto* element = static_cast<CFormTextElement*>(Draw(FormElementType::Text, box, anchor, description));
        if (element != nullptr)
            element->SetText(QString::fromLatin1(text));
        return element;
    }
};

// The output page as printed.
QImage Printed(CDesignerDoc& doc)
{
    CDDestView pane;
    pane.SetDocument(&doc);
    QImage image = pane.RenderPrintImage(1.0, 1.0);
    pane.SetDocument(nullptr);
    return image;
}

// Whether anything but white was printed in the box.
bool PrintsIn(const QImage& image, const kwvd::Rect& box)
{
    for (int y = box.top; y < box.bottom && y < image.height(); ++y)
        for (int x = box.left; x < box.right && x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::white)
                return true;
    return false;
}

// The element records of the form's JVX export: the lines after the header,
// which holds the time of the export.
QByteArray ExportedElementRecords(CDesignerDoc& doc, const QString& path)
{
    QString member = QStringLiteral("INVOICE");
    EXPECT_TRUE(doc.ExportJVXFile(path, member, 28));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray lineEnd("\r\0\n\0", 4);
    const qsizetype header = bytes.indexOf(lineEnd);
    EXPECT_GE(header, 0) << "a header line";
    return header >= 0 ? bytes.mid(header + lineEnd.size()) : QByteArray();
}

QByteArray Utf16(const char* text)
{
    const QString string = QString::fromLatin1(text);
    return QByteArray(reinterpret_cast<const char*>(string.utf16()), string.size() * 2);
}

class SectionIntoLoopTest;

struct Road
{
    const char* name;
    std::function<void(SectionIntoLoopTest&)> move;
};

void PrintTo(const Road& road, std::ostream* os)
{
    *os << road.name;
}

class SectionIntoLoopTest : public ::testing::TestWithParam<Road>
{
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(drawn.Build(true));
        ASSERT_NO_FATAL_FAILURE(moved.Build(false));
        pane = std::make_unique<CExplorerPane>(nullptr, nullptr);
        moved.doc->AddChangeListener(&forwarder);
        forwarder.pane = pane.get();
        pane->SetDocument(moved.doc.get());
        pane->resize(300, 400);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->GetTree()->expandAll();
        QApplication::clipboard()->clear();
    }

    void TearDown() override
    {
        moved.doc->RemoveChangeListener(&forwarder);
        pane.reset();
    }

    QRect RowOf(CFormElement* element) const
    {
        return pane->GetTree()->visualItemRect(CExplorerTreeCtrl::FromItem(pane->FindItem(element)));
    }

    // A drag in the explorer from the middle of one row to dy below the top
    // of another.
    void DragOnto(CFormElement* dragged, CFormElement* target, int dy)
    {
        QWidget* viewport = pane->GetTree()->viewport();
        const QPoint start(RowOf(dragged).left() + 20, RowOf(dragged).center().y());
        const QPoint end(RowOf(target).left() + 20, RowOf(target).top() + dy);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(QApplication::startDragDistance() + 2, 0));
        ASSERT_TRUE(pane->IsDragging());
        QTest::mouseEvent(QTest::MouseMove, viewport, Qt::NoButton, {}, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    }

    void Pick(CFormElement* element) { pane->GetTree()->SelectCaret(pane->FindItem(element)); }

    WvdTestEnvironment environment;
    QTemporaryDir folder;
    Form drawn;
    Form moved;
    ExplorerHintForwarder forwarder;
    std::unique_ptr<CExplorerPane> pane;
};

TEST_P(SectionIntoLoopTest, PrintsAndExportsAsTheSectionDrawnThere)
{
    const QImage expected = Printed(*drawn.doc);
    ASSERT_TRUE(PrintsIn(expected, kItemBox)) << "the section drawn in the loop prints";

    GetParam().move(*this);
    CFormElement* items = nullptr;
    for (CObject* object : moved.doc->GetElementList())
        if (auto* element = static_cast<CFormElement*>(object);
            element->GetDescription() == QStringLiteral("Item lines"))
            items = element;
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetParent(), moved.loop);
    for (CObject* object : moved.doc->GetElementList())
        static_cast<CFormElement*>(object)->Select(FALSE);

    EXPECT_TRUE(Printed(*moved.doc) == expected) << "printed as drawn there";
    const QByteArray records = ExportedElementRecords(*drawn.doc, folder.filePath(QStringLiteral("drawn.jvx")));
    ASSERT_TRUE(records.contains(Utf16("QTY ITEM PRICE"))) << "the section drawn in the loop is exported";
    EXPECT_EQ(ExportedElementRecords(*moved.doc, folder.filePath(QStringLiteral("moved.jvx"))), records);

    // Saved and opened again.
    const QString path = folder.filePath(QStringLiteral("moved.wvd"));
    ASSERT_TRUE(moved.doc->OnSaveDocument(path));
    moved.doc->RemoveChangeListener(&forwarder);
    pane->SetDocument(nullptr);
    CDesignerDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_TRUE(Printed(reopened) == expected) << "printed as drawn there after opening it again";
    moved.doc->AddChangeListener(&forwarder);
}

const Road kRoads[] = {
    {"explorer_drag_onto_the_loop",
     [](SectionIntoLoopTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.DragOnto(t.moved.items, t.moved.loop, t.RowOf(t.moved.loop).height() / 2));
     }},
    {"explorer_drag_after_a_child_of_the_loop",
     [](SectionIntoLoopTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.DragOnto(t.moved.items, t.moved.header, t.RowOf(t.moved.header).height() * 7 / 8));
     }},
    {"explorer_cut_and_paste_onto_the_loop",
     [](SectionIntoLoopTest& t) {
         t.Pick(t.moved.items);
         t.pane->OnEditCut();
         t.Pick(t.moved.loop);
         t.pane->OnEditPaste();
     }},
};

INSTANTIATE_TEST_SUITE_P(Roads, SectionIntoLoopTest, ::testing::ValuesIn(kRoads), NamedByRow);

} // namespace
