#include "designer/document/ServerItem.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/elements/FormElement.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/images/ResourceManager.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MemFile.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

KWVD_IMPLEMENT_DYNAMIC(CServerItem, CObject)

static_assert(sizeof(CFormElement) >= CServerItem::kElementBytes,
              "the table of listed elements is laid out for this size");

namespace {

// The document's lists whose entries copied elements name by place, in the
// order the shared-entries format holds them.
class SharedLists
{
public:
    explicit SharedLists(CDesignerDoc* doc)
        : m_barcodes(doc != nullptr ? doc->GetBarcodeManager() : nullptr),
          m_resources(doc != nullptr ? doc->GetResourceManager() : nullptr),
          m_fonts(doc != nullptr && doc->GetOutputPage() != nullptr ? doc->GetOutputPage()->GetFontManager() : nullptr)
    {}
    bool Complete() const { return m_barcodes != nullptr && m_resources != nullptr && m_fonts != nullptr; }
    void Store(CArchive& ar) const
    {
        m_barcodes->StoreCarried(ar);
        m_resources->StoreCarried(ar);
        m_fonts->StoreCarried(ar);
    }
    void Begin(CArchive& ar)
    {
        m_barcodes->BeginCarried(ar);
        m_resources->BeginCarried(ar);
        m_fonts->BeginCarried(ar);
    }
    void End()
    {
        if (m_barcodes != nullptr)
            m_barcodes->EndCarried();
        if (m_resources != nullptr)
            m_resources->EndCarried();
        if (m_fonts != nullptr)
            m_fonts->EndCarried();
    }

private:
    CBarcodeManager* m_barcodes;
    CResourceManager* m_resources;
    CFontManager* m_fonts;
};

constexpr UINT kStreamBufferBytes = 4096;
constexpr int kDescriptorBytes = 16;
// The smallest object in a stream: a null or a reference.
constexpr ULONGLONG kMinObjectBytes = 2;

// The stream's bytes written straight into the array the clipboard data
// keeps: at 100,000 elements the stream is megabytes, and a memory file
// copied into the array at the end wrote and read all of it once more.
class ByteArrayFile : public CFile
{
public:
    explicit ByteArrayFile(QByteArray& bytes) : m_bytes(bytes) {}

    // As a memory file, past 4 GB the device is full.
    void Write(const void* buffer, UINT count) override
    {
        if (ULONGLONG(m_bytes.size()) + count > std::numeric_limits<UINT>::max())
            AfxThrowFileException(CFileException::diskFull, ENOSPC, GetFilePath());
        m_bytes.append(static_cast<const char*>(buffer), qsizetype(count));
    }
    ULONGLONG GetPosition() const override { return ULONGLONG(m_bytes.size()); }
    ULONGLONG GetLength() const override { return ULONGLONG(m_bytes.size()); }

private:
    QByteArray& m_bytes;
};

// Opens the element read log to the item: it tells the objects the item's
// own level made from those made inside containers.
struct ElementReadLog : CFormElement
{
    using CFormElement::ReadLogScope;
};

// Sets the document's serialising flag for a scope, then puts back what was.
class SerialisingScope
{
public:
    SerialisingScope(CDesignerDoc* doc, BOOL active) : m_pDoc(active ? doc : nullptr)
    {
        if (m_pDoc != nullptr) {
            m_previous = m_pDoc->m_serialising;
            m_pDoc->m_serialising = TRUE;
        }
    }
    ~SerialisingScope()
    {
        if (m_pDoc != nullptr)
            m_pDoc->m_serialising = m_previous;
    }
    SerialisingScope(const SerialisingScope&) = delete;
    SerialisingScope& operator=(const SerialisingScope&) = delete;

private:
    CDesignerDoc* m_pDoc;
    BOOL m_previous = FALSE;
};

// Elements by address: a paste of many elements asks whether each is among
// the others, which a walk of a list would make grow with their square.
// One block of addresses, not a node per element.
class ElementSet
{
public:
    bool Contains(const CFormElement* element) const { return m_set.Contains(element); }
    // False when it was there already.
    bool Insert(const CFormElement* element) { return m_set.Insert(element, true); }

private:
    kwvd::PointerTable<bool, sizeof(CFormElement)> m_set;
};

// The elements a read made, as the read log has them so far: the log is a
// list the elements append themselves to, taken into the set as it grows.
class MadeElements
{
public:
    explicit MadeElements(const std::vector<CFormElement*>& log) : m_log(log) {}
    bool Contains(const CFormElement* element)
    {
        for (; m_taken < m_log.size(); ++m_taken)
            m_set.Insert(m_log[m_taken]);
        return m_set.Contains(element);
    }

private:
    const std::vector<CFormElement*>& m_log;
    std::size_t m_taken = 0;
    ElementSet m_set;
};

} // namespace

QString CServerItem::FormatName(Format format)
{
    switch (format) {
    case SrcFormat:
        return QString::fromLatin1(kDesignerSrcFormat);
    case DestFormat:
        return QString::fromLatin1(kDesignerDestFormat);
    case ExplFormat:
        return QString::fromLatin1(kDesignerExplFormat);
    case NoFormat:
        break;
    }
    return {};
}

BOOL CServerItem::IsFormatOffered(const QMimeData* data, Format format)
{
    return data != nullptr && format != NoFormat && data->hasFormat(FormatName(format));
}

CServerItem::Format CServerItem::FirstOfferedFormat(const QMimeData* data)
{
    for (Format format : {SrcFormat, DestFormat, ExplFormat})
        if (IsFormatOffered(data, format))
            return format;
    return NoFormat;
}

bool CServerItem::OffersKindsTheDocumentTakes(const QMimeData* data, const CDesignerDoc& doc)
{
    if (FirstOfferedFormat(data) == NoFormat)
        return false;
    const QString kindsFormat = QString::fromLatin1(kElementKindsFormat);
    if (!data->hasFormat(kindsFormat))
        return true;
    for (const QByteArray& kind : data->data(kindsFormat).split(' ')) {
        bool ok = false;
        const int type = kind.toInt(&ok);
        if (ok && doc.CanInsertElement(type))
            return true;
    }
    return false;
}

std::vector<CFormElement*> CServerItem::SelectedElements(const CDesignerDoc& doc)
{
    return doc.SelectedElements();
}

std::unique_ptr<CServerItem> CServerItem::OfTree(CDesignerDoc* doc, Format format,
                                                 const std::vector<CFormElement*>& carried, bool wholeBranches,
                                                 const CFormElement* tracked)
{
    if (doc == nullptr)
        return nullptr;
    ElementSet given;
    for (CFormElement* element : carried)
        if (element != nullptr)
            given.Insert(element);
    // The nearest element of the set above one, or null.
    auto nearestAbove = [](const ElementSet& set, const CFormElement* element) -> CFormElement* {
        for (CFormElement* up = element->GetParent(); up != nullptr; up = up->GetParent())
            if (set.Contains(up))
                return up;
        return nullptr;
    };
    // Everything carried first: a child may stand before its container in
    // the element list.
    std::vector<CFormElement*> inOrder;
    ElementSet going;
    for (CObject* object : doc->GetElementList()) {
        CFormElement* element = CDesignerDoc::ListedElement(object);
        if (element != nullptr
            && (given.Contains(element) || (wholeBranches && nearestAbove(given, element) != nullptr))) {
            inOrder.push_back(element);
            going.Insert(element);
        }
    }
    std::vector<CFormElement*> roots;
    auto children = std::make_shared<std::unordered_map<const CFormElement*, std::vector<CFormElement*>>>();
    for (CFormElement* element : inOrder) {
        CFormElement* above = nearestAbove(going, element);
        if (above != nullptr && above->CanContain(element))
            (*children)[above].push_back(element);
        else
            roots.push_back(element);
    }
    auto item = std::make_unique<CServerItem>(doc, format, roots, tracked);
    item->SetWithChildren(TRUE);
    item->m_storedChildren = std::move(children);
    return item;
}

std::vector<CFormElement*> CServerItem::AddToDocument(CDesignerDoc& doc, const std::vector<CFormElement*>& elements,
                                                      CFormElement* anchor)
{
    if (anchor != nullptr && !doc.ContainsElement(anchor))
        anchor = nullptr;
    std::vector<CFormElement*> added;
    // The first element that does not go into the anchor finds its place as
    // any new element does; each later one goes just behind the one placed
    // before it, so that they keep their order. An Output element among
    // them is no end mark for the rest: only the document's own is kept last.
    // Where an element is first listed matters only where no move follows
    // that lists it again: the children the read already listed lie behind
    // the document's last top-level element, and looking for that element
    // once an element made a paste grow with the square of its size.
    CFormElement* behind = nullptr;
    for (CFormElement* element : elements) {
        if (element == nullptr)
            continue;
        // Read without a container: one a stream named the parent of is
        // detached before it is placed.
        if (!doc.ContainsElement(element))
            element->SetParent(nullptr);
        const bool into = anchor != nullptr && anchor->CanContain(element);
        CFormElement* placed = nullptr;
        if (into) {
            // Behind the anchor's last child, once it has one.
            const BOOL listedAlone = anchor->GetFirstChildPosition().IsNull() ? TRUE : FALSE;
            placed = doc.AddElement(element, listedAlone, anchor);
        } else if (behind == nullptr) {
            placed = doc.AddElement(element, TRUE, anchor);
        } else {
            CFormElement* container = behind->GetParent();
            const bool follows = container == nullptr || container->CanContain(element);
            if ((placed = doc.AddElement(element, follows ? FALSE : TRUE, nullptr)) != nullptr)
                doc.MoveElement(behind, element, 3);
        }
        if (placed == nullptr) {
            if (!doc.ContainsElement(element))
                delete element;
            continue;
        }
        if (!into)
            behind = element;
        added.push_back(element);
    }
    return added;
}

CServerItem::CServerItem(CDesignerDoc* doc) : m_pDoc(doc) {}

CServerItem::CServerItem(CDesignerDoc* doc, Format format, const std::vector<CFormElement*>& elements,
                         const CFormElement* tracked)
    : m_pDoc(doc), m_format(format)
{
    for (CFormElement* element : elements)
        if (element != nullptr)
            ListElement(element);
    if (tracked != nullptr) {
        m_pAnchor = new CFormElement(doc);
        m_pAnchor->Copy(*tracked);
        m_hasAnchor = TRUE;
    }
}

CServerItem::~CServerItem()
{
    // The elements first: a listed element a read anchor took in as a child
    // goes with the anchor.
    DeleteOwnedElements();
    DeleteAnchor();
}

void CServerItem::ListElement(CFormElement* element)
{
    m_elements.AddTail(element);
    m_listed.Insert(element, true);
}

void CServerItem::UnlistAll()
{
    m_elements.RemoveAll();
    m_listed.Clear();
}

CFormElement* CServerItem::GetReferenceElement() const
{
    if (CFormElement* anchor = GetAnchor())
        return anchor;
    return dynamic_cast<CFormElement*>(m_elements.GetHead());
}

std::vector<CFormElement*> CServerItem::TakeElements(BOOL documentKindsOnly)
{
    std::vector<CFormElement*> elements;
    std::vector<CFormElement*> refused;
    // The elements left out, each with its children.
    int left = 0;
    for (CObject* object : m_elements)
        if (auto* element = dynamic_cast<CFormElement*>(object)) {
            // A paste brings only what the Insert commands offer here.
            if (documentKindsOnly && m_ownsElements && m_pDoc != nullptr && !m_pDoc->KeepKindsItTakes(element, &left))
                refused.push_back(element);
            else
                elements.push_back(element);
        }
    UnlistAll();
    // With the children they brought into the document.
    for (CFormElement* element : refused)
        m_pDoc->DeleteElement(element, TRUE);
    // Everything read was refused: the document is as before the read.
    if (!refused.empty() && elements.empty() && m_marksBeforeRead)
        m_pDoc->PutBackChangeMarks(*m_marksBeforeRead);
    if (left > 0)
        AfxMessageBox(FormatMessageText(QStringLiteral("%1 of the elements on the clipboard were not pasted: %2 "
                                                       "does not hold their kinds."),
                                        QString::number(left), m_pDoc->DesignTypePhrase()),
                      MB_OK | MB_ICONINFORMATION);
    return elements;
}

void CServerItem::DeleteAnchor()
{
    CFormElement* anchor = std::exchange(m_pAnchor, nullptr);
    m_hasAnchor = FALSE;
    if (anchor == nullptr)
        return;
    // A read anchor that is a container may have handed its children to the
    // document; they go with it.
    if (m_anchorRead && m_pDoc != nullptr)
        m_pDoc->DeleteElement(anchor, TRUE);
    else
        delete anchor;
    m_anchorRead = FALSE;
}

void CServerItem::DeleteOwnedElements()
{
    if (!m_ownsElements) {
        UnlistAll();
        return;
    }
    // Elements the document holds are its own now: the children a container
    // brought along, or elements the caller added without taking them.
    std::vector<CFormElement*> loose;
    ElementSet seen;
    for (CObject* object : m_elements) {
        auto* element = static_cast<CFormElement*>(object);
        if ((m_pDoc == nullptr || !m_pDoc->ContainsElement(element)) && seen.Insert(element))
            loose.push_back(element);
    }
    UnlistAll();
    for (CFormElement* element : loose) {
        if (m_pDoc != nullptr)
            m_pDoc->DeleteElement(element, TRUE);
        else
            delete element;
    }
}

// ---------------------------------------------------------------- the stream

void CServerItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerialisingScope serialising(m_pDoc, m_withChildren);
        StoreItem(ar);
        return;
    }
    // Containers always keep the children they read: one that let them go
    // would leave their ids in the archive, and a later reference to one
    // would reach a deleted element. Children not asked for go afterwards.
    // Without a document nothing could keep them.
    if (m_pDoc == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, ar.GetFilePath());
    {
        SerialisingScope serialising(m_pDoc, TRUE);
        try {
            LoadItem(ar);
        } catch (...) {
            DiscardRead();
            throw;
        }
    }
    if (!m_withChildren)
        DropChildren();
}

void CServerItem::DiscardRead()
{
    // Everything listed was made by this read, even what a container has
    // put into the document already: a refused stream pastes nothing.
    std::vector<CFormElement*> roots;
    ElementSet rootSet;
    for (CObject* object : m_elements) {
        roots.push_back(static_cast<CFormElement*>(object));
        rootSet.Insert(roots.back());
    }
    if (m_pAnchor != nullptr) {
        roots.push_back(m_pAnchor);
        rootSet.Insert(m_pAnchor);
    }
    UnlistAll();
    m_pAnchor = nullptr;
    m_hasAnchor = FALSE;
    m_anchorRead = FALSE;

    auto isBelowAnother = [&](const CFormElement* element) {
        for (const CFormElement* parent = element->GetParent(); parent != nullptr; parent = parent->GetParent())
            if (rootSet.Contains(parent))
                return true;
        return false;
    };
    std::vector<CFormElement*> top;
    ElementSet topSet;
    for (CFormElement* root : roots)
        if (!isBelowAnother(root) && topSet.Insert(root))
            top.push_back(root);
    for (CFormElement* root : top)
        m_pDoc->DeleteElement(root, TRUE);
}

void CServerItem::StoreItem(CArchive& ar, ListedSummary* summary) const
{
    // A container of part of the tree writes only its carried children.
    std::function<std::vector<CFormElement*>(const CFormElement*)> previous;
    if (m_storedChildren && m_pDoc != nullptr) {
        previous = std::exchange(m_pDoc->m_storedChildren, [children = m_storedChildren](const CFormElement* c) {
            const auto it = children->find(c);
            return it != children->end() ? it->second : std::vector<CFormElement*>();
        });
    }
    struct PutBack
    {
        CDesignerDoc* doc;
        std::function<std::vector<CFormElement*>(const CFormElement*)>& previous;
        ~PutBack()
        {
            if (doc != nullptr)
                doc->m_storedChildren = std::move(previous);
        }
    } putBack{m_storedChildren ? m_pDoc : nullptr, previous};
    ar.WriteCount(static_cast<DWORD>(m_elements.GetCount()));
    for (const CObject* object : m_elements) {
        ar.WriteObject(object);
        const CFormElement* element = summary != nullptr ? dynamic_cast<const CFormElement*>(object) : nullptr;
        if (element == nullptr)
            continue;
        summary->extent = summary->extent.United(element->GetDestRect());
        if (std::find(summary->kinds.begin(), summary->kinds.end(), element->GetType()) == summary->kinds.end())
            summary->kinds.push_back(element->GetType());
    }
    ar << static_cast<WORD>(m_hasAnchor && m_pAnchor != nullptr ? 1 : 0);
    if (m_hasAnchor && m_pAnchor != nullptr)
        ar << m_pAnchor;
}

void CServerItem::LoadItem(CArchive& ar)
{
    DeleteOwnedElements();
    DeleteAnchor();
    m_ownsElements = TRUE;

    std::vector<CFormElement*> log;
    ElementReadLog::ReadLogScope logging(log);
    MadeElements made(log);

    // Only what this level made, or a child the document now keeps, may be
    // listed.
    auto acceptable = [&](CFormElement* element) { return made.Contains(element) || m_pDoc->ContainsElement(element); };

    const DWORD count = ar.ReadCount();
    ar.EnsureAvailable(count * kMinObjectBytes);
    m_listed.Reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        CFormElement* element = ar.ReadObject<CFormElement>();
        if (element == nullptr)
            continue;
        if (m_listed.Contains(element) || !acceptable(element))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        ListElement(element);
    }

    WORD hasAnchor = 0;
    ar >> hasAnchor;
    if (hasAnchor == 0)
        return;
    CFormElement* anchor = ar.ReadObject<CFormElement>();
    if (anchor == nullptr)
        return;
    // The anchor is the item's alone: never one of the listed elements.
    if (!made.Contains(anchor) || m_listed.Contains(anchor))
        AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
    m_pAnchor = anchor;
    m_anchorRead = TRUE;
    m_hasAnchor = TRUE;
}

void CServerItem::DropChildren()
{
    std::vector<CFormElement*> roots;
    for (CObject* object : m_elements)
        roots.push_back(static_cast<CFormElement*>(object));
    if (m_pAnchor != nullptr)
        roots.push_back(m_pAnchor);

    std::vector<CFormElement*> children;
    ElementSet childSet;
    ElementSet descendants;
    auto collect = [&](auto&& self, const CFormElement* container) -> void {
        ChildPosition position = container->GetFirstChildPosition();
        while (CFormElement* child = container->GetNextChild(position)) {
            if (!descendants.Insert(child))
                continue;
            self(self, child);
        }
    };
    for (CFormElement* root : roots) {
        ChildPosition position = root->GetFirstChildPosition();
        while (CFormElement* child = root->GetNextChild(position))
            if (childSet.Insert(child))
                children.push_back(child);
        collect(collect, root);
    }
    if (children.empty())
        return;

    // A listed element that a container took in goes with that container.
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        if (descendants.Contains(static_cast<CFormElement*>(*it))) {
            m_listed.Erase(*it);
            it = m_elements.RemoveAt(it);
        } else {
            ++it;
        }
    }
    for (CFormElement* child : children)
        m_pDoc->DeleteElement(child, TRUE);
}

// ---------------------------------------------------------------- data transfer

void CServerItem::RenderFormats(QMimeData& data) const
{
    ListedSummary summary;
    RenderFormats(data, summary);
}

void CServerItem::RenderFormats(QMimeData& data, ListedSummary& summary) const
{
    if (m_format == NoFormat)
        return;
    QByteArray bytes;
    ByteArrayFile file(bytes);
    {
        CArchive ar(&file, CArchive::store, kStreamBufferBytes);
        ar.m_pDocument = m_pDoc;
        SerialisingScope serialising(m_pDoc, m_withChildren);
        StoreItem(ar, &summary);
        ar.Close();
    }
    data.setData(FormatName(m_format), bytes);
    if (SharedLists lists(m_pDoc); lists.Complete()) {
        QByteArray shared;
        ByteArrayFile sharedFile(shared);
        CArchive ar(&sharedFile, CArchive::store, kStreamBufferBytes);
        ar.m_pDocument = m_pDoc;
        lists.Store(ar);
        ar.Close();
        data.setData(QString::fromLatin1(kSharedEntriesFormat), shared);
    }
    // The kinds of the elements, each once, so that Paste can be offered
    // only where they are taken without reading the stream; the menus ask
    // at every update, and a copy of every element names few kinds.
    QByteArray kinds;
    for (int kind : summary.kinds)
        kinds += QByteArray::number(kind) + ' ';
    data.setData(QString::fromLatin1(kElementKindsFormat), kinds.trimmed());
}

std::unique_ptr<QMimeData> CServerItem::OnGetClipboardData(const QPoint* offset, const QSize* size) const
{
    auto data = std::make_unique<QMimeData>();
    ListedSummary summary;
    RenderFormats(*data, summary);

    // Without a designer format nothing was written, so nothing measured.
    const QSize extent = size != nullptr        ? *size
                         : m_format == NoFormat ? OnGetExtent()
                                                : QSize(summary.extent.Width(), summary.extent.Height());
    const QPoint grab = offset != nullptr ? *offset : QPoint(0, 0);
    QByteArray descriptor(kDescriptorBytes, '\0');
    auto* out = reinterpret_cast<uchar*>(descriptor.data());
    qToLittleEndian<qint32>(extent.width(), out);
    qToLittleEndian<qint32>(extent.height(), out + 4);
    qToLittleEndian<qint32>(grab.x(), out + 8);
    qToLittleEndian<qint32>(grab.y(), out + 12);
    data->setData(QString::fromLatin1(kObjectDescriptorFormat), descriptor);
    return data;
}

BOOL CServerItem::CopyToClipboard() const
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return FALSE;
    std::unique_ptr<QMimeData> data = OnGetClipboardData();
    QGuiApplication::clipboard()->setMimeData(data.release());
    return TRUE;
}

BOOL CServerItem::PasteFromClipboard()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return FALSE;
    return LoadFromDataObject(QGuiApplication::clipboard()->mimeData());
}

BOOL CServerItem::LoadFromDataObject(const QMimeData* data)
{
    const Format format = FirstOfferedFormat(data);
    // Elements are read for a document: without one they cannot be placed.
    if (format == NoFormat || m_pDoc == nullptr)
        return FALSE;
    // The data may go away with the clipboard while the stream is read.
    QByteArray bytes = data->data(FormatName(format));
    bytes.detach();

    QByteArray shared = data->data(QString::fromLatin1(kSharedEntriesFormat));
    shared.detach();

    m_marksBeforeRead = m_pDoc->GetChangeMarks();
    m_pDoc->BeginQuietRead();
    BOOL read = FALSE;
    SharedLists lists(m_pDoc);
    struct CarriedScope
    {
        SharedLists& lists;
        ~CarriedScope() { lists.End(); }
    } carried{lists};
    try {
        // A copy from a program that carries none finds the places it names.
        if (lists.Complete() && !shared.isEmpty()) {
            CMemFile sharedFile(reinterpret_cast<BYTE*>(shared.data()), static_cast<UINT>(shared.size()), 0);
            CArchive sharedAr(&sharedFile, CArchive::load, kStreamBufferBytes);
            sharedAr.m_pDocument = m_pDoc;
            lists.Begin(sharedAr);
            sharedAr.Close();
        }
        CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()), 0);
        CArchive ar(&file, CArchive::load, kStreamBufferBytes);
        ar.m_pDocument = m_pDoc;
        Serialize(ar);
        ar.Close();
        m_format = format;
        read = TRUE;
    } catch (...) {
        read = FALSE;
    }
    CDesignerDoc::ShowHeldNotices(m_pDoc->EndQuietRead());
    return read;
}

// ---------------------------------------------------------------- presentation

QSize CServerItem::OnGetExtent() const
{
    return GetElementsExtent(m_elements);
}

BOOL CServerItem::OnDraw(QPainter& painter, QSize& size) const
{
    const bool source = m_format == SrcFormat;
    kwvd::Rect united;
    for (CObject* object : m_elements)
        if (auto* element = dynamic_cast<CFormElement*>(object))
            united = united.United(source ? element->GetSourceRect() : element->GetDestRect());
    size = united.Size();
    if (m_format != SrcFormat && m_format != DestFormat)
        return TRUE;

    for (CObject* object : m_elements) {
        auto* element = dynamic_cast<CFormElement*>(object);
        if (element == nullptr)
            continue;
        painter.save();
        painter.translate(-united.left, -united.top);
        if (source)
            element->DrawSource(painter);
        else
            element->DrawDest(painter);
        painter.restore();
    }
    return TRUE;
}

BOOL GetDropObjectDescriptor(const QMimeData* data, QSize* size, QPoint* offset)
{
    if (size != nullptr)
        *size = QSize(0, 0);
    if (offset != nullptr)
        *offset = QPoint(0, 0);
    const QString name = QString::fromLatin1(kObjectDescriptorFormat);
    if (data == nullptr || !data->hasFormat(name))
        return FALSE;
    const QByteArray descriptor = data->data(name);
    if (descriptor.size() < kDescriptorBytes)
        return FALSE;
    const auto* in = reinterpret_cast<const uchar*>(descriptor.constData());
    if (size != nullptr)
        *size = QSize(qFromLittleEndian<qint32>(in), qFromLittleEndian<qint32>(in + 4));
    if (offset != nullptr)
        *offset = QPoint(qFromLittleEndian<qint32>(in + 8), qFromLittleEndian<qint32>(in + 12));
    return TRUE;
}
