// Elements live in slabs of like-sized slots: a slot freed in any order
// leaves its neighbours as they were, an emptied document leaves no slab
// behind, and a freed slot still shows a use after free to
// AddressSanitizer.

#include "ElementTestKinds.h"

#include "designer/elements/ElementPool.h"
#include "designer/elements/FormTextElement.h"
#include "tests/support/AddressSanitizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using kwvd::ElementPool;
using T = FormElementType;

namespace {

struct Block
{
    unsigned char* at;
    std::size_t bytes;
    unsigned char mark;
};

void Fill(const Block& block)
{
    std::memset(block.at, block.mark, block.bytes);
}

bool Intact(const Block& block)
{
    return std::all_of(block.at, block.at + block.bytes, [&](unsigned char c) { return c == block.mark; });
}

Block Take(std::size_t bytes, unsigned char mark)
{
    Block block{static_cast<unsigned char*>(ElementPool::Allocate(bytes)), bytes, mark};
    Fill(block);
    return block;
}

} // namespace

TEST(ElementPoolTest, SlotsFreedInAnyOrderLeaveTheirNeighboursAndTheSlabsGoBack)
{
    struct Case
    {
        const char* name;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"one byte", 1},
        {"a whole grain", 16},
        {"a grain and a byte", 17},
        {"a text element's size", sizeof(CFormTextElement)},
        {"the largest slot", ElementPool::kLargestSlot},
        {"larger than a slot, from the heap", ElementPool::kLargestSlot + 1},
    };
    for (const Case& c : cases) {
        const ElementPool::Usage before = ElementPool::CurrentUsage();
        // Enough for three slabs and a part.
        const std::size_t count = 3 * ElementPool::kSlabBytes / c.bytes + 5;
        std::vector<Block> blocks;
        for (std::size_t i = 0; i < count; ++i)
            blocks.push_back(Take(c.bytes, static_cast<unsigned char>(i % 251 + 1)));

        std::vector<Block> sorted = blocks;
        std::sort(sorted.begin(), sorted.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_GE(sorted[i].at, sorted[i - 1].at + c.bytes) << c.name << ": two blocks overlap";

        // Every other one goes; what is taken again fills the holes and
        // neither overwrites a block still in use.
        std::vector<Block> kept;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i % 2 == 0)
                ElementPool::Free(blocks[i].at, c.bytes);
            else
                kept.push_back(blocks[i]);
        }
        for (std::size_t i = 0; i < count / 2; ++i)
            kept.push_back(Take(c.bytes, static_cast<unsigned char>(255 - i % 200)));
        for (const Block& block : kept)
            ASSERT_TRUE(Intact(block)) << c.name << ": a block in use was overwritten";

        // Freed from the middle out, not in the order taken.
        std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() / 2), kept.end());
        for (const Block& block : kept)
            ElementPool::Free(block.at, c.bytes);
        const ElementPool::Usage after = ElementPool::CurrentUsage();
        EXPECT_EQ(after.slotsInUse, before.slotsInUse) << c.name;
        EXPECT_EQ(after.slabs, before.slabs) << c.name << ": an empty slab was kept";
    }
}

class ElementPoolDocTest : public ElementDocFixture
{
protected:
    // Containers of texts and sources, as a form has them.
    void Fill(int containers)
    {
        for (int c = 0; c < containers; ++c) {
            CFormElement* container = doc->CreateNewElement(T::Conditional, 1, kwvd::Rect(0, 0, 80, 16), nullptr);
            ASSERT_NE(container, nullptr);
            for (int i = 0; i < 9; ++i) {
                CFormElement* child = doc->CreateNewElement(i % 2 ? T::Text : T::Source, i % 2 ? 2 : 1,
                                                            kwvd::Rect(0, 16 * i, 80, 16 * i + 16), container);
                ASSERT_NE(child, nullptr);
                if (auto* text = dynamic_cast<CFormTextElement*>(child))
                    text->SetText(QStringLiteral("Text %1.%2").arg(c).arg(i));
            }
        }
    }
};

TEST_F(ElementPoolDocTest, AnEmptiedDocumentKeepsNoSlab)
{
    struct Case
    {
        const char* name;
        void (*empty)(CDesignerDoc& doc);
    };
    const Case cases[] = {
        {"emptied whole, as File New does",
         [](CDesignerDoc& doc) {
             doc.EndChange();
             EXPECT_TRUE(doc.OnNewDocument());
             doc.BeginChange();
         }},
        {"every element deleted, children first, then every other top-level one",
         [](CDesignerDoc& doc) {
             std::vector<CFormElement*> elements;
             for (CObject* object : doc.GetElementList())
                 elements.push_back(static_cast<CFormElement*>(object));
             std::reverse(elements.begin(), elements.end());
             std::vector<CFormElement*> later;
             for (CFormElement* element : elements) {
                 if (element->GetParent() != nullptr)
                     doc.DeleteElement(element, FALSE);
                 else
                     later.push_back(element);
             }
             for (int pass = 0; pass < 2; ++pass)
                 for (std::size_t i = pass; i < later.size(); i += 2)
                     doc.DeleteElement(later[i], TRUE);
         }},
    };
    for (const Case& c : cases) {
        const ElementPool::Usage before = ElementPool::CurrentUsage();
        Fill(200);
        const ElementPool::Usage full = ElementPool::CurrentUsage();
        ASSERT_GE(full.slotsInUse, before.slotsInUse + 2000) << c.name;
        ASSERT_GT(full.slabs, before.slabs) << c.name;
        c.empty(*doc);
        const ElementPool::Usage after = ElementPool::CurrentUsage();
        // A new document brings its Output element back.
        EXPECT_LE(after.slotsInUse, before.slotsInUse + 1) << c.name;
        EXPECT_LE(after.slabs, before.slabs + 1) << c.name;
    }
}

TEST_F(ElementPoolDocTest, AnElementOutlivesTheDocumentThatMadeIt)
{
    // Made for one document and taken by another once the first is gone, as
    // an element that was made before its target was known.
    auto first = std::make_unique<CDesignerDoc>();
    ASSERT_TRUE(first->OnNewDocument());
    auto* text = new CFormTextElement(first.get(), kwvd::Rect(0, 0, 80, 16));
    ASSERT_TRUE(text->SetText(QStringLiteral("Still here")));
    first.reset();
    text->SetDocument(doc.get());
    ASSERT_EQ(doc->AddElement(text, FALSE, nullptr), text);
    EXPECT_EQ(text->GetText(), QStringLiteral("Still here"));
    EXPECT_TRUE(doc->ContainsElement(text));
}

TEST(ElementPoolTest, AThreadHoldingThePoolKeepsOthersOut)
{
    const ElementPool::Usage before = ElementPool::CurrentUsage();
    std::atomic<bool> overwritten = false;
    const auto churn = [&overwritten](unsigned char mark, bool hold) {
        for (int round = 0; round < 50; ++round) {
            std::vector<Block> blocks;
            {
                std::unique_ptr<ElementPool::Hold> held = hold ? std::make_unique<ElementPool::Hold>() : nullptr;
                for (int i = 0; i < 200; ++i)
                    blocks.push_back(Take(48 + 16 * (i % 8), mark));
            }
            for (const Block& block : blocks)
                overwritten = overwritten || !Intact(block);
            for (const Block& block : blocks)
                ElementPool::Free(block.at, block.bytes);
        }
    };
    std::thread holder(churn, 1, true);
    std::thread other(churn, 2, false);
    holder.join();
    other.join();
    EXPECT_FALSE(overwritten) << "one thread's block was handed to the other";
    EXPECT_EQ(ElementPool::CurrentUsage().slotsInUse, before.slotsInUse);
}

TEST(ElementPoolDeathTest, AUseAfterFreeShows)
{
#ifdef KWVD_TEST_ASAN
    // A slot freed among others still in use, so that the slab stays.
    auto* neighbour = new TestLeaf(nullptr, T::Text);
    auto* freed = new TestLeaf(nullptr, T::Text);
    delete freed;
    EXPECT_DEATH({ [[maybe_unused]] volatile int type = freed->GetType(); }, "use-after-poison");
    delete neighbour;
#else
    GTEST_SKIP() << "freed slots are poisoned only under AddressSanitizer";
#endif
}
