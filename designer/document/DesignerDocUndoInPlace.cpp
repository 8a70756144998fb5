// Undo and redo that read again only the elements a step changed. The two
// snapshots' images are compared piece by piece, element by element as the
// layouts kept beside them say; an element whose bytes differ is read from
// the target's image into a new object that takes the old one's places.
// Every other element object stays, with its registrations: the step does
// not delete and make again the elements it did not change.

#include "designer/document/CompressedMemFile.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/TreeState.h"
#include "designer/elements/FormContainerElement.h"
#include "designer/elements/FormElement.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MemFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads an image from its start, forward only, a block at a time.
class ImageCursor
{
public:
    explicit ImageCursor(const CCompressedMemFile& snapshot) : m_reader(snapshot) {}

    ULONGLONG Position() const { return m_position; }

    // The next count bytes appended to out; false past the end.
    bool Take(ULONGLONG count, std::vector<BYTE>& out)
    {
        while (count > 0) {
            if (!Fill())
                return false;
            const auto piece = static_cast<UINT>(std::min<ULONGLONG>(count, m_fill - m_next));
            out.insert(out.end(), m_block + m_next, m_block + m_next + piece);
            Advance(piece);
            count -= piece;
        }
        return true;
    }

    bool SkipTo(ULONGLONG target)
    {
        while (m_position < target) {
            if (!Fill())
                return false;
            Advance(static_cast<UINT>(std::min<ULONGLONG>(target - m_position, m_fill - m_next)));
        }
        return m_position == target;
    }

    // Whether the next count bytes of both are the same; both move past them.
    static bool SameBytes(ImageCursor& a, ImageCursor& b, ULONGLONG count)
    {
        bool same = true;
        while (count > 0) {
            if (!a.Fill() || !b.Fill())
                return false;
            const auto piece =
                static_cast<UINT>(std::min<ULONGLONG>({count, a.m_fill - a.m_next, b.m_fill - b.m_next}));
            same = same && std::memcmp(a.m_block + a.m_next, b.m_block + b.m_next, piece) == 0;
            a.Advance(piece);
            b.Advance(piece);
            count -= piece;
        }
        return same;
    }

private:
    bool Fill()
    {
        if (m_next < m_fill)
            return true;
        m_next = 0;
        m_fill = m_reader.Read(m_block, sizeof m_block);
        return m_fill > 0;
    }
    void Advance(UINT count)
    {
        m_next += count;
        m_position += count;
    }

    SnapshotImageReader m_reader;
    BYTE m_block[16384];
    UINT m_next = 0;
    UINT m_fill = 0;
    ULONGLONG m_position = 0;
};

// An element whose bytes differ: its record and the target's bytes of it.
struct Differing
{
    size_t record = 0;
    std::vector<BYTE> bytes;
};

// Walks both images' element trees together. False where they differ in
// anything but whole elements (a container's own fields count as its
// whole, with its children).
class TreeComparer
{
public:
    TreeComparer(const SnapshotLayout& from, const SnapshotLayout& to, ImageCursor& current, ImageCursor& target)
        : m_from(from), m_to(to), m_current(current), m_target(target)
    {}

    bool Compare(std::vector<Differing>& differing)
    {
        m_differing = &differing;
        // Everything before the tree, and its count of top-level elements.
        const DWORD firstRecord = m_from.records.empty() ? m_from.treeEnd : m_from.records.front().start;
        const DWORD targetFirst = m_to.records.empty() ? m_to.treeEnd : m_to.records.front().start;
        if (firstRecord != targetFirst || !ImageCursor::SameBytes(m_current, m_target, firstRecord))
            return false;
        for (size_t i = 0; i < m_from.records.size(); i += m_from.records[i].elements) {
            if (!Gap(i) || !Element(i))
                return false;
        }
        return Tail(m_from.treeEnd, m_to.treeEnd) && Tail(m_from.zOrderEnd, m_to.zOrderEnd);
    }

private:
    // The bytes up to record i's start are the same on both sides.
    bool Gap(size_t i)
    {
        return Same(m_from.records[i].start - m_current.Position(), m_to.records[i].start - m_target.Position());
    }
    bool Tail(ULONGLONG currentEnd, ULONGLONG targetEnd)
    {
        return currentEnd >= m_current.Position() && targetEnd >= m_target.Position()
               && Same(currentEnd - m_current.Position(), targetEnd - m_target.Position());
    }
    bool Same(ULONGLONG currentCount, ULONGLONG targetCount)
    {
        return currentCount == targetCount && ImageCursor::SameBytes(m_current, m_target, currentCount);
    }

    bool Element(size_t i)
    {
        const SnapshotLayout::Record& mine = m_from.records[i];
        const SnapshotLayout::Record& theirs = m_to.records[i];
        // A leaf whole, a container's own fields before its children. The
        // two buffers are kept from one element to the next.
        const size_t firstChild = i + 1;
        const ULONGLONG ownMine = mine.elements == 1 ? mine.length : m_from.records[firstChild].start - mine.start;
        const ULONGLONG ownTheirs = mine.elements == 1 ? theirs.length : m_to.records[firstChild].start - theirs.start;
        m_mine.clear();
        m_theirs.clear();
        if (!m_current.Take(ownMine, m_mine) || !m_target.Take(ownTheirs, m_theirs))
            return false;
        if (m_mine != m_theirs) {
            // Read again whole, a container with its children.
            Differing differ{i, m_theirs};
            if (!m_current.SkipTo(ULONGLONG(mine.start) + mine.length)
                || !m_target.Take(ULONGLONG(theirs.start) + theirs.length - m_target.Position(), differ.bytes))
                return false;
            m_differing->push_back(std::move(differ));
            return true;
        }
        if (mine.elements == 1)
            return true;
        const size_t end = i + mine.elements;
        for (size_t child = firstChild; child < end; child += m_from.records[child].elements) {
            if (!Gap(child) || !Element(child))
                return false;
        }
        return Tail(ULONGLONG(mine.start) + mine.length, ULONGLONG(theirs.start) + theirs.length);
    }

    const SnapshotLayout& m_from;
    const SnapshotLayout& m_to;
    ImageCursor& m_current;
    ImageCursor& m_target;
    std::vector<Differing>* m_differing = nullptr;
    std::vector<BYTE> m_mine;
    std::vector<BYTE> m_theirs;
};

// Whether the writing went through the tree and the z-order.
bool Recorded(const SnapshotLayout& layout)
{
    return layout.treeStart != 0 && layout.treeEnd > layout.treeStart && layout.zOrderEnd >= layout.treeEnd;
}

bool SameTree(const SnapshotLayout& from, const SnapshotLayout& to)
{
    if (!Recorded(from) || !Recorded(to) || from.records.size() != to.records.size()
        || from.elements.size() != from.records.size() || from.classes != to.classes)
        return false;
    for (size_t i = 0; i < from.records.size(); ++i) {
        const SnapshotLayout::Record& a = from.records[i];
        const SnapshotLayout::Record& b = to.records[i];
        if (a.identity != b.identity || a.elements != b.elements || a.firstId != b.firstId)
            return false;
    }
    return true;
}

// The element and those below it, a container before its children.
void Preorder(CFormElement* element, std::vector<CFormElement*>& out)
{
    out.push_back(element);
    ChildPosition position = element->GetFirstChildPosition();
    while (CFormElement* child = element->GetNextChild(position))
        Preorder(child, out);
}

// Whether two subtrees have the same shape, walked in preorder.
bool SameShape(CFormElement* a, CFormElement* b)
{
    ChildPosition pa = a->GetFirstChildPosition();
    ChildPosition pb = b->GetFirstChildPosition();
    for (;;) {
        CFormElement* childA = a->GetNextChild(pa);
        CFormElement* childB = b->GetNextChild(pb);
        if (childA == nullptr || childB == nullptr)
            return childA == childB;
        if (!SameShape(childA, childB))
            return false;
    }
}

// Whether the subtree can be read again without the rest of the document:
// the old one before its bytes are read, the new one after.
bool ReadsAlone(CFormElement* element)
{
    std::vector<CFormElement*> below;
    Preorder(element, below);
    return std::all_of(below.begin(), below.end(), [](const CFormElement* e) { return e->ReadsAlone(); });
}

} // namespace

void CDesignerDoc::NameLayoutElements(CCompressedMemFile& snapshot)
{
    SnapshotLayout* layout = snapshot.GetLayout();
    if (layout == nullptr)
        return;
    layout->elements.clear();
    std::vector<CFormElement*> named;
    named.reserve(layout->records.size());
    for (CObject* object : m_elements) {
        auto* element = static_cast<CFormElement*>(object);
        if (element != nullptr && !element->HasParent())
            Preorder(element, named);
    }
    if (named.size() != layout->records.size())
        return;
    for (size_t i = 0; i < named.size(); ++i)
        if (named[i]->m_places.identity != layout->records[i].identity)
            return;
    layout->elements = std::move(named);
}

bool CDesignerDoc::RestoreInPlace(const CCompressedMemFile& current, CCompressedMemFile& target)
{
    const SnapshotLayout* from = current.GetLayout();
    SnapshotLayout* to = target.GetLayout();
    if (from == nullptr || to == nullptr || m_changedWithoutSnapshot || !SameTree(*from, *to))
        return false;

    std::vector<Differing> differing;
    try {
        ImageCursor currentImage(current);
        ImageCursor targetImage(target);
        if (!TreeComparer(*from, *to, currentImage, targetImage).Compare(differing))
            return false;
    } catch (...) {
        // A damaged image is for the whole read to report.
        return false;
    }

    // Each element that differs read into a new object, the old ones still
    // in place; nothing is kept unless every one reads back whole.
    struct Replacement
    {
        CFormElement* old = nullptr;
        CFormElement* made = nullptr;
        size_t record = 0;
    };
    std::vector<Replacement> replacements;
    const auto discard = [this, &replacements] {
        for (const Replacement& replacement : replacements)
            if (replacement.made != nullptr)
                DeleteElement(replacement.made, TRUE);
    };
    m_changeDepth = 1;
    NoteChange();
    SuppressUpdates();
    BeginQuietRead();
    std::vector<HeldNotice> held;
    bool read = true;
    try {
        const BOOL serialising = m_serialising;
        m_serialising = TRUE;
        m_readingTree = true;
        struct Reading
        {
            CDesignerDoc& doc;
            BOOL serialising;
            ~Reading()
            {
                doc.m_serialising = serialising;
                doc.m_readingTree = false;
            }
        } reading{*this, serialising};
        for (Differing& differ : differing) {
            CFormElement* old = from->elements[differ.record];
            const SnapshotLayout::Record& record = to->records[differ.record];
            if (!ContainsElement(old) || old->m_places.identity != record.identity || !ReadsAlone(old)) {
                read = false;
                break;
            }
            std::vector<CArchive::NumberedClass> known;
            for (const CArchive::NumberedClass& numbered : to->classes)
                if (numbered.id < record.firstId)
                    known.push_back(numbered);
            CMemFile bytes(differ.bytes.data(), static_cast<UINT>(differ.bytes.size()));
            CArchive ar(&bytes, CArchive::load);
            ar.m_pDocument = this;
            ar.ResumeLoadingAt(record.firstId, known);
            CFormElement* made = ar.ReadObject<CFormElement>();
            replacements.push_back({old, made, differ.record});
            BYTE beyond = 0;
            if (made == nullptr || made->HasParent() || IsListedByADocument(*made) || ar.Read(&beyond, 1) != 0
                || !SameShape(old, made) || !ReadsAlone(made)) {
                read = false;
                break;
            }
            ar.Close();
        }
    } catch (...) {
        read = false;
    }
    if (!read) {
        discard();
        EndQuietRead();
        ResumeUpdates();
        m_changeDepth = 0;
        m_dirty = FALSE;
        return false;
    }
    held = EndQuietRead();
    ResumeUpdates();

    // The views hear of it as of a whole read: the explorer keeps its look
    // through the state, and no window keeps a selected element.
    CTreeState treeState(this);
    treeState.SetInPlace();
    BroadcastHint(DocumentHint::RestoreBegins, &treeState);
    BroadcastHint(DocumentHint::SelectionChanged, nullptr);
    SuppressUpdates();
    // As a whole read would leave them: nothing selected.
    if (m_maybeSelected) {
        for (auto it = m_elements.begin(); it != m_elements.end() && m_selectedCount > 0; ++it)
            static_cast<CFormElement*>(*it)->SelectQuietly(FALSE);
        m_maybeSelected = false;
    }
    CTreeState::Replacements named;
    for (const Replacement& replacement : replacements) {
        std::vector<CFormElement*> olds;
        std::vector<CFormElement*> mades;
        Preorder(replacement.old, olds);
        Preorder(replacement.made, mades);
        for (size_t k = 0; k < olds.size(); ++k)
            named.emplace_back(olds[k], mades[k]);
        // The new children were listed at the end as they were read.
        for (size_t k = 1; k < mades.size(); ++k)
            if (auto position = ElementPosition(mades[k]); position != m_elements.end())
                UnlistElement(position);
        for (size_t k = 0; k < olds.size(); ++k) {
            CFormElement* old = olds[k];
            CFormElement* made = mades[k];
            const auto position = ElementPosition(old);
            m_elementAt.Erase(old);
            old->m_listedBy = nullptr;
            *position = made;
            m_elementAt.Set(made, position);
            made->m_listedBy = this;
            m_selectedCount += (made->IsSelected() ? 1 : 0) - (old->IsSelected() ? 1 : 0);
            if (InZOrder(old)) {
                made->m_places.inZOrder = old->m_places.inZOrder;
                *made->m_places.inZOrder = made;
                made->m_places.zOrderStamp = m_zOrderStamp;
                old->m_places.zOrderStamp = 0;
            }
            made->m_places.identity = to->records[replacement.record + k].identity;
        }
        if (CFormElement* container = replacement.old->GetParent()) {
            if (auto* holder = dynamic_cast<CFormContainerElement*>(container))
                holder->ReplaceChild(replacement.old, replacement.made);
            replacement.made->SetParent(container);
            replacement.old->SetParent(nullptr);
        }
        DeleteElement(replacement.old, TRUE);
    }
    ResumeUpdates();

    // The target's records name the objects the document now holds.
    to->elements = from->elements;
    for (const Replacement& replacement : replacements) {
        std::vector<CFormElement*> mades;
        Preorder(replacement.made, mades);
        std::copy(mades.begin(), mades.end(), to->elements.begin() + std::ptrdiff_t(replacement.record));
    }
    SetBuildId(to->buildId);
    m_changeDepth = 0;
    m_dirty = FALSE;
    ++m_restoreCounts.inPlace;
    treeState.SetReplacements(std::move(named));
    BroadcastHint(DocumentHint::RestoreEnds, &treeState);
    ShowHeldNotices(held);
    return true;
}
