// The element tree operations of the document: the only road by which
// elements are created, placed, moved, re-parented, reordered and deleted, so
// that the element list, the containers' children and the z-order list stay
// consistent.

#include "designer/document/DesignerDoc.h"
#include "designer/document/ExplorerTreeOrder.h"

#include "designer/elements/ElementNesting.h"
#include "designer/elements/ElementPool.h"
#include "designer/elements/FormAddressElement.h"
#include "designer/elements/FormBarcodeElement.h"
#include "designer/elements/FormConditionalElement.h"
#include "designer/elements/FormContainerElement.h"
#include "designer/elements/FormElement.h"
#include "designer/elements/FormEraserElement.h"
#include "designer/elements/FormExitParamElement.h"
#include "designer/elements/FormExitProgramElement.h"
#include "designer/elements/FormImageElement.h"
#include "designer/elements/FormLoopElement.h"
#include "designer/elements/FormOutputElement.h"
#include "designer/elements/FormRemarkElement.h"
#include "designer/elements/FormResourceElement.h"
#include "designer/elements/FormSourceElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/elements/FormVariableElement.h"
#include "designer/elements/FormXmlAttributeElement.h"
#include "designer/elements/FormXmlCommentElement.h"
#include "designer/elements/FormXmlElement.h"
#include "designer/elements/FormXmlInstructionElement.h"
#include "designer/output/OutputDeviceManager.h"
#include "platform/ui/PromptService.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

namespace {

CFormElement* AsElement(CObject* object)
{
    return dynamic_cast<CFormElement*>(object);
}

std::vector<CFormElement*> ChildrenOf(const CFormElement* container)
{
    std::vector<CFormElement*> children;
    ChildPosition position = container->GetFirstChildPosition();
    while (position)
        if (CFormElement* child = container->GetNextChild(position))
            children.push_back(child);
    return children;
}

// TRUE when candidate is element itself or lies somewhere below it.
bool IsSameOrInside(const CFormElement* candidate, const CFormElement* element)
{
    for (const CFormElement* e = candidate; e != nullptr; e = e->GetParent())
        if (e == element)
            return true;
    return false;
}

} // namespace

BOOL FindElementIndex(const CObList& list, const CFormElement* element, qsizetype* index)
{
    qsizetype position = 0;
    if (element != nullptr) {
        for (const CObject* object : list) {
            if (object == element) {
                if (index != nullptr)
                    *index = position;
                return TRUE;
            }
            ++position;
        }
    }
    if (index != nullptr)
        *index = 0;
    return FALSE;
}

std::vector<qsizetype> FindElementIndices(const CObList& list, const std::vector<const CObject*>& elements)
{
    // -1 until the walk meets the element: its first place is the one kept.
    QHash<const CObject*, qsizetype> places;
    for (const CObject* element : elements)
        if (element != nullptr)
            places.insert(element, -1);
    qsizetype position = 0;
    qsizetype found = 0;
    for (const CObject* object : list) {
        if (found == places.size())
            break;
        const auto it = places.find(object);
        if (it != places.end() && *it < 0) {
            *it = position;
            ++found;
        }
        ++position;
    }
    std::vector<qsizetype> result;
    result.reserve(elements.size());
    for (const CObject* element : elements)
        result.push_back(std::max<qsizetype>(places.value(element, 0), 0));
    return result;
}

QSize GetElementsExtent(const CObList& elements)
{
    kwvd::Rect extent;
    for (CObject* object : elements)
        if (const CFormElement* element = AsElement(object))
            extent = extent.United(element->GetDestRect());
    return QSize(extent.Width(), extent.Height());
}

void AddSortedUniqueName(QStringList& names, const QString& name)
{
    if (name.isEmpty() || name.size() > 10 || names.contains(name))
        return;
    // Ordinal order of the UTF-16 code units, as QString's own comparison.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (QString::compare(names.at(i), name, Qt::CaseSensitive) > 0) {
            names.insert(i, name);
            return;
        }
    }
    names.append(name);
}

std::uint64_t CDesignerDoc::NewPlaceStamp()
{
    // Documents may be made on more than one thread; zero means no place.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t CDesignerDoc::ElementIdentity(const CFormElement* element)
{
    if (element == nullptr)
        return 0;
    // Given when first asked for: most elements are never asked.
    std::uint32_t& identity = const_cast<CFormElement*>(element)->m_places.identity;
    if (identity == 0) {
        static std::atomic<std::uint32_t> last{0};
        do
            identity = last.fetch_add(1, std::memory_order_relaxed) + 1;
        while (identity == 0);
    }
    return identity;
}

BOOL CDesignerDoc::ContainsElement(const CFormElement* element) const
{
    static_assert(sizeof(CFormElement) >= kElementBytes, "the table of listed elements is laid out for this size");
    return m_elementAt.Contains(element);
}

BOOL CDesignerDoc::AreInDocumentOrder(const std::vector<const CObject*>& elements) const
{
    if (elements.empty())
        return TRUE;
    const CObList::iterator* first = m_elementAt.Find(elements.front());
    if (first == nullptr)
        return FALSE;
    CObList::const_iterator at = *first;
    for (const CObject* element : elements) {
        while (at != m_elements.end() && *at != element)
            ++at;
        if (at == m_elements.end())
            return FALSE;
        ++at;
    }
    return TRUE;
}

bool CDesignerDoc::IsListedRightAfter(const CFormElement* first, const CFormElement* next) const
{
    const CObList::iterator* at = m_elementAt.Find(first);
    if (at == nullptr || next == nullptr)
        return false;
    auto after = *at;
    return ++after != m_elements.end() && *after == next;
}

bool CDesignerDoc::IsListedByADocument(const CFormElement& element)
{
    return element.m_listedBy != nullptr;
}

CFormElement* CDesignerDoc::ListedElement(CObject* object)
{
    return static_cast<CFormElement*>(object);
}

void CDesignerDoc::ListElementBefore(CObList::const_iterator position, CFormElement* element)
{
    // Kept at most a quarter full, not the table's half: elements packed
    // tightly fill much of their page's stretch and other pages' stretches
    // overlap it, so at a half the runs grew with the document (a removal
    // at 100,000 elements walked four times the slots it did at 10,000).
    m_elementAt.Reserve(2 * (m_elementAt.Size() + 1));
    m_elementAt.Set(element, m_elements.InsertBefore(position, element));
    element->m_listedBy = this;
    if (element->IsSelected()) {
        m_maybeSelected = true;
        ++m_selectedCount;
    }
}

void CDesignerDoc::UnlistElement(CObList::iterator position)
{
    // The lists hold elements only: they come in through ListElementBefore.
    if (auto* element = static_cast<CFormElement*>(*position)) {
        element->m_listedBy = nullptr;
        m_elementAt.Erase(element);
        if (element->IsSelected())
            --m_selectedCount;
    }
    m_elements.RemoveAt(position);
    ++m_elementRemovals;
}

CObList::iterator CDesignerDoc::ElementPosition(const CFormElement* element)
{
    const CObList::iterator* found = m_elementAt.Find(element);
    return found != nullptr ? *found : m_elements.end();
}

bool CDesignerDoc::InZOrder(const CFormElement* element) const
{
    return element != nullptr && element->m_places.zOrderStamp == m_zOrderStamp;
}

void CDesignerDoc::AddToZOrder(CFormElement* element, bool front)
{
    if (InZOrder(element))
        m_zOrder.RemoveAt(element->m_places.inZOrder);
    element->m_places.inZOrder = m_zOrder.InsertBefore(front ? m_zOrder.begin() : m_zOrder.end(), element);
    element->m_places.zOrderStamp = m_zOrderStamp;
}

void CDesignerDoc::PutInFrontWithDescendants(CFormElement* element)
{
    // A container arrives after its children (a read lists them as it goes)
    // and covers its whole box: put at the front alone, it would hide them.
    // Its listed descendants follow it to the front, each in front of its
    // own container, as Bring All to Front leaves them.
    AddToZOrder(element, true);
    std::vector<CFormElement*> pending = ChildrenOf(element);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        CFormElement* next = pending.back();
        pending.pop_back();
        if (InZOrder(next))
            AddToZOrder(next, true);
        const std::vector<CFormElement*> children = ChildrenOf(next);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

void CDesignerDoc::RemoveFromZOrder(CFormElement* element)
{
    if (!InZOrder(element))
        return;
    m_zOrder.RemoveAt(element->m_places.inZOrder);
    element->m_places.zOrderStamp = 0;
}

void CDesignerDoc::ClearZOrder()
{
    m_zOrder.RemoveAll();
    m_zOrderStamp = NewPlaceStamp();
}

CFormElement* CDesignerDoc::CreateNewElement(int type, int side, const kwvd::Rect& rect, CFormElement* anchor)
{
    (void)side;
    (void)rect;
    CFormElement* element = nullptr;
    switch (type) {
    case FormElementType::Output:
        element = new CFormOutputElement(this);
        break;
    case FormElementType::Address:
        element = new CFormAddressElement(this, rect);
        break;
    case FormElementType::Source:
        element = new CFormSourceElement(this, rect);
        break;
    case FormElementType::Text:
        element = new CFormTextElement(this, rect);
        break;
    case FormElementType::Eraser:
        element = new CFormEraserElement(this, rect);
        break;
    case FormElementType::Remark:
        element = new CFormRemarkElement(this);
        break;
    case FormElementType::Variable:
        element = new CFormVariableElement(this, rect, side);
        break;
    case FormElementType::ExitParam:
        element = new CFormExitParamElement(this, rect, side);
        break;
    case FormElementType::ExitProgram:
        element = new CFormExitProgramElement(this);
        break;
    case FormElementType::Conditional:
        element = new CFormConditionalElement(this, rect, side);
        break;
    case FormElementType::Loop:
        element = new CFormLoopElement(this, rect);
        break;
    case FormElementType::XmlAttribute:
        element = new CFormXmlAttributeElement(this, rect, side);
        break;
    case FormElementType::XmlComment:
        element = new CFormXmlCommentElement(this, rect, side);
        break;
    case FormElementType::XmlElement:
        element = new CFormXmlElement(this, rect, side);
        break;
    case FormElementType::XmlInstruction:
        element = new CFormXmlInstructionElement(this);
        break;
    case FormElementType::Barcode:
        element = new CFormBarcodeElement(this, rect);
        break;
    case FormElementType::Image: {
        auto* image = new CFormImageElement(this, rect, side);
        if (!image->HasValidImage()) {
            delete image;
            return nullptr;
        }
        element = image;
        break;
    }
    case FormElementType::Resource:
        element = new CFormResourceElement(this);
        break;
    default:
        // The other kinds are made here once they exist.
        return nullptr;
    }
    if (AddElement(element, TRUE, anchor) == nullptr) {
        delete element;
        return nullptr;
    }
    return element;
}

CFormElement* CDesignerDoc::AddElement(CFormElement* element, BOOL keepOutputLast, CFormElement* anchor)
{
    if (element == nullptr)
        return nullptr;
    if (IsListedByADocument(*element))
        return nullptr;
    element->SetDocument(this);
    // Every hint about it from here on is held with the step's others.
    if (m_batchDepth > 0 && m_batch.holding) {
        element->m_places.freshStamp = m_batch.stamp;
        m_batch.adding = true;
    }

    // Only a caller that keeps the Output element last needs to know which
    // element that is: reading a file adds every element without it.
    CFormElement* last = keepOutputLast == TRUE ? GetLastTopLevelElement() : nullptr;
    if (last != nullptr && last->GetType() == FormElementType::Output)
        ListElementBefore(ElementPosition(last), element);
    else
        ListElementBefore(m_elements.end(), element);
    if (!m_readingTree)
        PutInFrontWithDescendants(element);

    if (anchor != nullptr && anchor != element && ContainsElement(anchor)) {
        const BOOL into = anchor->CanContain(element);
        // Kept out by the depth alone, it stands after the container: the
        // user is told why it is not inside.
        if (!into && ContainerTypeAccepts(anchor->GetType(), element->GetType())
            && !elementnesting::Fits(anchor, element)) {
            NotifyUser(elementnesting::TooDeepText()
                           + QStringLiteral(" The element was placed after the container instead of inside it."),
                       MB_OK | MB_ICONINFORMATION, IDOK);
        }
        MoveElement(anchor, element, into ? 1 : 3);
    }
    if (!element->HasParent())
        MakeTopLevel(element);

    SetModifiedFlag(TRUE);
    return element;
}

void CDesignerDoc::DeleteElement(CFormElement* element, BOOL withChildren)
{
    if (element == nullptr)
        return;
    if (withChildren)
        for (CFormElement* child : ChildrenOf(element))
            DeleteElement(child, TRUE);

    if (CFormElement* container = element->GetParent())
        container->RemoveChild(element);
    else
        RemoveTopLevel(element);
    RemoveFromLists(element);
    // A container deleted alone hands its children on in its destructor.
    delete element;
}

std::vector<CFormElement*> CDesignerDoc::SelectedElements() const
{
    std::vector<CFormElement*> selected;
    if (m_selectedCount <= 0)
        return selected;
    selected.reserve(size_t(m_selectedCount));
    if (m_selectedCount == m_elements.GetCount()) {
        for (CObject* object : m_elements)
            selected.push_back(ListedElement(object));
        return selected;
    }
    for (auto it = m_elements.begin(); it != m_elements.end() && qsizetype(selected.size()) < m_selectedCount; ++it)
        if (CFormElement* element = ListedElement(*it); element != nullptr && element->IsSelected())
            selected.push_back(element);
    return selected;
}

void CDesignerDoc::DeselectAllBut(const CFormElement* keep)
{
    const qsizetype kept = keep != nullptr && keep->IsSelected() && ContainsElement(keep) ? 1 : 0;
    if (m_selectedCount <= kept)
        return;
    CHintBatch batch(this, m_selectedCount - kept);
    // One pass that deselects as it reads the flags; it ends once only the
    // kept one is left.
    for (auto it = m_elements.begin(); it != m_elements.end() && m_selectedCount > kept; ++it)
        if (CFormElement* element = ListedElement(*it); element != nullptr && element != keep && element->IsSelected())
            element->Select(FALSE);
}

void CDesignerDoc::DeleteSelectedElements()
{
    std::vector<CFormElement*> selected = SelectedElements();
    std::reverse(selected.begin(), selected.end());
    CHintBatch batch(this, qsizetype(selected.size()));
    // A selected container hands on only its children that stay: the
    // selected ones below it go first, rather than being handed on to go
    // next.
    const auto deleteSelected = [this](CFormElement* element, const auto& self) -> void {
        for (CFormElement* child : ChildrenOf(element))
            if (child->IsSelected())
                self(child, self);
        DeleteElement(element, FALSE);
    };
    for (CFormElement* element : selected) {
        // Deleting a container may already have deleted this one: the
        // pointer is only touched while the document still lists it.
        if (!ContainsElement(element))
            continue;
        if (element->IsSelected())
            deleteSelected(element, deleteSelected);
    }
}

void CDesignerDoc::SelectOnlyElement(CFormElement* element)
{
    CHintBatch batch(this, m_selectedCount);
    DeselectAllBut(element);
    if (element != nullptr)
        element->Select(TRUE);
}

void CDesignerDoc::RemoveAllElements()
{
    BroadcastHint(DocumentHint::SelectionChanged, nullptr);
    // Everything goes, so nothing is kept up to date element by element: the
    // table of places and the z-order are emptied in one go, no element is
    // taken out of its container or handed on, and the lists' nodes go with
    // their blocks. Element by element, each removal missed the cache in the
    // table and in its container's list once the document outgrew it.
    ClearZOrder();
    m_elementAt.Clear();
    const bool hadElements = !m_elements.IsEmpty();
    // The elements lie mostly in the list's order. Those a few places ahead
    // are asked for while the one in hand goes: at 100,000 elements each
    // would otherwise be waited for in turn.
    constexpr int kAhead = 8;
    const auto prefetch = [](const CObject* object) {
        const char* at = reinterpret_cast<const char*>(object);
        for (size_t line = 0; line < 256; line += 64)
            __builtin_prefetch(at + line);
    };
    auto ahead = m_elements.begin();
    for (int i = 0; i < kAhead && ahead != m_elements.end(); ++i)
        prefetch(*ahead++);
    {
        // The pool's lock once for the walk, not once an element.
        const kwvd::ElementPool::Hold hold;
        for (CObject* object : m_elements) {
            if (ahead != m_elements.end())
                prefetch(*ahead++);
            // The lists hold elements only: they come in through ListElementBefore.
            auto* element = static_cast<CFormElement*>(object);
            if (element == nullptr)
                continue;
            // Unlisted before it goes: a destructor that announces itself would
            // otherwise tell the views of an element half gone. The mark lies
            // beside the tree links, on a line the destruction touches anyway.
            element->ForgetTreeLinks();
            element->m_listedBy = nullptr;
            delete element;
        }
    }
    m_elements.RemoveAll();
    m_selectedCount = 0;
    ++m_elementRemovals;
    ClearZOrder();
    // A window still listening hears of the whole removal once.
    if (hadElements) {
        CElementsChange change(true);
        SendHint(DocumentHint::ElementsChanged, &change, nullptr, nullptr);
    }
    m_maybeSelected = false;
}

CFormElement* CDesignerDoc::MakeTopLevel(CFormElement* element)
{
    if (!ContainsElement(element))
        return nullptr;
    element->SetParent(nullptr);
    BroadcastHint(DocumentHint::ElementAdded, element);
    SetModifiedFlag(TRUE);
    return element;
}

BOOL CDesignerDoc::RemoveTopLevel(CFormElement* element)
{
    if (!ContainsElement(element))
        return FALSE;
    BroadcastHint(DocumentHint::ElementRemoved, element);
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CDesignerDoc::RemoveFromLists(CFormElement* element)
{
    // The head, as when the whole list goes, needs no look-up.
    const auto it =
        !m_elements.IsEmpty() && m_elements.GetHead() == element ? m_elements.begin() : ElementPosition(element);
    if (it == m_elements.end())
        return FALSE;
    UnlistElement(it);
    RemoveFromZOrder(element);
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CDesignerDoc::ReparentElement(CFormElement* element, CFormElement* newContainer)
{
    if (element == nullptr)
        return FALSE;
    if (element->GetParent() == newContainer)
        return TRUE;
    if (newContainer != nullptr && !newContainer->CanContain(element))
        return FALSE;
    // A container never goes inside itself: the tree would become a loop.
    if (newContainer != nullptr && IsSameOrInside(newContainer, element))
        return FALSE;

    if (CFormElement* oldContainer = element->GetParent()) {
        if (!oldContainer->RemoveChild(element))
            return FALSE;
    } else if (!RemoveTopLevel(element)) {
        return FALSE;
    }

    // Dropped onto a container, the element becomes its last child, as one
    // drawn there: it follows the last of them in the document's order.
    if (newContainer != nullptr) {
        // Its last child alone: the list is not copied for each element a
        // paste puts into a large container.
        CFormElement* last = nullptr;
        if (const auto* holder = dynamic_cast<const CFormContainerElement*>(newContainer)) {
            last = holder->LastChild();
        } else {
            const std::vector<CFormElement*> siblings = ChildrenOf(newContainer);
            last = siblings.empty() ? nullptr : siblings.back();
        }
        if (last != nullptr && last != element && ContainsElement(last) && ContainsElement(element)) {
            UnlistElement(ElementPosition(element));
            auto after = ElementPosition(last);
            ListElementBefore(++after, element);
        }
    }
    if (newContainer == nullptr || !newContainer->AddChild(element, nullptr)) {
        if (MakeTopLevel(element) == nullptr)
            return FALSE;
        PlaceInDocumentOrder(element, nullptr, TRUE);
    } else {
        // The container placed it among its children by document order.
        KeepInFrontOfContainer(element, newContainer);
    }
    return TRUE;
}

void CDesignerDoc::KeepInFrontOfContainer(CFormElement* element, CFormElement* container)
{
    // The panes paint front to back and a container covers its whole box: a
    // child behind it would never show, on the screen, in print or after a
    // reload. A child drawn there is in front already.
    if (!InZOrder(container) || !InZOrder(element))
        return;
    for (CObject* object : m_zOrder) {
        if (object == element)
            return;
        if (object == container)
            break;
    }
    std::set<const CObject*> moving{element};
    std::vector<CFormElement*> pending{element};
    while (!pending.empty()) {
        const CFormElement* next = pending.back();
        pending.pop_back();
        for (CFormElement* child : ChildrenOf(next))
            if (moving.insert(child).second)
                pending.push_back(child);
    }
    // Element and descendants keep their order among themselves, just in
    // front of the container.
    std::vector<CFormElement*> inOrder;
    for (CObject* object : m_zOrder)
        if (moving.contains(object))
            inOrder.push_back(static_cast<CFormElement*>(object));
    const CObList::iterator containerPlace = container->m_places.inZOrder;
    for (CFormElement* object : inOrder) {
        RemoveFromZOrder(object);
        object->m_places.inZOrder = m_zOrder.InsertBefore(containerPlace, object);
        object->m_places.zOrderStamp = m_zOrderStamp;
    }
    BroadcastHint(DocumentHint::ElementChanged, element);
}

BOOL CDesignerDoc::PlaceInDocumentOrder(CFormElement* element, CFormElement* target, BOOL after)
{
    if (element == nullptr || element == target)
        return FALSE;
    if (target == nullptr) {
        if (element->HasParent())
            return FALSE;
        const auto it = ElementPosition(element);
        if (it == m_elements.end())
            return FALSE;
        UnlistElement(it);
        ListElementBefore(after ? m_elements.begin() : m_elements.end(), element);
        return TRUE;
    }
    if (element->GetParent() != target->GetParent())
        return FALSE;
    const auto elementAt = ElementPosition(element);
    auto targetAt = ElementPosition(target);
    if (elementAt == m_elements.end() || targetAt == m_elements.end())
        return FALSE;
    UnlistElement(elementAt);
    if (after)
        ++targetAt;
    ListElementBefore(targetAt, element);
    // Only this child moved, to beside its sibling target: the list goes
    // in order by moving it there. A paste places each element after the
    // one before it, and sorting the whole list each time grew with the
    // square of the paste where the container was large.
    CFormElement* container = element->GetParent();
    auto* holder = dynamic_cast<CFormContainerElement*>(container);
    if (container != nullptr && (holder == nullptr || !holder->PlaceChildBeside(element, target, after == TRUE)))
        container->SortChildren();
    return TRUE;
}

BOOL CDesignerDoc::MoveElement(CFormElement* target, CFormElement* element, short mode)
{
    if (element == nullptr)
        return FALSE;
    BOOL result = FALSE;
    switch (mode) {
    case 0:
        return TRUE;
    case 1:
        result = ReparentElement(element, target);
        break;
    case 2:
    case 3: {
        CFormElement* targetContainer = target != nullptr ? target->GetParent() : nullptr;
        if (element->GetParent() != targetContainer && !ReparentElement(element, targetContainer))
            return FALSE;
        result = PlaceInDocumentOrder(element, target, mode != 2);
        break;
    }
    default:
        return FALSE;
    }
    if (result) {
        SetModifiedFlag(TRUE);
        struct Placing
        {
            CFormElement*& placing;
            ~Placing() { placing = nullptr; }
        } placing{m_placing};
        m_placing = element;
        BroadcastHint(DocumentHint::ElementReparented, element->GetParent());
    }
    return result;
}

CFormElement* CDesignerDoc::GetLastTopLevelElement() const
{
    for (auto it = m_elements.end(); it != m_elements.begin();) {
        --it;
        CFormElement* element = ListedElement(*it);
        if (element != nullptr && !element->HasParent())
            return element;
    }
    return nullptr;
}

void CDesignerDoc::MoveInZOrder(CFormElement* element, BOOL withChildren, bool toFront)
{
    // The z-order list holds the document's elements only.
    if (!ContainsElement(element))
        return;
    RemoveFromZOrder(element);
    AddToZOrder(element, toFront);
    BroadcastHint(DocumentHint::ElementChanged, element);
    SetModifiedFlag(TRUE);
    if (withChildren == TRUE)
        for (CFormElement* child : ChildrenOf(element))
            MoveInZOrder(child, TRUE, toFront);
}

void CDesignerDoc::BringToFront(CFormElement* element, BOOL withChildren)
{
    MoveInZOrder(element, withChildren, true);
}

void CDesignerDoc::SendToBack(CFormElement* element, BOOL withChildren)
{
    MoveInZOrder(element, withChildren, false);
}

void CDesignerDoc::RevalidateElements(int mode)
{
    // Outside a change too (a colour option): what it derives is held.
    NoteChange();
    std::vector<CFormElement*> elements;
    for (CObject* object : m_elements)
        if (CFormElement* element = AsElement(object))
            elements.push_back(element);
    for (CFormElement* element : elements)
        if (ContainsElement(element))
            element->Revalidate(mode);
    const auto listeners = m_listeners;
    for (DocumentChangeListener* listener : listeners)
        listener->OnElementsRevalidated(this);
}

void CDesignerDoc::EnsureDefaultOutputElement()
{
    if (m_pOutputDevices == nullptr || m_pOutputDevices->IsAnyDeviceInUse())
        return;
    auto* element = new CFormOutputElement(this);
    if (AddElement(element, TRUE, nullptr) == nullptr) {
        delete element;
        return;
    }
    element->SetOutputDevice(0);
}

BOOL CDesignerDoc::FillExplorerTree(IExplorerTree& tree)
{
    tree.DeleteAllItems();
    TreeItem root = tree.InsertItem(nullptr, GetTitle(), nullptr);
    if (root == nullptr)
        return FALSE;
    for (CObject* object : m_elements) {
        CFormElement* element = AsElement(object);
        if (element != nullptr && !element->HasParent())
            element->InsertIntoTree(tree, root);
    }
    return SortTreeChildren(tree, root, *this);
}

void CDesignerDoc::GetVariableNames(QStringList& names) const
{
    names = CFormVariableElement::GetVariableNames(this);
}
