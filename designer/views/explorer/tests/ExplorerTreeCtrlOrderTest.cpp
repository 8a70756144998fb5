// The explorer's Qt tree filled from a document far longer than 16-bit
// positions reach, kept in memory and never shown: every item stands where
// its element stands in the document, from the first to the last.

#include "designer/document/ExplorerTreeOrder.h"
#include "designer/elements/FormTextElement.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "tests/support/ExplorerDocFixture.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <vector>

namespace {

constexpr int kLongDocumentElements = 100000;

// The document's top-level elements in the order of its element list.
std::vector<CFormElement*> TopLevelInListOrder(const CDesignerDoc& doc)
{
    std::vector<CFormElement*> elements;
    for (CObject* object : doc.GetElementList()) {
        auto* element = dynamic_cast<CFormElement*>(object);
        if (element != nullptr && !element->HasParent())
            elements.push_back(element);
    }
    return elements;
}

std::vector<CFormElement*> ChildElements(const CExplorerTreeCtrl& tree, TreeItem parent)
{
    std::vector<CFormElement*> elements;
    for (TreeItem child = tree.GetChildItem(parent); child != nullptr; child = tree.GetNextSiblingItem(child))
        elements.push_back(tree.GetItemElement(child));
    return elements;
}

} // namespace

class ExplorerTreeCtrlOrderTest : public ExplorerDocFixture
{
protected:
    void AddTexts(int count)
    {
        CDocChangeGuard guard(doc.get());
        for (int i = 0; i < count; ++i)
            ASSERT_NE(doc->AddElement(new CFormTextElement(doc.get(), Cells(1, 1, 5, 2)), FALSE, nullptr), nullptr);
    }

    CExplorerTreeCtrl tree;
};

TEST_F(ExplorerTreeCtrlOrderTest, ALongDocumentFillsInDocumentOrder)
{
    ASSERT_NO_FATAL_FAILURE(AddTexts(kLongDocumentElements));
    ASSERT_TRUE(doc->FillExplorerTree(tree));
    const std::vector<CFormElement*> expected = TopLevelInListOrder(*doc);
    ASSERT_GT(expected.size(), size_t{65536});
    EXPECT_TRUE(ChildElements(tree, tree.GetRootItem()) == expected);
}

TEST_F(ExplorerTreeCtrlOrderTest, ALongDocumentSortsAMovedElementBackToItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(AddTexts(kLongDocumentElements));
    ASSERT_TRUE(doc->FillExplorerTree(tree));
    // The first element moved behind the last: only a wide position puts it
    // after the elements beyond 65,535.
    std::vector<CFormElement*> before = TopLevelInListOrder(*doc);
    {
        CDocChangeGuard guard(doc.get());
        ASSERT_TRUE(doc->MoveElement(before.back(), before.front(), 3));
    }
    const std::vector<CFormElement*> expected = TopLevelInListOrder(*doc);
    ASSERT_EQ(expected.back(), before.front());
    ASSERT_TRUE(SortTreeChildren(tree, tree.GetRootItem(), *doc));
    EXPECT_TRUE(ChildElements(tree, tree.GetRootItem()) == expected);
}
