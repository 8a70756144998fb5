// The document's WVD file: header, fields, owned objects, element tree and
// z-order, and the reading of every older version.

#include "designer/document/DesignerDoc.h"

#include "designer/document/CompressedMemFile.h"
#include "designer/document/DesignerServices.h"
#include "designer/document/DocumentFileMessages.h"
#include "designer/document/Page.h"
#include "designer/document/SpooledFile.h"
#include "designer/elements/FormElement.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/catalogue/DocStoreManager.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/images/ImageRegistry.h"
#include "designer/resources/images/ResourceManager.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr BYTE kSignature = 0x12;

void ShowIncorrectVersionMessage(const QString& fileName)
{
    Prompts().MessageBox(
        FormatMessageText(
            QStringLiteral("Cannot read document \"%1\".  Document was created by a newer version of KWVD Designer."),
            fileName),
        {}, MB_OK | MB_ICONEXCLAMATION);
}

// While the document is read or written, relative paths in it resolve
// against the document's own folder.
class CurrentFolderScope
{
public:
    explicit CurrentFolderScope(const QString& filePath)
    {
        if (filePath.isEmpty())
            return;
        const QString folder = QFileInfo(filePath).absolutePath();
        const QString current = QDir::currentPath();
        if (folder == current)
            return;
        if (QDir::setCurrent(folder))
            m_previous = current;
    }
    ~CurrentFolderScope() { Restore(); }

    void Restore()
    {
        if (!m_previous.isEmpty())
            QDir::setCurrent(m_previous);
        m_previous.clear();
    }

    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    QString m_previous;
};

// Sets a value for a scope and puts the given one back on every exit.
template <class T>
class ValueScope
{
public:
    ValueScope(T& target, T during, T after) : m_target(target), m_after(after) { m_target = during; }
    ~ValueScope() { m_target = m_after; }
    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

private:
    T& m_target;
    T m_after;
};

// An owned object read with its class: a different class fails the read; a
// null one is replaced by a fresh default so the document stays whole.
template <class T, class Make>
T* ReadOwned(CArchive& ar, Make make)
{
    T* object = ar.ReadObject<T>();
    return object != nullptr ? object : make();
}

void ReadAndDropFixedText(CArchive& ar)
{
    CFixedLenString dropped;
    dropped.Serialize(ar);
}

// Every save and every undo snapshot asks this of each element, and
// dynamic_cast answers by comparing type names; the runtime class answers
// with a few pointer steps.
CFormElement* AsFormElement(CObject* object)
{
    return object != nullptr && object->IsKindOf(KWVD_RUNTIME_CLASS(CFormElement)) ? static_cast<CFormElement*>(object)
                                                                                   : nullptr;
}

std::vector<CFormElement*> TopLevelElements(const CObList& elements)
{
    std::vector<CFormElement*> topLevel;
    for (CObject* object : elements)
        if (CFormElement* element = AsFormElement(object); element != nullptr && !element->HasParent())
            topLevel.push_back(element);
    return topLevel;
}

} // namespace

// ---------------------------------------------------------------- header

BYTE CDesignerDoc::SerializeWvdHeader(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kSignature << kSignature << kCurrentVersion;
        return kCurrentVersion;
    }

    // Straight from the file, so a refused header leaves the archive's
    // buffer untouched.
    ar.Flush();
    CFile* file = ar.GetFile();
    const QString path = ar.GetFilePath();
    if (file == nullptr) {
        NotifyUser(ErrorReadingFileMessage(path), MB_OK | MB_ICONEXCLAMATION, IDOK);
        return 0;
    }
    const ULONGLONG start = file->GetPosition();
    BYTE header[3] = {};
    if (file->Read(header, 3) < 3) {
        NotifyUser(ErrorReadingFileMessage(path), MB_OK | MB_ICONEXCLAMATION, IDOK);
        return 0;
    }
    if (header[0] != kSignature || header[1] != kSignature) {
        file->Seek(static_cast<LONGLONG>(start), CFile::begin);
        NotifyUser(ErrorReadingFileMessage(path), MB_OK | MB_ICONEXCLAMATION, IDOK);
        return 0;
    }
    const BYTE version = header[2];
    if (version == 0) {
        NotifyUser(ErrorReadingFileMessage(path), MB_OK | MB_ICONEXCLAMATION, IDOK);
        return 0;
    }
    if (version > kCurrentVersion) {
        const QString name = QFileInfo(path).fileName();
        if (IsQuietRead())
            NotifyUser(FormatMessageText(QStringLiteral("Cannot read document \"%1\".  Document was created by a "
                                                        "newer version of KWVD Designer."),
                                         name),
                       MB_OK | MB_ICONEXCLAMATION, IDOK);
        else if (!DesignerServices().ShowIncorrectVersion(name))
            ShowIncorrectVersionMessage(name);
        return 0;
    }
    if (version < kCurrentVersion && Preferences().EnableDebugServices == 1) {
        const QString question = FormatMessageText(
            QStringLiteral("File %1 was created with KWVD Designer Document Version %2!d!, you are using the newer "
                           "KWVD Designer Document Version %3!d!.  Do you want to continue ?"),
            path, static_cast<int>(version), static_cast<int>(kCurrentVersion));
        if (NotifyUser(question, MB_YESNO | MB_ICONQUESTION, IDNO) != IDYES)
            return 0;
    }
    return version;
}

// ---------------------------------------------------------------- whole document

void CDesignerDoc::Serialize(CArchive& ar)
{
    if (ar.m_pDocument == nullptr)
        ar.m_pDocument = this;
    CurrentFolderScope folder(ar.GetFilePath());
    bool headerRefused = false;
    try {
        const BYTE version = SerializeWvdHeader(ar);
        if (version == 0) {
            // The header has told the user why (or the user said No): no
            // second box for the same refusal.
            headerRefused = true;
            MarkFailureReported();
            AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFilePath());
        }

        // Objects read below consult the file's version through the
        // document; every exit leaves the current one.
        ValueScope<BYTE> versionScope(m_docVersion, ar.IsLoading() ? version : kCurrentVersion, kCurrentVersion);

        if (ar.IsStoring() && m_treeLayout != nullptr)
            ar.LogNumberedClasses(&m_treeLayout->classes);
        m_wvdName.Serialize(ar);
        m_description.Serialize(ar);
        m_firstPageText.Serialize(ar);
        m_firstPageLine.Serialize(ar);
        m_firstPageColumn.Serialize(ar);
        m_firstPageWidth.Serialize(ar);
        m_firstPageCompare.Serialize(ar);
        m_ignoreFirstPage.Serialize(ar);
        m_firstPage.Serialize(ar);
        if (version >= 6) {
            m_lastPage.Serialize(ar);
            m_fontGroup.Serialize(ar);
        } else {
            for (int i = 0; i < 9; ++i)
                ReadAndDropFixedText(ar);
            m_fontGroup.Serialize(ar);
            ReadAndDropFixedText(ar);
        }
        m_resourceLibrary.Serialize(ar);

        if (ar.IsStoring()) {
            m_docTypeDigit.SetValue(QString::number(m_docType));
            m_docTypeDigit.Serialize(ar);
            ar << static_cast<LONG>(GetCodePageId());
            ar.WriteObject(m_pOutputPage);
            ar.WriteObject(m_pSpooledFile);
            ar.WriteObject(m_pOutputDevices);
            ar.WriteObject(m_pBarcodes);
            ar.WriteObject(m_pResources);
            ar.WriteObject(m_pDocStore);
            ar << static_cast<LONG>(m_sourceZoom[0]) << static_cast<LONG>(m_sourceZoom[1]);
            ar << static_cast<LONG>(m_sourceFit);
            ar << static_cast<LONG>(m_destZoom[0]) << static_cast<LONG>(m_destZoom[1]);
            ar << static_cast<LONG>(m_destFit);
            ar << m_outputQueue << m_outputQueueLibrary;
            SerializeCrtWvdRequest(ar, m_runParameters);
            const std::uint64_t ordered = StoreElementTree(ar, TopLevelElements(m_elements));
            if (m_treeLayout != nullptr)
                m_treeLayout->treeEnd = static_cast<DWORD>(ar.GetStorePosition());
            StoreZOrder(ar, ordered);
            if (m_treeLayout != nullptr) {
                m_treeLayout->zOrderEnd = static_cast<DWORD>(ar.GetStorePosition());
                m_treeLayout->buildId = m_buildId;
                m_treeLayout->uploadTime = m_uploadTime;
                m_treeLayout->uploadPath = m_uploadPath;
            }
            ar << m_buildId;
            m_uploadTime.Serialize(ar);
            ar << m_uploadPath;
            return;
        }

        RemoveAllElements();
        if (version >= 25)
            m_docTypeDigit.Serialize(ar);
        if (version >= 42) {
            LONG droppedCodePage = 0;
            ar >> droppedCodePage;
        }
        LoadOwnedObjects(ar, version);

        LONG zoom[2] = {};
        LONG fit = 0;
        ar >> zoom[0] >> zoom[1] >> fit;
        m_sourceZoom[0] = zoom[0];
        m_sourceZoom[1] = zoom[1];
        m_sourceFit = fit;
        ar >> zoom[0] >> zoom[1] >> fit;
        m_destZoom[0] = zoom[0];
        m_destZoom[1] = zoom[1];
        m_destFit = fit;
        if (version >= 7)
            ar >> m_outputQueue >> m_outputQueueLibrary;
        if (version >= 43)
            SerializeCrtWvdRequest(ar, m_runParameters);

        bool isNumber = false;
        const int docType = m_docTypeDigit.GetValue().trimmed().toInt(&isNumber);
        SetDocTypeNumber(isNumber ? docType : 0);

        LoadElementTree(ar);
        SerializeZOrder(ar, version);

        if (version >= 59) {
            DWORD buildId = 0;
            ar >> buildId;
            SetBuildId(buildId);
            m_uploadTime.Serialize(ar);
            ar >> m_uploadPath;
        }
    } catch (const CArchiveException& error) {
        if (Preferences().EnableDebugServices && !headerRefused)
            ReportError(error);
        folder.Restore();
        AfxThrowArchiveException(error.m_cause, ar.GetFilePath());
    }
}

void CDesignerDoc::LoadOwnedObjects(CArchive& ar, BYTE version)
{
    if (version >= 4) {
        delete m_pOutputPage;
        m_pOutputPage = nullptr;
        delete m_pSpooledFile;
        m_pSpooledFile = nullptr;
        delete m_pOutputDevices;
        m_pOutputDevices = nullptr;
    }
    // A manager an older file does not carry starts empty; a newer file's
    // is read in place of the old one.
    delete m_pBarcodes;
    m_pBarcodes = nullptr;
    delete m_pDocStore;
    m_pDocStore = nullptr;
    delete m_pResources;
    m_pResources = nullptr;

    if (m_pSourcePage == nullptr)
        m_pSourcePage = new CPage;

    if (version >= 4) {
        m_pOutputPage = ReadOwned<CPage>(ar, [] { return new CPage; });
        m_pSpooledFile = ReadOwned<CSpooledFile>(ar, [this] { return new CSpooledFile(this); });
        m_pOutputDevices = ReadOwned<COutputDeviceManager>(ar, [this] { return new COutputDeviceManager(this); });
    } else {
        if (m_pSpooledFile == nullptr)
            m_pSpooledFile = new CSpooledFile(this);
        if (m_pOutputPage == nullptr)
            m_pOutputPage = new CPage;
        if (m_pOutputDevices == nullptr)
            m_pOutputDevices = new COutputDeviceManager(this);
        m_pOutputPage->Serialize(ar);
        m_pSpooledFile->Serialize(ar);
        if (version == 2)
            m_pOutputDevices->Serialize(ar);
    }

    // The images are not in the file: the registry, with its images, stays.
    if (m_pImages == nullptr)
        m_pImages = new ImageRegistry(this);

    if (CFontManager* sourceFonts = m_pSourcePage->GetFontManager())
        sourceFonts->CopyLanguageSettings(m_pOutputPage->GetFontManager());

    if (version >= 29)
        m_pBarcodes = ReadOwned<CBarcodeManager>(ar, [this] { return new CBarcodeManager(this); });
    else
        m_pBarcodes = new CBarcodeManager(this);
    if (version >= 38)
        m_pResources = ReadOwned<CResourceManager>(ar, [this] { return new CResourceManager(this); });
    else
        m_pResources = new CResourceManager(this);
    if (version >= 53)
        m_pDocStore = ReadOwned<CDocStoreManager>(ar, [this] { return new CDocStoreManager(this); });
    else
        m_pDocStore = new CDocStoreManager(this);
}

// ---------------------------------------------------------------- element tree

std::uint64_t CDesignerDoc::StoreElementTree(CArchive& ar, const std::vector<CFormElement*>& topLevel)
{
    ValueScope<BOOL> serialising(m_serialising, TRUE, FALSE);
    ValueScope<CArchive*> tree(m_treeArchive, &ar, nullptr);
    m_treeStamp = NewPlaceStamp();
    m_orderStamp = NewPlaceStamp();
    m_orderNext = 0;
    if (m_treeLayout != nullptr)
        m_treeLayout->treeStart = static_cast<DWORD>(ar.GetStorePosition());
    ar.WriteCount(static_cast<DWORD>(topLevel.size()));
    for (CFormElement* element : topLevel)
        WriteTreeElement(ar, element);
    for (CFormElement* element : topLevel)
        PlaceAfterReload(element);
    return m_orderStamp;
}

void CDesignerDoc::WriteTreeElement(CArchive& ar, CObject* object)
{
    // Another archive (the clipboard's) numbers what it writes itself: an
    // element it also writes directly must keep one number there.
    CFormElement* element = AsFormElement(object);
    if (element == nullptr || &ar != m_treeArchive) {
        ar.WriteObject(object);
        return;
    }
    CFormElement::DocumentPlaces& places = element->m_places;
    if (places.storeStamp != m_treeStamp) {
        places.storeStamp = m_treeStamp;
        places.storeId = 0;
    }
    const bool first = places.storeId == 0;
    size_t record = 0;
    if (first && m_treeLayout != nullptr) {
        record = m_treeLayout->records.size();
        m_treeLayout->records.push_back(
            {static_cast<DWORD>(ar.GetStorePosition()), 0, ar.GetNextStoreId(), ElementIdentity(element), 1});
        m_treeLayout->elements.push_back(element);
    }
    ar.WriteObjectNumbered(element, places.storeId);
    if (first && m_treeLayout != nullptr) {
        SnapshotLayout::Record& written = m_treeLayout->records[record];
        written.length = static_cast<DWORD>(ar.GetStorePosition()) - written.start;
        written.elements = static_cast<std::uint32_t>(m_treeLayout->records.size() - record);
    }
    // Its children were written within it, each numbered with its own
    // children: they take their places now, while they are in the cache,
    // where a walk after the writing would meet them again.
    if (first)
        PlaceChildrenAfterReload(element);
}

void CDesignerDoc::LoadElementTree(CArchive& ar)
{
    std::vector<CFormElement*> read;
    std::unordered_set<const CFormElement*> seen;
    auto discard = [&] {
        // Children belong to their containers, which delete them.
        for (CFormElement* element : read)
            if (!element->HasParent())
                DeleteElement(element, TRUE);
    };

    {
        ValueScope<BOOL> serialising(m_serialising, TRUE, FALSE);
        ValueScope<bool> readingTree(m_readingTree, true, false);
        try {
            const DWORD count = ar.ReadCount();
            for (DWORD i = 0; i < count; ++i) {
                CFormElement* element = ar.ReadObject<CFormElement>();
                if (element == nullptr)
                    continue;
                // A reference to an element read before belongs to its first
                // reader; one element cannot stand twice in the tree.
                if (IsListedByADocument(*element) || !seen.insert(element).second)
                    AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
                read.push_back(element);
            }
            for (CFormElement* element : read)
                if (element->HasParent())
                    AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        } catch (...) {
            discard();
            throw;
        }
    }

    for (CFormElement* element : read)
        ListElementBefore(m_elements.end(), element);
}

std::uint64_t CDesignerDoc::OrderAfterReload(const std::vector<CFormElement*>& topLevel)
{
    // A container hands its children to the document once it has read them
    // all, so nested containers' children come first; the top-level
    // elements follow in stored order. A child listed twice is placed once;
    // an element met again keeps its first place.
    m_orderStamp = NewPlaceStamp();
    m_orderNext = 0;
    auto finish = [&](auto&& self, const CFormElement* container) -> void {
        const ChildPosition first = container->GetFirstChildPosition();
        if (first.IsNull())
            return;
        const CObList& children = *first.List();
        for (auto it = first.Iterator(); it != children.end(); ++it)
            if (const CFormElement* child = AsFormElement(*it))
                self(self, child);
        PlaceChildrenAfterReload(container);
    };
    for (const CFormElement* element : topLevel)
        finish(finish, element);
    for (CFormElement* element : topLevel)
        PlaceAfterReload(element);
    return m_orderStamp;
}

void CDesignerDoc::PlaceAfterReload(CFormElement* element)
{
    if (element->m_places.orderStamp == m_orderStamp)
        return;
    element->m_places.orderStamp = m_orderStamp;
    element->m_places.order = m_orderNext++;
    if (m_reloadOrder != nullptr)
        m_reloadOrder->push_back(element);
}

void CDesignerDoc::PlaceChildrenAfterReload(const CFormElement* container)
{
    const ChildPosition first = container->GetFirstChildPosition();
    if (first.IsNull())
        return;
    const CObList& children = *first.List();
    for (auto it = first.Iterator(); it != children.end(); ++it)
        if (CFormElement* child = AsFormElement(*it))
            PlaceAfterReload(child);
}

// ---------------------------------------------------------------- z-order

void CDesignerDoc::StoreZOrder(CArchive& ar, std::uint64_t ordered)
{
    // Positions in the list as the loader rebuilds it, so every element
    // keeps its place after a load.
    std::vector<WORD> indices;
    indices.reserve(static_cast<size_t>(m_zOrder.GetCount()));
    for (CObject* object : m_zOrder) {
        const CFormElement* element = static_cast<const CFormElement*>(object);
        if (element->m_places.orderStamp == ordered && element->m_places.order <= 0xFFFF)
            indices.push_back(static_cast<WORD>(element->m_places.order));
    }
    ar.WriteCount(static_cast<DWORD>(indices.size()));
    for (WORD index : indices)
        ar << index;
}

void CDesignerDoc::SerializeZOrder(CArchive& ar, BYTE version)
{
    if (ar.IsStoring()) {
        StoreZOrder(ar, OrderAfterReload(TopLevelElements(m_elements)));
        return;
    }

    if (version <= 4) {
        ResetZOrder();
        return;
    }

    ClearZOrder();
    const DWORD count = ar.ReadCount();
    ar.EnsureAvailable(static_cast<ULONGLONG>(count) * sizeof(WORD));
    std::vector<WORD> indices(count);
    for (WORD& index : indices)
        ar >> index;

    // The lists hold elements only: they come in through ListElementBefore.
    std::vector<CFormElement*> elements;
    elements.reserve(static_cast<size_t>(m_elements.GetCount()));
    for (CObject* object : m_elements)
        elements.push_back(static_cast<CFormElement*>(object));
    // A position twice or past the list is damage, and fewer positions than
    // elements (a document longer than they reach): document order is the
    // order that stays sound.
    if (elements.size() > indices.size()) {
        ResetZOrder();
        return;
    }
    std::vector<bool> used(elements.size(), false);
    for (WORD index : indices) {
        if (index >= elements.size() || used[index]) {
            ResetZOrder();
            return;
        }
        used[index] = true;
    }
    for (WORD index : indices)
        AddToZOrder(elements[index], false);
}

void CDesignerDoc::ResetZOrder()
{
    ClearZOrder();
    for (CObject* object : m_elements)
        AddToZOrder(static_cast<CFormElement*>(object), false);
    SetModifiedFlag(TRUE);
}
