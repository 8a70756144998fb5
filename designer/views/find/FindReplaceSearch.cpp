#include "designer/views/find/FindReplaceSearch.h"

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/views/DesignFrame.h"
#include "designer/views/find/FindStrings.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>
#include <optional>

namespace {

CFormElement* AsElement(CObject* object)
{
    return dynamic_cast<CFormElement*>(object);
}

// The element is the other one or lies inside it. Only for elements the
// document still holds: their containers are alive.
bool IsSameOrInside(const CFormElement* element, const CFormElement* container)
{
    for (const CFormElement* e = element; e != nullptr; e = e->GetParent())
        if (e == container)
            return true;
    return false;
}

} // namespace

CFindReplaceSearch::CFindReplaceSearch(IDesignFrame* frame) : m_pFrame(frame)
{
    RegisterFindStrings();
}

void CFindReplaceSearch::SetDocument(CDesignerDoc* doc)
{
    if (doc == m_pDocument)
        return;
    m_pDocument = doc;
    DropElementList();
}

void CFindReplaceSearch::DropElementList()
{
    m_hasList = FALSE;
    m_list.clear();
    m_walk.clear();
    m_next = 0;
    m_walkRemovals = 0;
    m_pCurrent = nullptr;
}

void CFindReplaceSearch::RebuildElementList()
{
    Rebuild(nullptr);
}

void CFindReplaceSearch::Rebuild(const CFormElement* without)
{
    m_list.clear();
    m_hasList = TRUE;
    if (m_pDocument != nullptr) {
        CWaitCursor wait;
        for (CObject* object : m_pDocument->GetElementList()) {
            CFormElement* element = AsElement(object);
            if (element != nullptr && !element->HasParent())
                AddElementDeep(element, without);
        }
    }
    RestartWalkOverList();
}

void CFindReplaceSearch::RestartWalkOverList()
{
    m_walk = m_list;
    m_next = 0;
    m_walkRemovals = m_pDocument != nullptr ? m_pDocument->GetElementRemovals() : 0;
}

bool CFindReplaceSearch::RemoveInPlace(const CFormElement* removed)
{
    // Only a list that holds every listed element, as the hints built it,
    // can lose the removed element's branch without a walk of the document.
    if (m_pDocument == nullptr || removed == nullptr
        || qsizetype(m_list.size()) != m_pDocument->GetElementList().GetCount())
        return false;
    const auto first = std::find(m_list.begin(), m_list.end(), removed);
    if (first == m_list.end())
        return false;
    // The list is in tree order: the branch follows its head. An element
    // the document let go of unheard is not asked for its container.
    const auto last = std::find_if(first + 1, m_list.end(), [this, removed](const CFormElement* e) {
        return !m_pDocument->ContainsElement(e) || !IsSameOrInside(e, removed);
    });
    m_list.erase(first, last);
    RestartWalkOverList();
    return true;
}

void CFindReplaceSearch::DropUnlistedFromWalk()
{
    if (m_pDocument == nullptr || m_walkRemovals == m_pDocument->GetElementRemovals())
        return;
    std::size_t kept = 0;
    std::size_t next = m_next;
    for (std::size_t i = 0; i < m_walk.size(); ++i) {
        if (m_pDocument->ContainsElement(m_walk[i]))
            m_walk[kept++] = m_walk[i];
        else if (i < m_next)
            --next;
    }
    m_walk.resize(kept);
    m_next = next;
    m_walkRemovals = m_pDocument->GetElementRemovals();
}

void CFindReplaceSearch::AddElementDeep(CFormElement* element, const CFormElement* without)
{
    if (element == without)
        return;
    m_list.push_back(element);
    ChildPosition position = element->GetFirstChildPosition();
    while (!position.IsNull())
        if (CFormElement* child = element->GetNextChild(position))
            AddElementDeep(child, without);
}

void CFindReplaceSearch::OnDocumentHint(LPARAM hint, CObject* object)
{
    switch (hint) {
    case DocumentHint::ElementChanged:
    case DocumentHint::ElementReparented:
    case DocumentHint::ElementAdded:
        RebuildElementList();
        break;
    case DocumentHint::ElementRemoved: {
        // The hint comes while the document still lists the element.
        const CFormElement* removed = AsElement(object);
        if (m_pCurrent != nullptr && (!IsListed(m_pCurrent) || IsSameOrInside(m_pCurrent, removed)))
            m_pCurrent = nullptr;
        if (!RemoveInPlace(removed))
            Rebuild(removed);
        break;
    }
    case DocumentHint::RestoreBegins:
        DropElementList();
        break;
    case DocumentHint::PageSetupChanged:
    case DocumentHint::OptionsChanged:
    case DocumentHint::RestoreEnds:
    case DocumentHint::NewOrOpenDone:
    case DocumentHint::ElementsChanged:
        m_pCurrent = nullptr;
        RebuildElementList();
        break;
    default:
        break;
    }
}

BOOL CFindReplaceSearch::IsListed(const CFormElement* element) const
{
    return m_pDocument != nullptr && m_pDocument->ContainsElement(element);
}

BOOL CFindReplaceSearch::AskStartAgain()
{
    if (AfxMessageBox(IDS_FIND_REACHED_END, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    StartDocumentOrderWalk();
    return TRUE;
}

void CFindReplaceSearch::StartDocumentOrderWalk()
{
    m_walk.clear();
    for (CObject* object : m_pDocument->GetElementList())
        if (CFormElement* element = AsElement(object))
            m_walk.push_back(element);
    m_next = 0;
    m_walkRemovals = m_pDocument->GetElementRemovals();
}

BOOL CFindReplaceSearch::FindNext(const QString& find)
{
    if (find.isEmpty() || !m_hasList || m_pDocument == nullptr)
        return FALSE;
    m_pCurrent = nullptr;
    CFormElement* hit = nullptr;
    while (hit == nullptr) {
        if (m_next >= m_walk.size()) {
            if (!AskStartAgain() || m_walk.empty())
                return FALSE;
        }
        // No hourglass while the question is up.
        CWaitCursor wait;
        // Nothing leaves the document while the walk runs: one check of the
        // whole walk stands for one per element.
        DropUnlistedFromWalk();
        while (m_next < m_walk.size() && hit == nullptr) {
            CFormElement* element = m_walk[m_next++];
            if (element->Find(find))
                hit = element;
        }
    }
    SelectHit(hit);
    m_pCurrent = hit;
    return TRUE;
}

void CFindReplaceSearch::SelectHit(CFormElement* element)
{
    m_pDocument->AnnounceSelection(element);
}

BOOL CFindReplaceSearch::Replace(const QString& find, const QString& replace)
{
    if (find.isEmpty() || m_pDocument == nullptr)
        return FALSE;
    {
        CDocChangeGuard guard(m_pDocument);
        if (m_pCurrent != nullptr && IsListed(m_pCurrent) && m_pCurrent->Replace(find, replace) && m_pFrame != nullptr)
            m_pFrame->RefreshPropertySheet();
    }
    return FindNext(find);
}

int CFindReplaceSearch::ReplaceInEach(const std::vector<CFormElement*>& elements, const QString& find,
                                      const QString& replace)
{
    int changed = 0;
    {
        // The views hear the pass as one change, not one per element.
        CHintBatch batch(m_pDocument, qsizetype(elements.size()));
        const std::uint64_t removals = m_pDocument->GetElementRemovals();
        for (CFormElement* element : elements) {
            // An earlier replacement may have removed it (an element's setter
            // may tidy the document); until one does, every element is listed.
            if ((m_pDocument->GetElementRemovals() != removals && !IsListed(element)) || !element->Find(find))
                continue;
            SelectHit(element);
            m_pCurrent = element;
            if (element->Replace(find, replace))
                ++changed;
        }
    }
    if (changed > 0 && m_pFrame != nullptr)
        m_pFrame->RefreshPropertySheet();
    return changed;
}

int CFindReplaceSearch::ReplaceAll(const QString& find, const QString& replace)
{
    if (find.isEmpty() || m_pDocument == nullptr)
        return 0;
    if ((m_pCurrent == nullptr || !IsListed(m_pCurrent)) && !FindNext(find))
        return 0;

    // The pass runs over a copy of what Find Next walks, from the current
    // element: the hints of each replacement rebuild the list, and a
    // replacement that still holds the text must not be found again.
    DropUnlistedFromWalk();
    auto from = std::find(m_walk.begin(), m_walk.end(), m_pCurrent);
    if (from == m_walk.end())
        from = m_walk.begin() + std::ptrdiff_t(std::min(m_next, m_walk.size()));
    std::vector<CFormElement*> pass(from, m_walk.end());
    // The whole command, over every pass the user asks for, is one undo step.
    CDocChangeGuard guard(m_pDocument);
    int changed = 0;
    for (;;) {
        changed += ReplaceInEach(pass, find, replace);
        m_pCurrent = nullptr;
        // The walk stands at the end of the elements.
        m_walk.clear();
        m_next = 0;
        if (!AskStartAgain())
            break;
        pass = m_walk;
        m_walk.clear();
    }
    return changed;
}
