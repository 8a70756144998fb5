// The document's element tree operations, checked against the invariants
// that tie the element list, the containers' children and the z-order list
// together.

#include "designer/elements/tests/ElementTestKinds.h"

#include "designer/elements/FormOutputElement.h"

#include <algorithm>
#include <functional>
#include <set>

using T = FormElementType;

namespace {

std::vector<CFormElement*> Listed(const CObList& list)
{
    std::vector<CFormElement*> elements;
    for (CObject* object : list)
        elements.push_back(dynamic_cast<CFormElement*>(object));
    return elements;
}

std::vector<CFormElement*> ChildrenOf(const CFormElement* container)
{
    std::vector<CFormElement*> children;
    ChildPosition position = container->GetFirstChildPosition();
    while (position)
        children.push_back(container->GetNextChild(position));
    return children;
}

} // namespace

class ElementTreeTest : public ElementDocFixture
{
protected:
    std::vector<CFormElement*> Elements() const { return Listed(doc->GetElementList()); }
    std::vector<CFormElement*> ZOrder() const { return Listed(doc->GetZOrderList()); }

    CFormElement* DefaultOutput() const
    {
        for (CFormElement* e : Elements())
            if (e->GetType() == T::Output)
                return e;
        return nullptr;
    }

    // Once in each list; a child is its container's, in document order; one
    // document for all.
    void ExpectConsistent() const
    {
        const std::vector<CFormElement*> elements = Elements();
        const std::vector<CFormElement*> zOrder = ZOrder();
        EXPECT_EQ(std::set<CFormElement*>(elements.begin(), elements.end()).size(), elements.size());
        EXPECT_EQ(std::set<CFormElement*>(zOrder.begin(), zOrder.end()),
                  std::set<CFormElement*>(elements.begin(), elements.end()));
        EXPECT_EQ(zOrder.size(), elements.size());
        for (CFormElement* e : elements) {
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(doc->ContainsElement(e));
            EXPECT_EQ(e->GetDocument(), doc.get());
            if (CFormElement* parent = e->GetParent()) {
                const auto children = ChildrenOf(parent);
                EXPECT_EQ(std::count(children.begin(), children.end(), e), 1);
                EXPECT_TRUE(doc->ContainsElement(parent));
            }
            std::vector<CFormElement*> inDocumentOrder;
            for (CFormElement* other : elements)
                if (other->GetParent() == e)
                    inDocumentOrder.push_back(other);
            EXPECT_EQ(ChildrenOf(e), inDocumentOrder);
        }
        // The document's count of selected elements follows every flag.
        std::vector<CFormElement*> flagged;
        for (CFormElement* e : elements)
            if (e->IsSelected())
                flagged.push_back(e);
        EXPECT_EQ(doc->SelectedElements(), flagged);
        EXPECT_EQ(doc->SelectedCount(), qsizetype(flagged.size()));
    }
};

TEST_F(ElementTreeTest, AddKeepsTheOutputElementLast)
{
    struct Case
    {
        const char* name;
        bool outputLast;
        BOOL keepOutputLast;
        bool expectBeforeOutput;
    };
    const Case cases[] = {
        {"output last, kept last", true, TRUE, true},
        {"output last, not asked", true, FALSE, false},
        {"other kind last", false, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLeaf* other = nullptr;
        if (!c.outputLast)
            other = AddLeaf(T::Text);
        auto* added = new TestLeaf(doc.get(), T::Text);
        ASSERT_EQ(doc->AddElement(added, c.keepOutputLast, nullptr), added);
        const auto elements = Elements();
        const auto at = std::find(elements.begin(), elements.end(), added);
        if (c.expectBeforeOutput)
            EXPECT_EQ(*(at + 1), DefaultOutput());
        else
            EXPECT_EQ(at + 1, elements.end());
        EXPECT_EQ(ZOrder().front(), added);
        ExpectConsistent();
        doc->DeleteElement(added, TRUE);
        doc->DeleteElement(other, TRUE);
    }
}

TEST_F(ElementTreeTest, AddRefusesNullAndDuplicates)
{
    TestLeaf* e = AddLeaf(T::Text);
    EXPECT_EQ(doc->AddElement(nullptr, TRUE, nullptr), nullptr);
    EXPECT_EQ(doc->AddElement(e, TRUE, nullptr), nullptr);
    ExpectConsistent();
}

TEST_F(ElementTreeTest, NewTopLevelElementAnnouncesItself)
{
    recorder.heard.clear();
    TestLeaf* e = AddLeaf(T::Text);
    EXPECT_EQ(recorder.heard, (std::vector<HeardHint>{{DocumentHint::ElementAdded, e}}));
}

TEST_F(ElementTreeTest, AnchorDecidesWhereANewElementGoes)
{
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* inLoop = AddLeafInto(loop, T::Text);
    TestLeaf* top = AddLeaf(T::Text);
    TestLeaf* after = AddLeaf(T::Text);

    // Into an anchor that takes it.
    TestLeaf* into = AddLeafInto(loop, T::Variable);
    EXPECT_EQ(into->GetParent(), loop);

    // Just after an anchor that cannot hold it, in the anchor's container.
    TestLeaf* next = AddLeafInto(inLoop, T::Text);
    EXPECT_EQ(next->GetParent(), loop);
    auto children = ChildrenOf(loop);
    EXPECT_EQ(children, (std::vector<CFormElement*>{inLoop, next, into}));

    // Just after a top-level anchor, at top level.
    TestLeaf* afterTop = AddLeafInto(top, T::Text);
    EXPECT_EQ(afterTop->GetParent(), nullptr);
    const auto elements = Elements();
    const auto at = std::find(elements.begin(), elements.end(), top);
    EXPECT_EQ(*(at + 1), afterTop);
    EXPECT_EQ(*(at + 2), after);
    ExpectConsistent();
}

TEST_F(ElementTreeTest, ElementPlacedIntoAContainerIsAnnouncedAsReparented)
{
    TestContainer* loop = AddContainer(T::Loop);
    recorder.heard.clear();
    TestLeaf* e = AddLeafInto(loop, T::Text);
    EXPECT_EQ(recorder.heard.back(), (HeardHint{DocumentHint::ElementReparented, loop}));
    EXPECT_NE(std::find(recorder.heard.begin(), recorder.heard.end(), HeardHint{DocumentHint::ElementAdded, e}),
              recorder.heard.end());
}

TEST_F(ElementTreeTest, MoveElementModes)
{
    TestContainer* first = AddContainer(T::Loop);
    TestLeaf* a = AddLeafInto(first, T::Text);
    TestLeaf* b = AddLeafInto(first, T::Text);
    TestContainer* second = AddContainer(T::Conditional);
    TestLeaf* target = AddLeafInto(second, T::Text);

    // Before a target in another container: first into it, then before it.
    recorder.heard.clear();
    EXPECT_TRUE(doc->MoveElement(target, b, 2));
    EXPECT_EQ(b->GetParent(), second);
    EXPECT_EQ(ChildrenOf(second), (std::vector<CFormElement*>{b, target}));
    EXPECT_EQ(recorder.heard.back(), (HeardHint{DocumentHint::ElementReparented, second}));
    ExpectConsistent();

    // Within its own container it only reorders.
    EXPECT_TRUE(doc->MoveElement(target, b, 3));
    EXPECT_EQ(ChildrenOf(second), (std::vector<CFormElement*>{target, b}));
    ExpectConsistent();

    // Into the target.
    EXPECT_TRUE(doc->MoveElement(first, b, 1));
    EXPECT_EQ(ChildrenOf(first), (std::vector<CFormElement*>{a, b}));
    ExpectConsistent();

    recorder.heard.clear();
    EXPECT_TRUE(doc->MoveElement(first, b, 0));
    EXPECT_FALSE(doc->MoveElement(first, nullptr, 1));
    EXPECT_FALSE(doc->MoveElement(first, b, 7));
    EXPECT_TRUE(recorder.heard.empty());
}

// A move beside a sibling puts the moved child just there in its
// container's list, the others keeping their order: from every place to
// before and after every other child, and from another container, one at
// a time after the one moved before it as a paste places them.
TEST_F(ElementTreeTest, MoveBesideASiblingKeepsTheChildListInDocumentOrder)
{
    struct Case
    {
        const char* name;
        int moved;  // index among the four children; -1: the outsider
        int target; // index among the four children
        short mode; // 2 before, 3 after
    };
    const Case cases[] = {
        {"last after first", 3, 0, 3},          {"last before first", 3, 0, 2},     {"first after last", 0, 3, 3},
        {"first before last", 0, 3, 2},         {"middle after middle", 1, 2, 3},   {"middle before middle", 2, 1, 2},
        {"last after the one before", 3, 2, 3}, {"outsider after first", -1, 0, 3}, {"outsider before last", -1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestContainer* loop = AddContainer(T::Loop);
        std::vector<CFormElement*> children;
        for (int i = 0; i < 4; ++i)
            children.push_back(AddLeafInto(loop, T::Text));
        TestContainer* other = AddContainer(T::Conditional);
        CFormElement* outsider = AddLeafInto(other, T::Text);
        CFormElement* moved = c.moved < 0 ? outsider : children[size_t(c.moved)];
        CFormElement* target = children[size_t(c.target)];

        std::vector<CFormElement*> expected = children;
        expected.erase(std::remove(expected.begin(), expected.end(), moved), expected.end());
        auto at = std::find(expected.begin(), expected.end(), target);
        expected.insert(c.mode == 3 ? at + 1 : at, moved);

        ASSERT_TRUE(doc->MoveElement(target, moved, c.mode));
        EXPECT_EQ(ChildrenOf(loop), expected);
        ExpectConsistent();

        // Then three more, each after the one moved before it.
        CFormElement* behind = moved;
        for (int i = 0; i < 3; ++i) {
            CFormElement* next = AddLeafInto(other, T::Text);
            at = std::find(expected.begin(), expected.end(), behind);
            expected.insert(at + 1, next);
            ASSERT_TRUE(doc->MoveElement(behind, next, 3));
            behind = next;
        }
        EXPECT_EQ(ChildrenOf(loop), expected);
        ExpectConsistent();
        doc->DeleteElement(loop, TRUE);
        doc->DeleteElement(other, TRUE);
    }
}

TEST_F(ElementTreeTest, RefusedMoveChangesNothingAndSendsNoHint)
{
    TestContainer* conditional = AddContainer(T::Conditional);
    TestContainer* loop = AddContainer(T::Loop);
    const auto before = Elements();
    recorder.heard.clear();

    EXPECT_FALSE(doc->MoveElement(conditional, loop, 1));

    EXPECT_EQ(loop->GetParent(), nullptr);
    EXPECT_EQ(Elements(), before);
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(ElementTreeTest, ReparentingToTheTopLevelPutsTheElementFirst)
{
    TestLeaf* first = AddLeaf(T::Text);
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* child = AddLeafInto(loop, T::Text);
    ASSERT_NE(Elements().front(), child);

    EXPECT_TRUE(doc->ReparentElement(child, nullptr));

    EXPECT_EQ(Elements().front(), child);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_TRUE(ChildrenOf(loop).empty());
    EXPECT_TRUE(doc->ReparentElement(child, nullptr)) << "already there: nothing to do";
    (void)first;
    ExpectConsistent();
}

TEST_F(ElementTreeTest, ContainerNeverGoesIntoItsOwnBranch)
{
    TestContainer* outer = AddContainer(T::Conditional);
    TestContainer* inner = AddContainer(T::Conditional, outer);
    ASSERT_EQ(inner->GetParent(), outer);

    EXPECT_FALSE(doc->ReparentElement(outer, inner));
    EXPECT_FALSE(doc->MoveElement(outer, outer, 1));
    EXPECT_EQ(outer->GetParent(), nullptr);
    EXPECT_EQ(inner->GetParent(), outer);
    ExpectConsistent();
}

TEST_F(ElementTreeTest, PlaceInDocumentOrderNeedsOneContainer)
{
    TestLeaf* top = AddLeaf(T::Text);
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* child = AddLeafInto(loop, T::Text);
    TestLeaf outside(doc.get(), T::Text);

    struct Case
    {
        const char* name;
        CFormElement* element;
        CFormElement* target;
        BOOL after;
        BOOL expected;
    };
    const Case cases[] = {
        {"null element", nullptr, top, TRUE, FALSE},
        {"itself", top, top, TRUE, FALSE},
        {"different containers", child, top, TRUE, FALSE},
        {"child to the head", child, nullptr, TRUE, FALSE},
        {"not in the document", &outside, nullptr, TRUE, FALSE},
        {"top level to the tail", top, nullptr, FALSE, TRUE},
        {"top level to the head", top, nullptr, TRUE, TRUE},
        {"before a sibling", loop, top, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doc->PlaceInDocumentOrder(c.element, c.target, c.after), c.expected);
    }
    EXPECT_EQ(Elements().front(), loop);
    ExpectConsistent();
}

TEST_F(ElementTreeTest, TopLevelOperationsRefuseForeignElements)
{
    TestLeaf outside(doc.get(), T::Text);
    recorder.heard.clear();
    EXPECT_EQ(doc->MakeTopLevel(&outside), nullptr);
    EXPECT_FALSE(doc->RemoveTopLevel(&outside));
    EXPECT_FALSE(doc->RemoveFromLists(&outside));
    doc->BringToFront(&outside, TRUE);
    doc->SendToBack(&outside, TRUE);
    EXPECT_TRUE(recorder.heard.empty());
    ExpectConsistent();
}

TEST_F(ElementTreeTest, DeletingASelectedContainerKeepsUnselectedChildren)
{
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* a = AddLeafInto(loop, T::Text);
    TestLeaf* b = AddLeafInto(loop, T::Text);
    loop->Select(TRUE);

    doc->DeleteSelectedElements();

    EXPECT_FALSE(doc->ContainsElement(loop));
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), nullptr);
    ExpectConsistent();
}

TEST_F(ElementTreeTest, DeletingAContainerAndItsChildTogetherDeletesEachOnce)
{
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* child = AddLeafInto(loop, T::Text);
    loop->Select(TRUE);
    child->Select(TRUE);
    const auto count = doc->GetElementList().GetCount();

    doc->DeleteSelectedElements();

    EXPECT_EQ(doc->GetElementList().GetCount(), count - 2);
    ExpectConsistent();
}

// Selected children of a selected container go with it, at any depth; only
// the unselected ones are handed on, to the top level as a container deleted
// alone hands them.
TEST_F(ElementTreeTest, DeletingAContainerHandsOnOnlyItsUnselectedChildren)
{
    TestContainer* outer = AddContainer(T::Loop);
    TestContainer* loop = AddContainer(T::Loop, outer);
    TestLeaf* goes = AddLeafInto(loop, T::Text);
    TestLeaf* stays = AddLeafInto(loop, T::Text);
    TestContainer* inner = AddContainer(T::Conditional, loop);
    TestLeaf* innerStays = AddLeafInto(inner, T::Text);
    for (CFormElement* element : std::initializer_list<CFormElement*>{loop, goes, inner})
        element->Select(TRUE);
    const auto count = doc->GetElementList().GetCount();

    doc->DeleteSelectedElements();

    EXPECT_EQ(doc->GetElementList().GetCount(), count - 3);
    EXPECT_FALSE(doc->ContainsElement(goes));
    for (TestLeaf* kept : {stays, innerStays}) {
        EXPECT_TRUE(doc->ContainsElement(kept));
        EXPECT_EQ(kept->GetParent(), nullptr);
    }
    EXPECT_EQ(outer->GetChildCount(), 0);
    ExpectConsistent();
}

// A selected child that comes before its container in the document and that
// the container's deletion has to delete (its new container refuses it):
// the walk must not touch it again.
TEST_F(ElementTreeTest, DeleteSelectedSkipsWhatAContainerAlreadyDeleted)
{
    TestLeaf* comment = AddLeaf(T::XmlComment);
    TestContainer* conditional = AddContainer(T::Conditional);
    ASSERT_TRUE(doc->MoveElement(conditional, comment, 1));
    TestContainer* instruction = AddContainer(T::XmlInstruction);
    ASSERT_TRUE(doc->ReparentElement(conditional, instruction));
    const auto elements = Elements();
    ASSERT_LT(std::find(elements.begin(), elements.end(), comment),
              std::find(elements.begin(), elements.end(), conditional));
    comment->Select(TRUE);
    conditional->Select(TRUE);

    doc->DeleteSelectedElements();

    EXPECT_FALSE(doc->ContainsElement(conditional));
    EXPECT_EQ(instruction->GetChildCount(), 0);
    ExpectConsistent();
}

TEST_F(ElementTreeTest, DeleteWithChildrenTakesTheWholeBranch)
{
    TestContainer* loop = AddContainer(T::Loop);
    TestContainer* conditional = AddContainer(T::Conditional, loop);
    AddLeafInto(conditional, T::Text);
    AddLeafInto(loop, T::Text);
    const auto count = doc->GetElementList().GetCount();
    recorder.heard.clear();

    doc->DeleteElement(loop, TRUE);

    EXPECT_EQ(doc->GetElementList().GetCount(), count - 4);
    EXPECT_EQ(recorder.heard.back(), (HeardHint{DocumentHint::ElementRemoved, loop}));
    ExpectConsistent();
}

TEST_F(ElementTreeTest, RemoveAllEmptiesBothLists)
{
    TestContainer* loop = AddContainer(T::Loop);
    AddLeafInto(loop, T::Text);
    recorder.heard.clear();

    doc->RemoveAllElements();

    EXPECT_TRUE(doc->GetElementList().IsEmpty());
    EXPECT_TRUE(doc->GetZOrderList().IsEmpty());
    ASSERT_FALSE(recorder.heard.empty());
    EXPECT_EQ(recorder.heard.front(), (HeardHint{DocumentHint::SelectionChanged, nullptr}));
}

namespace {

// Counts its own destruction, so a test sees every element go exactly once.
template <class Base>
class Counted : public Base
{
public:
    Counted(int* deaths, CDesignerDoc* doc, int type) : Base(doc, type), m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }

private:
    int* m_deaths;
};

} // namespace

// Emptying the whole document destroys each element once, whatever the
// order of containers and children in the list (a child dropped into an
// empty container stays listed before it), and tells a listener of the
// removal once, not element by element.
TEST_F(ElementTreeTest, RemoveAllDestroysEachElementOnceAndTellsOnce)
{
    struct Case
    {
        const char* name;
        // Builds the elements through add(anchor, container?) and returns
        // how many it made.
        std::function<int(const std::function<CFormElement*(CFormElement*, int)>&)> build;
    };
    const auto leaf = [](const auto& add, CFormElement* into) { return add(into, T::Text); };
    const Case cases[] = {
        {"nested containers",
         [&](const auto& add) {
             CFormElement* loop = add(nullptr, T::Loop);
             CFormElement* conditional = add(loop, T::Conditional);
             leaf(add, conditional);
             leaf(add, loop);
             return 4;
         }},
        {"a child listed before its container",
         [&](const auto& add) {
             CFormElement* child = leaf(add, nullptr);
             CFormElement* loop = add(nullptr, T::Loop);
             EXPECT_TRUE(doc->ReparentElement(child, loop));
             const auto elements = Elements();
             EXPECT_LT(std::find(elements.begin(), elements.end(), child),
                       std::find(elements.begin(), elements.end(), loop));
             EXPECT_EQ(child->GetParent(), loop);
             return 2;
         }},
        {"many top-level elements across the list's blocks",
         [&](const auto& add) {
             for (int i = 0; i < 2500; ++i)
                 leaf(add, nullptr);
             return 2500;
         }},
        {"a container of many children",
         [&](const auto& add) {
             CFormElement* loop = add(nullptr, T::Loop);
             for (int i = 0; i < 1500; ++i)
                 leaf(add, loop);
             return 1501;
         }},
    };
    // Outside the rows: each row's last element goes at the next row's start.
    int deaths = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->RemoveAllElements();
        deaths = 0;
        const auto add = [&](CFormElement* anchor, int type) -> CFormElement* {
            CFormElement* element = nullptr;
            if (type == T::Text)
                element = new Counted<TestLeaf>(&deaths, doc.get(), type);
            else
                element = new Counted<TestContainer>(&deaths, doc.get(), type);
            EXPECT_EQ(doc->AddElement(element, FALSE, anchor), element);
            return element;
        };
        const int made = c.build(add);
        ExpectConsistent();
        const std::vector<CFormElement*> listed = Elements();
        recorder.heard.clear();

        doc->RemoveAllElements();

        EXPECT_EQ(deaths, made);
        EXPECT_TRUE(doc->GetElementList().IsEmpty());
        EXPECT_TRUE(doc->GetZOrderList().IsEmpty());
        for (const CFormElement* gone : listed)
            EXPECT_FALSE(doc->ContainsElement(gone));
        EXPECT_EQ(recorder.Hints(),
                  (std::vector<NamedHint>{DocumentHint::SelectionChanged, DocumentHint::ElementsChanged}));
        // Emptied, the document takes elements again.
        CFormElement* fresh = leaf(add, nullptr);
        EXPECT_EQ(Elements(), (std::vector<CFormElement*>{fresh}));
        EXPECT_EQ(ZOrder(), (std::vector<CFormElement*>{fresh}));
    }
    // The last row's fresh element.
    deaths = 0;
    doc->RemoveAllElements();
    EXPECT_EQ(deaths, 1);
}

// Membership is kept beside the lists: every change to them must reach it,
// or an element would be refused, found or moved where it is not listed.
TEST_F(ElementTreeTest, MembershipFollowsEveryChangeToTheLists)
{
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* a = AddLeafInto(loop, T::Text);
    TestLeaf* b = AddLeaf(T::Text);
    ASSERT_TRUE(doc->MoveElement(loop, b, 1));
    ASSERT_TRUE(doc->MoveElement(a, b, 2));
    EXPECT_EQ(ChildrenOf(loop), (std::vector<CFormElement*>{b, a}));
    ASSERT_TRUE(doc->ReparentElement(a, nullptr));
    EXPECT_EQ(Elements().front(), a);
    doc->SendToBack(loop, TRUE);
    doc->BringToFront(b, FALSE);
    ExpectConsistent();

    // The container alone goes; its child is handed to the top level.
    doc->DeleteElement(loop, FALSE);
    EXPECT_FALSE(doc->ContainsElement(loop));
    EXPECT_EQ(b->GetParent(), nullptr);
    ExpectConsistent();

    // Once emptied, the document takes new elements again, wherever they
    // are allocated.
    doc->RemoveAllElements();
    EXPECT_TRUE(doc->GetZOrderList().IsEmpty());
    TestLeaf* fresh = AddLeaf(T::Text);
    EXPECT_EQ(Elements(), (std::vector<CFormElement*>{fresh}));
    EXPECT_EQ(ZOrder(), (std::vector<CFormElement*>{fresh}));
    ExpectConsistent();
}

// An element is listed by one document at most: one taken to another
// document and back is found only where it is listed and keeps a sound place
// in each list it comes back to, and one still listed here is refused there,
// as both would delete it.
TEST_F(ElementTreeTest, AnElementTakenToAnotherDocumentIsFoundThereOnly)
{
    CDesignerDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    CDocChangeGuard otherChange(&other);
    TestLeaf* a = AddLeaf(T::Text);
    TestLeaf* moved = AddLeaf(T::Text);
    TestLeaf* shared = AddLeaf(T::Text);

    // Taken out as a cut does, then added to the other document.
    ASSERT_TRUE(doc->RemoveFromLists(moved));
    ASSERT_EQ(other.AddElement(moved, FALSE, nullptr), moved);
    EXPECT_FALSE(doc->ContainsElement(moved));
    EXPECT_TRUE(other.ContainsElement(moved));
    EXPECT_EQ(moved->GetDocument(), &other);
    EXPECT_FALSE(doc->RemoveFromLists(moved));
    ExpectConsistent();

    // And back: last in the list, in front, movable like any other.
    ASSERT_TRUE(other.RemoveFromLists(moved));
    EXPECT_FALSE(other.ContainsElement(moved));
    ASSERT_EQ(doc->AddElement(moved, FALSE, nullptr), moved);
    EXPECT_EQ(Elements().back(), moved);
    EXPECT_EQ(ZOrder().front(), moved);
    ASSERT_TRUE(doc->PlaceInDocumentOrder(moved, a, FALSE));
    std::vector<CFormElement*> elements = Elements();
    const auto at = std::find(elements.begin(), elements.end(), a);
    ASSERT_NE(at, elements.begin());
    EXPECT_EQ(*(at - 1), moved);
    doc->SendToBack(moved, FALSE);
    EXPECT_EQ(ZOrder().back(), moved);
    ExpectConsistent();

    // Offered to the other document while this one still lists it.
    const std::vector<CFormElement*> elementsThere = Listed(other.GetElementList());
    const std::vector<CFormElement*> zOrderThere = Listed(other.GetZOrderList());
    EXPECT_EQ(other.AddElement(shared, FALSE, nullptr), nullptr);
    EXPECT_EQ(shared->GetDocument(), doc.get());
    EXPECT_FALSE(other.ContainsElement(shared));
    EXPECT_EQ(Listed(other.GetElementList()), elementsThere);
    EXPECT_EQ(Listed(other.GetZOrderList()), zOrderThere);
    EXPECT_TRUE(doc->ContainsElement(shared));
    doc->SendToBack(shared, FALSE);
    EXPECT_EQ(ZOrder().back(), shared);
    ExpectConsistent();
}

TEST_F(ElementTreeTest, BringToFrontAndSendToBackWithChildren)
{
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* c1 = AddLeafInto(loop, T::Text);
    TestLeaf* c2 = AddLeafInto(loop, T::Text);
    TestLeaf* other = AddLeaf(T::Text);
    ASSERT_EQ(ZOrder().front(), other);

    recorder.heard.clear();
    doc->BringToFront(loop, TRUE);
    auto z = ZOrder();
    EXPECT_EQ(std::vector<CFormElement*>(z.begin(), z.begin() + 3), (std::vector<CFormElement*>{c2, c1, loop}));
    EXPECT_EQ(recorder.heard, (std::vector<HeardHint>{{DocumentHint::ElementChanged, loop},
                                                      {DocumentHint::ElementChanged, c1},
                                                      {DocumentHint::ElementChanged, c2}}));

    doc->SendToBack(loop, TRUE);
    z = ZOrder();
    EXPECT_EQ(std::vector<CFormElement*>(z.end() - 3, z.end()), (std::vector<CFormElement*>{loop, c1, c2}));

    doc->BringToFront(loop, FALSE);
    EXPECT_EQ(ZOrder().front(), loop);
    EXPECT_EQ(ZOrder().back(), c2);
    ExpectConsistent();
}

TEST_F(ElementTreeTest, CreateNewElementMakesElementKindsOnly)
{
    struct Case
    {
        const char* name;
        int type;
        bool made;
    };
    const Case cases[] = {
        {"output", T::Output, true},
        {"address", T::Address, true},
        {"break loop (record only)", T::BreakLoop, false},
        {"blank record", T::BlankRecord, false},
        {"unknown number", 999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto count = doc->GetElementList().GetCount();
        CFormElement* e = doc->CreateNewElement(c.type, 0, {}, nullptr);
        EXPECT_EQ(e != nullptr, c.made);
        EXPECT_EQ(doc->GetElementList().GetCount(), count + (c.made ? 1 : 0));
        if (e != nullptr) {
            EXPECT_EQ(e->GetType(), c.type);
            doc->DeleteElement(e, TRUE);
        }
    }
    ExpectConsistent();
}

// Every road that selects, deselects, lists or unlists an element keeps the
// document's selection with the flags: each kind's own Select, an element
// made selected, one taken to another document while selected, a deletion
// of selected containers, the emptying.
TEST_F(ElementTreeTest, SelectionFollowsEveryFlag)
{
    const int kinds[] = {T::Text,       T::Variable,   T::Conditional, T::ExitParam, T::XmlAttribute,
                         T::XmlComment, T::XmlElement, T::Loop,        T::Barcode,   T::Remark};
    std::vector<CFormElement*> made;
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        CFormElement* e = doc->CreateNewElement(kind, 0, kwvd::Rect(0, 0, 30, 30), nullptr);
        ASSERT_NE(e, nullptr);
        made.push_back(e);
        ExpectConsistent();
        for (BOOL select : {TRUE, FALSE, TRUE}) {
            e->Select(select);
            ExpectConsistent();
        }
    }
    for (CFormElement* e : made)
        e->Select(FALSE);
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* inside = AddLeafInto(loop, T::Text);
    TestLeaf* stays = AddLeafInto(loop, T::Text);
    for (CFormElement* e : {made[0], made[2], static_cast<CFormElement*>(inside), static_cast<CFormElement*>(loop)})
        e->Select(TRUE);
    ExpectConsistent();

    // All but one deselected, in one step.
    doc->DeselectAllBut(made[2]);
    EXPECT_EQ(doc->SelectedElements(), std::vector<CFormElement*>{made[2]});
    ExpectConsistent();
    doc->SelectOnlyElement(loop);
    EXPECT_EQ(doc->SelectedElements(), std::vector<CFormElement*>{loop});

    // Every element selected: the list itself, in its order.
    for (CFormElement* e : Elements())
        e->Select(TRUE);
    EXPECT_EQ(doc->SelectedElements(), Elements());
    ExpectConsistent();

    // Taken to another document while selected, selected again there.
    CDesignerDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    CDocChangeGuard otherChange(&other);
    ASSERT_TRUE(doc->RemoveFromLists(made[1]));
    ExpectConsistent();
    ASSERT_EQ(other.AddElement(made[1], FALSE, nullptr), made[1]);
    EXPECT_EQ(other.SelectedCount(), 1);
    made[1]->Select(FALSE);
    EXPECT_EQ(other.SelectedCount(), 0);
    ExpectConsistent();

    // Deleted while selected: a container with a selected child, one child
    // left out of the selection and handed on.
    stays->Select(FALSE);
    doc->DeleteSelectedElements();
    EXPECT_EQ(Elements(), std::vector<CFormElement*>{stays});
    ExpectConsistent();
    stays->Select(TRUE);
    doc->RemoveAllElements();
    EXPECT_EQ(doc->SelectedCount(), 0);
    EXPECT_TRUE(doc->SelectedElements().empty());
}

// Only the document listing an element hears of its changes: one taken out
// of the lists, or listed by another document since, tells this one nothing.
TEST_F(ElementTreeTest, OnlyTheListingDocumentHearsOfAnElement)
{
    TestLeaf* gone = AddLeaf(T::Text);
    TestLeaf* moved = AddLeaf(T::Text);
    ASSERT_TRUE(doc->RemoveFromLists(gone));
    ASSERT_TRUE(doc->RemoveFromLists(moved));
    CDesignerDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    CDocChangeGuard otherChange(&other);
    ASSERT_EQ(other.AddElement(moved, FALSE, nullptr), moved);
    recorder.heard.clear();

    for (CFormElement* e : {static_cast<CFormElement*>(gone), static_cast<CFormElement*>(moved)}) {
        e->Select(TRUE);
        e->Select(FALSE);
    }
    EXPECT_TRUE(recorder.heard.empty());

    TestLeaf* stays = AddLeaf(T::Text);
    recorder.heard.clear();
    stays->Select(TRUE);
    EXPECT_NE(std::find(recorder.heard.begin(), recorder.heard.end(), HeardHint{DocumentHint::ElementChanged, stays}),
              recorder.heard.end());
    delete gone;
}

// a, b, then more fillers than 16 bits count, then c.
class FindElementIndexTest : public ::testing::Test
{
protected:
    static constexpr qsizetype kFillers = 0x10000;

    FindElementIndexTest()
    {
        list.AddTail(&a);
        list.AddTail(&b);
        for (qsizetype i = 0; i < kFillers; ++i)
            list.AddTail(&filler);
        list.AddTail(&c);
    }

    TestLeaf a{nullptr, T::Text};
    TestLeaf b{nullptr, T::Text};
    TestLeaf c{nullptr, T::Text};
    TestLeaf filler{nullptr, T::Text};
    TestLeaf absent{nullptr, T::Text};
    CObList list;
};

TEST_F(FindElementIndexTest, ZeroBasedOrAbsent)
{
    struct Case
    {
        const char* name;
        const CFormElement* element;
        BOOL found;
        qsizetype index;
    };
    const Case cases[] = {
        {"first", &a, TRUE, 0},
        {"second", &b, TRUE, 1},
        {"held many times: its first place", &filler, TRUE, 2},
        {"past 65,535", &c, TRUE, kFillers + 2},
        {"absent", &absent, FALSE, 0},
        {"null", nullptr, FALSE, 0},
    };
    for (const Case& k : cases) {
        qsizetype index = 77;
        EXPECT_EQ(FindElementIndex(list, k.element, &index), k.found) << k.name;
        EXPECT_EQ(index, k.index) << k.name;
    }
}

TEST_F(FindElementIndexTest, ManyAtOnceGiveWhatEachAloneGives)
{
    const std::vector<const CObject*> elements = {&c, &absent, nullptr, &a, &filler, &c, &b};
    const std::vector<qsizetype> places = FindElementIndices(list, elements);
    ASSERT_EQ(places.size(), elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        qsizetype alone = -1;
        FindElementIndex(list, static_cast<const CFormElement*>(elements[i]), &alone);
        EXPECT_EQ(places[i], alone) << "entry " << i;
    }
    EXPECT_EQ(places.front(), kFillers + 2);
}

TEST(ElementsExtentTest, UnionOfTheShownBoxes)
{
    TestLeaf a(nullptr, T::Text);
    TestLeaf b(nullptr, T::Text);
    TestLeaf empty(nullptr, T::Output);
    a.SetRects({}, {10, 16, 40, 48});
    b.SetRects({}, {100, 32, 120, 64});
    CObList list;
    EXPECT_EQ(GetElementsExtent(list), QSize(0, 0));
    list.AddTail(&a);
    list.AddTail(&empty);
    list.AddTail(&b);
    EXPECT_EQ(GetElementsExtent(list), QSize(110, 48));
}

TEST(VariableNamesTest, SortedUniqueAndShort)
{
    struct Case
    {
        const char* name;
        QStringList input;
        QStringList expected;
    };
    const Case cases[] = {
        {"ordinal order without duplicates", {"b", "A", "a", "A"}, {"A", "a", "b"}},
        {"eleven characters left out", {"ABCDEFGHIJK", "ABCDEFGHIJ"}, {"ABCDEFGHIJ"}},
        {"empty name left out", {"", "x"}, {"x"}},
        {"digits before letters", {"z1", "10", "Z"}, {"10", "Z", "z1"}},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (const QString& n : c.input)
            AddSortedUniqueName(names, n);
        EXPECT_EQ(names, c.expected) << c.name;
    }
}

TEST_F(ElementTreeTest, RevalidateReachesEveryElementAndThePropertySheet)
{
    struct SheetListener : DocumentChangeListener
    {
        void OnDocumentChanged(LPARAM, const void*, CObject*) override {}
        void OnElementsRevalidated(CDesignerDoc*) override { ++refreshes; }
        int refreshes = 0;
    } sheet;
    doc->AddChangeListener(&sheet);
    TestContainer* loop = AddContainer(T::Loop);
    TestLeaf* child = AddLeafInto(loop, T::Text);
    child->SetRects({3, 5, 28, 30}, {});
    child->SetRawDescription(QStringLiteral("Total"));

    doc->RevalidateElements(1);

    EXPECT_EQ(child->SourceRect(), kwvd::Rect(0, 0, 30, 32));
    EXPECT_FALSE(child->IsAutoDescription());
    EXPECT_TRUE(loop->IsAutoDescription()) << "an empty description is not the spooled file's";
    EXPECT_EQ(sheet.refreshes, 1);
    doc->RemoveChangeListener(&sheet);
}

// Whatever puts a child into a container, the container lists its children
// in the order the document holds them: the explorer shows that order, the
// file, the export and the undo snapshot walk the list.
TEST_F(ElementTreeTest, ChildListFollowsDocumentOrderWhateverPlacedTheChild)
{
    struct Case
    {
        const char* name;
        // Builds the tree and places a child; the container to look at.
        std::function<CFormElement*()> place;
    };
    const Case cases[] = {
        {"dropped into a container whose children the document holds after it",
         [this] {
             TestLeaf* dropped = AddLeaf(T::Text);
             TestContainer* container = AddContainer(T::Conditional);
             AddLeafInto(container, T::Text);
             AddLeafInto(container, T::Text);
             EXPECT_TRUE(doc->MoveElement(container, dropped, 1));
             EXPECT_EQ(ChildrenOf(container).back(), dropped) << "its last child, as one drawn there";
             return container;
         }},
        {"dropped before a container's first child",
         [this] {
             TestContainer* container = AddContainer(T::Loop);
             TestLeaf* first = AddLeafInto(container, T::Text);
             AddLeafInto(container, T::Text);
             TestLeaf* dropped = AddLeaf(T::Text);
             EXPECT_TRUE(doc->MoveElement(first, dropped, 2));
             EXPECT_EQ(ChildrenOf(container).front(), dropped);
             return container;
         }},
        {"children of a container deleted alone, listed before their new siblings",
         [this] {
             TestContainer* outer = AddContainer(T::Loop);
             TestContainer* inner = AddContainer(T::Conditional, outer);
             AddLeafInto(inner, T::Text);
             AddLeafInto(inner, T::Text);
             AddLeafInto(outer, T::Text);
             doc->DeleteElement(inner, FALSE);
             EXPECT_EQ(ChildrenOf(outer).size(), 3u);
             return outer;
         }},
        {"pasted with a child picked as the anchor",
         [this] {
             TestContainer* container = AddContainer(T::Conditional);
             TestLeaf* first = AddLeafInto(container, T::Text);
             AddLeafInto(container, T::Text);
             auto* pasted = new TestLeaf(doc.get(), T::Text);
             EXPECT_EQ(doc->AddElement(pasted, TRUE, first), pasted);
             EXPECT_EQ(ChildrenOf(container).at(1), pasted) << "just after the anchor";
             return container;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->RemoveAllElements();
        CFormElement* container = c.place();
        std::vector<CFormElement*> inDocumentOrder;
        for (CFormElement* e : Elements())
            if (e->GetParent() == container)
                inDocumentOrder.push_back(e);
        EXPECT_EQ(ChildrenOf(container), inDocumentOrder);
        ExpectConsistent();
    }
}
