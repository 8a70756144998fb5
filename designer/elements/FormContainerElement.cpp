#include "designer/elements/FormContainerElement.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/jvx/APRTPDMRec.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/ElementNesting.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

BOOL IsFlowKind(int type)
{
    switch (type) {
    case FormElementType::Conditional:
    case FormElementType::ExitParam:
    case FormElementType::ExitProgram:
    case FormElementType::Loop:
    case FormElementType::Remark:
    case FormElementType::Variable:
    case FormElementType::XmlAttribute:
        return TRUE;
    default:
        return FALSE;
    }
}

// The containers whose children are being read from a WVD archive, so that
// a list naming one of them (only a corrupt file does) is refused instead of
// closing a loop in the tree.
thread_local std::vector<const CFormElement*> t_containersReading;

class ReadingScope
{
public:
    explicit ReadingScope(const CFormElement* container) { t_containersReading.push_back(container); }
    ~ReadingScope() { t_containersReading.pop_back(); }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
};

bool IsBeingRead(const CFormElement* element)
{
    return std::find(t_containersReading.begin(), t_containersReading.end(), element) != t_containersReading.end();
}

} // namespace

BOOL ContainerTypeAccepts(int containerType, int childType)
{
    if (!FormElementType::IsElementType(childType))
        return FALSE;
    switch (containerType) {
    case FormElementType::Conditional:
    case FormElementType::Loop:
        return childType != FormElementType::Loop;
    case FormElementType::Output:
        return childType == FormElementType::Address;
    case FormElementType::XmlElement:
        return IsFlowKind(childType) || childType == FormElementType::XmlComment
               || childType == FormElementType::XmlElement || childType == FormElementType::XmlInstruction;
    case FormElementType::XmlInstruction:
        return IsFlowKind(childType);
    default:
        return FALSE;
    }
}

CFormContainerElement::CFormContainerElement() = default;

CFormContainerElement::CFormContainerElement(CDesignerDoc* doc) : CFormElement(doc) {}

CFormContainerElement::CFormContainerElement(CAPRTPDMRec& record) : CFormElement(record) {}

CFormContainerElement::~CFormContainerElement()
{
    ReleaseChildren();
}

void CFormContainerElement::ForgetTreeLinks()
{
    // Nothing to hand on: the children go with the document.
    m_pParent = nullptr;
    m_placed = nullptr;
    m_children.RemoveAll();
}

void CFormContainerElement::ReleaseChildren()
{
    if (m_children.IsEmpty())
        return;
    // The walk works on a copy: each hand-over takes the child out of the list.
    std::vector<CFormElement*> children;
    for (CObject* object : m_children)
        if (auto* child = dynamic_cast<CFormElement*>(object))
            children.push_back(child);

    CFormElement* newContainer = m_pParent;
    for (CFormElement* child : children) {
        if (m_pDoc == nullptr) {
            child->SetParent(newContainer);
            continue;
        }
        if (m_pDoc->ReparentElement(child, newContainer)) {
            m_pDoc->SetModifiedFlag(TRUE);
            m_pDoc->BroadcastHint(DocumentHint::ElementReparented, child->GetParent());
        } else {
            m_pDoc->DeleteElement(child, TRUE);
        }
    }
    m_placed = nullptr;
    m_children.RemoveAll();
    Announce(DocumentHint::ElementChanged);
}

void CFormContainerElement::Copy(const CFormElement& other)
{
    if (&other == this)
        return;
    CFormElement::Copy(other);
    m_placed = nullptr;
    m_children.RemoveAll();
    if (const auto* container = dynamic_cast<const CFormContainerElement*>(&other))
        for (CObject* child : container->m_children)
            m_children.AddTail(child);
}

BOOL CFormContainerElement::SetDocument(CDesignerDoc* doc)
{
    const BOOL changed = CFormElement::SetDocument(doc);
    // Every record a container writes passes here (see ExportChildrenJVX).
    for (CObject* object : m_children)
        if (object != nullptr && object->IsKindOf(KWVD_RUNTIME_CLASS(CFormElement)))
            static_cast<CFormElement*>(object)->SetDocument(doc);
    return changed;
}

BOOL CFormContainerElement::CanContain(const CFormElement* child) const
{
    if (child == nullptr || child == this)
        return FALSE;
    if (!ContainerTypeAccepts(GetType(), child->GetType()))
        return FALSE;
    if (!elementnesting::Fits(this, child))
        return FALSE;
    // A Conditional takes only what the container above it takes as well.
    if (GetType() == FormElementType::Conditional && m_pParent != nullptr)
        return m_pParent->CanContain(child);
    return TRUE;
}

BOOL CFormContainerElement::AddChild(CFormElement* child, CFormElement*)
{
    // A child in the list names this container as its parent: only then is
    // the list walked, so adding many children does not grow with the
    // square of their number.
    if (!CanContain(child) || (child->GetParent() == this && m_children.Find(child) != m_children.end()))
        return FALSE;
    const CFormElement* last = m_children.IsEmpty() ? nullptr : static_cast<const CFormElement*>(m_children.GetTail());
    m_children.AddTail(child);
    child->SetParent(this);
    // Whatever brings the child (a drop, a paste, a container deleted
    // alone), it stands among the others where the document lists it: the
    // explorer, the file, the export and the undo snapshot walk the same
    // order. One not listed yet is placed when the document lists it. One
    // listed straight after the last child is in its place already.
    if (m_pDoc != nullptr && m_pDoc->ContainsElement(child)
        && (last == nullptr || !m_pDoc->IsListedRightAfter(last, child)))
        SortChildren();
    if (m_pDoc != nullptr)
        m_pDoc->BroadcastHint(DocumentHint::ElementAdded, child);
    return TRUE;
}

BOOL CFormContainerElement::RemoveChild(CFormElement* child)
{
    const auto it = m_children.Find(child);
    if (child == nullptr || it == m_children.end())
        return FALSE;
    m_placed = nullptr;
    m_children.RemoveAt(it);
    if (m_pDoc != nullptr)
        m_pDoc->BroadcastHint(DocumentHint::ElementRemoved, child);
    return TRUE;
}

BOOL CFormContainerElement::ReplaceChild(CFormElement* child, CFormElement* replacement)
{
    const auto it = m_children.Find(child);
    if (child == nullptr || replacement == nullptr || it == m_children.end())
        return FALSE;
    *it = replacement;
    return TRUE;
}

BOOL CFormContainerElement::MoveChild(CFormElement* child, CFormElement* target, int where)
{
    if (m_pDoc == nullptr)
        return FALSE;
    if (!m_pDoc->MoveElement(target, child, static_cast<short>(where)))
        return FALSE;
    SortChildren();
    return TRUE;
}

bool CFormContainerElement::PlaceChildBeside(CFormElement* child, const CFormElement* target, bool after)
{
    // The child is mostly the one just added: looked for from the end.
    auto childAt = m_children.end();
    for (auto at = m_children.end(); at != m_children.begin();) {
        if (*--at == child) {
            childAt = at;
            break;
        }
    }
    if (childAt == m_children.end())
        return false;
    const auto targetAt = m_placed != nullptr && m_placed == target ? m_placedAt : m_children.Find(target);
    if (targetAt == m_children.end() || childAt == targetAt)
        return false;
    m_placed = nullptr;
    m_children.RemoveAt(childAt);
    auto where = targetAt;
    if (after)
        ++where;
    m_placedAt = m_children.InsertBefore(where, child);
    m_placed = child;
    return true;
}

CFormElement* CFormContainerElement::LastChild() const
{
    return m_children.IsEmpty() ? nullptr : dynamic_cast<CFormElement*>(m_children.GetTail());
}

void CFormContainerElement::SortChildren()
{
    if (m_pDoc == nullptr || m_children.GetCount() < 2)
        return;
    // Every child's place in one walk of the element list, not one walk each.
    std::vector<const CObject*> children;
    children.reserve(static_cast<size_t>(m_children.GetCount()));
    for (CObject* object : m_children)
        children.push_back(dynamic_cast<CFormElement*>(object));
    // Mostly in order already: one walk from the first to the last says so.
    if (m_pDoc->AreInDocumentOrder(children))
        return;
    const std::vector<qsizetype> places = FindElementIndices(m_pDoc->GetElementList(), children);
    std::vector<std::pair<qsizetype, CObject*>> placed;
    placed.reserve(children.size());
    size_t i = 0;
    for (CObject* object : m_children)
        placed.emplace_back(places[i++], object);
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_placed = nullptr;
    m_children.RemoveAll();
    for (const auto& entry : placed)
        m_children.AddTail(entry.second);
}

TreeItem CFormContainerElement::InsertIntoTree(IExplorerTree& tree, TreeItem parent)
{
    TreeItem item = CFormElement::InsertIntoTree(tree, parent);
    if (item == nullptr)
        return nullptr;
    for (CObject* object : m_children)
        if (auto* child = dynamic_cast<CFormElement*>(object))
            child->InsertIntoTree(tree, item);
    return item;
}

ChildPosition CFormContainerElement::GetFirstChildPosition() const
{
    return ChildPosition(&m_children, m_children.begin());
}

CFormElement* CFormContainerElement::GetNextChild(ChildPosition& position) const
{
    if (position.IsNull())
        return nullptr;
    auto it = position.Iterator();
    auto* child = dynamic_cast<CFormElement*>(*it);
    ++it;
    position = ChildPosition(position.List(), it);
    return child;
}

// ---------------------------------------------------------------- persistence

void CFormContainerElement::SerializeChildren(CArchive& ar)
{
    const bool keep = m_pDoc != nullptr && m_pDoc->m_serialising;
    if (ar.IsStoring()) {
        if (!keep) {
            ar.WriteCount(0);
            return;
        }
        if (m_pDoc->m_storedChildren) {
            const std::vector<CFormElement*> stored = m_pDoc->m_storedChildren(this);
            ar.WriteCount(static_cast<DWORD>(stored.size()));
            for (CFormElement* child : stored)
                m_pDoc->WriteTreeElement(ar, child);
            return;
        }
        ar.WriteCount(static_cast<DWORD>(m_children.GetCount()));
        for (CObject* child : m_children)
            m_pDoc->WriteTreeElement(ar, child);
        return;
    }

    ReadingScope reading(this);
    std::vector<CFormElement*> made;
    std::vector<CFormElement*> read;
    {
        ReadLogScope log(made);
        try {
            const DWORD count = ar.ReadCount();
            for (DWORD i = 0; i < count; ++i) {
                CFormElement* child = ar.ReadObject<CFormElement>();
                if (child == nullptr)
                    continue;
                if (keep
                    && (child == this || IsBeingRead(child)
                        || std::find(read.begin(), read.end(), child) != read.end())) {
                    AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
                }
                read.push_back(child);
            }
        } catch (...) {
            DeleteMadeHere(ar, m_pDoc, read, made);
            throw;
        }
    }
    if (!keep) {
        DeleteMadeHere(ar, m_pDoc, read, made);
        return;
    }
    for (CFormElement* child : read) {
        m_children.AddTail(child);
        child->SetParent(this);
    }
    AdoptChildren();
}

void CFormContainerElement::AdoptChildren()
{
    for (CObject* object : m_children) {
        auto* child = dynamic_cast<CFormElement*>(object);
        if (child == nullptr)
            continue;
        if (child->GetParent() != this)
            child->SetParent(this);
        child->SetDocument(m_pDoc);
        // One listed already is left where it is.
        if (m_pDoc != nullptr)
            m_pDoc->AddElement(child, FALSE, nullptr);
    }
}

void CFormContainerElement::ExportChildrenJVX(CJVXArchive& ar)
{
    // The class table answers in a few steps where a dynamic_cast compares
    // type names, once for every line of the file.
    for (CObject* object : m_children)
        if (object != nullptr && object->IsKindOf(KWVD_RUNTIME_CLASS(CFormElement)))
            static_cast<CFormElement*>(object)->ExportJVX(ar);
}

// The data ended before this container's end record: the error names it
// after the containers inside it that were not ended either.
void CFormContainerElement::KeepUnended(CJVXArchive& ar, std::exception_ptr error, LONG childrenStart) const
{
    const CJvxUnendedException::Open open{FormElementType::DisplayName(GetType()), GetDescription().trimmed(),
                                          childrenStart};
    try {
        std::rethrow_exception(error);
    } catch (CJvxUnendedException& unended) {
        unended.open.push_back(open);
        ar.KeepReadError(std::make_exception_ptr(unended));
        return;
    } catch (const CArchiveException& e) {
        if (e.m_cause == CArchiveException::endOfFile) {
            CJvxUnendedException unended(e.m_strFileName);
            unended.open.push_back(open);
            ar.KeepReadError(std::make_exception_ptr(unended));
            return;
        }
    } catch (...) {
    }
    ar.KeepReadError(error);
}

// A container inside this one was not ended: neither is this one. Any
// other error stays as it is.
void CFormContainerElement::KeepUnendedOrAsItIs(CJVXArchive& ar, std::exception_ptr error, LONG childrenStart) const
{
    try {
        std::rethrow_exception(error);
    } catch (const CJvxUnendedException&) {
        KeepUnended(ar, error, childrenStart);
        return;
    } catch (...) {
    }
    ar.KeepReadError(error);
}

BOOL CFormContainerElement::ReadChildrenJVX(CJVXArchive& ar, int endType)
{
    CAPRTPDMRec record(ar.GetDocument());
    record.SetParent(this);
    BOOL complete = TRUE;
    const LONG childrenStart = ar.Seek(0, CFile::current);
    const CJVXArchive::ContainerLevel level(ar);
    try {
        for (;;) {
            const LONG start = ar.Seek(0, CFile::current);
            record.Reset();
            record.ExchangeJVX(ar);
            if (record.IsEndOfData())
                break;
            if (record.IsValid()) {
                // Refused before it is read: a file can nest no deeper than
                // a design, and the reading never goes deeper than that.
                if (level.Depth() >= elementnesting::kMaxLevels) {
                    ar.Seek(start, CFile::begin);
                    throw JvxRecordNotHere{QStringLiteral("it nests elements deeper than the %1 levels a design can "
                                                          "hold")
                                               .arg(elementnesting::kMaxLevels)};
                }
                if (CFormElement* child = record.CreateElement(ar))
                    m_children.AddTail(child);
                // A container inside stopped at a line it could not read:
                // the reading ends there, where the line can be named.
                if (ar.HasReadError()) {
                    const std::exception_ptr inner = ar.TakeReadError();
                    KeepUnendedOrAsItIs(ar, inner, childrenStart);
                    complete = FALSE;
                    break;
                }
                continue;
            }
            if (record.GetType() == endType) {
                TakeEndRecord(record);
                break;
            }
            if (!TakeNonElementRecord(record)) {
                ar.Seek(start, CFile::begin);
                throw JvxRecordNotHere{record.NotHereReason()};
            }
        }
    } catch (...) {
        KeepUnended(ar, std::current_exception(), childrenStart);
        complete = FALSE;
    }
    AdoptChildren();
    return complete;
}

BOOL CFormContainerElement::TakeNonElementRecord(const CAPRTPDMRec& record)
{
    // A break inside another container of a loop was always passed over.
    return record.GetType() == FormElementType::BreakLoop ? TRUE : FALSE;
}

void CFormContainerElement::TakeEndRecord(const CAPRTPDMRec&) {}
