#include "designer/document/DesignerDoc.h"

#include "designer/document/CompressedMemFile.h"
#include "designer/document/MasterListChanges.h"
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
#include "platform/ui/PromptService.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

KWVD_IMPLEMENT_DYNAMIC(CDesignerDoc, CDocument)

namespace {

const char* const kOutsideTransactionWarning =
    "An action that cannot be undone was just performed.\n"
    "This message may appear several times in a row: please answer Yes the first time and No after that.\n\n"
    "Please undo the last action, save the document and send the file to Qorvane support, "
    "with a description of what you did just before this message appeared. "
    "Your document has not been damaged.\n\n"
    "Take an undo snapshot now?";

QString ClockMessage()
{
    return QStringLiteral("Congratulation, This document has been clocked!\n"
                          "This document has been modified more than 1 million times!!!\n"
                          "Build ID will be reset to 0\n");
}

QString SnapshotFailedMessage(const QString& reason)
{
    return QStringLiteral("Your change was kept, but it could not be recorded for Undo.\n%1").arg(reason);
}

} // namespace

// ---------------------------------------------------------------- listener

DocumentChangeListener::~DocumentChangeListener() = default;

void DocumentChangeListener::OnSetDocType(CView*, int, CDesignerDoc*) {}

void DocumentChangeListener::OnElementsRevalidated(CDesignerDoc*) {}

void DocumentChangeListener::OnDocumentClosing(CDesignerDoc*) {}

void DocumentChangeListener::OnTitleChanged(CDesignerDoc*) {}

void DocumentChangeListener::OnSavedToItsFile(CDesignerDoc*) {}

// ---------------------------------------------------------------- life cycle

CDesignerDoc::CDesignerDoc()
{
    // The number fields start unset, and the reset keeps their marks.
    ResetContents();
}

CDesignerDoc::~CDesignerDoc()
{
    // Nobody is told of a document that is going away, and nothing is
    // looked up in it: its table of element places goes unwritten (at
    // 100,000 elements clearing it wrote 8 MB).
    m_listeners.clear();
    m_elementAt.Release();
    ResetContents();
}

void CDesignerDoc::ResetContents()
{
    SuppressUpdates();

    ClearSnapshotList(m_undoList);
    ClearSnapshotList(m_redoList);
    m_snapshotBytes = 0;
    BeginChange();

    RemoveAllElements();

    DeleteOwnedObjects();

    m_docVersion = kCurrentVersion;
    SetDocType(0);
    m_jvxRecordCounter = 0;
    m_serialising = FALSE;
    m_mailAvailable = -1;
    m_changeDepth = 0;
    m_dirty = FALSE;
    m_snapshotBytes = 0;
    m_savedState = nullptr;
    m_changedWithoutSnapshot = false;
    m_buildId = 0;
    m_outputQueue.clear();
    m_outputQueueLibrary.clear();
    m_uploadPath.clear();
    m_uploadTime.Clear();
    m_runParameters = CrtWvdRequest();
    SetHeaderDefaults();
    m_ready = FALSE;
    m_replaceWithoutAsking = FALSE;

    const CPreferences& preferences = Preferences();
    m_automaticImport = preferences.IsServerAccessLoaded() ? TRUE : FALSE;
    m_sourceZoom[0] = preferences.ZoomSource.x;
    m_sourceZoom[1] = preferences.ZoomSource.y;
    m_destZoom[0] = preferences.ZoomDest.x;
    m_destZoom[1] = preferences.ZoomDest.y;
    m_sourceFit = preferences.ZoomFitSource;
    m_destFit = preferences.ZoomFitDest;

    ResumeUpdates();
}

void CDesignerDoc::CreateOwnedObjects()
{
    // Only what is missing: a file of an older version brings fewer objects.
    if (m_pSpooledFile == nullptr)
        m_pSpooledFile = new CSpooledFile(this);
    if (m_pSourcePage == nullptr)
        m_pSourcePage = new CPage;
    if (m_pOutputPage == nullptr)
        m_pOutputPage = new CPage;
    if (m_pOutputDevices == nullptr)
        m_pOutputDevices = new COutputDeviceManager(this);
    if (m_pBarcodes == nullptr)
        m_pBarcodes = new CBarcodeManager(this);
    if (m_pImages == nullptr)
        m_pImages = new ImageRegistry(this);
    if (m_pResources == nullptr)
        m_pResources = new CResourceManager(this);
    if (m_pDocStore == nullptr)
        m_pDocStore = new CDocStoreManager(this);
}

void CDesignerDoc::DeleteOwnedObjects()
{
    delete m_pSpooledFile;
    m_pSpooledFile = nullptr;
    delete m_pSourcePage;
    m_pSourcePage = nullptr;
    delete m_pOutputPage;
    m_pOutputPage = nullptr;
    delete m_pOutputDevices;
    m_pOutputDevices = nullptr;
    delete m_pBarcodes;
    m_pBarcodes = nullptr;
    delete m_pDocStore;
    m_pDocStore = nullptr;
    delete m_pImages;
    m_pImages = nullptr;
    delete m_pResources;
    m_pResources = nullptr;
}

BOOL CDesignerDoc::FinishNewDocument()
{
    m_ready = TRUE;
    ResumeUpdates();
    BroadcastHint(DocumentHint::NewOrOpenDone, nullptr);
    m_dirty = FALSE;
    try {
        TakeUndoSnapshot();
    } catch (...) {
        EndChange();
        throw;
    }
    // What was read or made is the saved state, unless the reading changed
    // it (a page density put in).
    m_savedState = IsModified() || m_undoList.IsEmpty() ? nullptr : m_undoList.GetHead();
    EndChange();
    return TRUE;
}

BOOL CDesignerDoc::OnNewDocument()
{
    BroadcastHint(DocumentHint::SelectionChanged, nullptr);
    ResetContents();
    SuppressUpdates();
    BeginChange();

    CreateOwnedObjects();
    EnsureDefaultOutputElement();

    if (!CDocument::OnNewDocument()) {
        ResumeUpdates();
        EndChange();
        return FALSE;
    }
    return FinishNewDocument();
}

BOOL CDesignerDoc::OnOpenDocument(const QString& path)
{
    return OpenThrough(QFileInfo(path).fileName(), [this, &path] { return CDocument::OnOpenDocument(path); });
}

BOOL CDesignerDoc::OnOpenRecoveredCopy(const QString& copy, const QString& path)
{
    // Named after the user's document from the start: a question asked while
    // the copy is read is about that document.
    const QString title = QFileInfo(path.isEmpty() ? copy : path).fileName();
    if (!OpenThrough(title, [&] { return OpenStoredCopy(copy, path); }))
        return FALSE;
    UpdateTitleMark(TRUE, TRUE);
    return TRUE;
}

BOOL CDesignerDoc::OpenThrough(const QString& title, const std::function<BOOL()>& read)
{
    BroadcastHint(DocumentHint::SelectionChanged, nullptr);
    ResetContents();
    SuppressUpdates();
    BeginChange();

    // The file being read names the document from the start: a question
    // asked while it is read says whose it is.
    SetTitle(title);
    MasterListChanges masterChanges;
    m_opening = true;
    const BOOL done = read();
    m_opening = false;
    if (done) {
        masterChanges.Keep();
        CreateOwnedObjects();
        NoteDefaultedPageDensity();
        return FinishNewDocument();
    }
    // Before the failed document's managers go: the last one saves the
    // master lists.
    masterChanges.Undo();

    ResumeUpdates();
    m_dirty = FALSE;
    EndChange();

    // Whatever was read is dropped: the user gets a complete new document
    // without the failed file's path, so Save cannot overwrite that file.
    BroadcastHint(DocumentHint::SelectionChanged, nullptr);
    ResetContents();
    SuppressUpdates();
    BeginChange();
    CreateOwnedObjects();
    EnsureDefaultOutputElement();
    ClearPathName();
    SetModifiedFlag(FALSE);
    FinishNewDocument();
    return FALSE;
}

void CDesignerDoc::OnCloseDocument()
{
    BroadcastHint(DocumentHint::SelectionChanged, nullptr);
    const auto listeners = m_listeners;
    for (DocumentChangeListener* listener : listeners)
        listener->OnDocumentClosing(this);
    CDocument::OnCloseDocument();
}

// ---------------------------------------------------------------- title mark and saving

void CDesignerDoc::SetTitle(const QString& title)
{
    CDocument::SetTitle(title);
    TellListeners([this](DocumentChangeListener& listener) { listener.OnTitleChanged(this); });
}

void CDesignerDoc::TellListeners(const std::function<void(DocumentChangeListener&)>& tell)
{
    // A listener may leave while it is told.
    const auto listeners = m_listeners;
    for (DocumentChangeListener* listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            tell(*listener);
}

void CDesignerDoc::UpdateTitleMark(BOOL mark, BOOL apply)
{
    const QString title = GetTitle();
    // Reading a file is no change of the user's, and a mark needs a name
    // to stand beside.
    if (m_opening || QString(title).remove(QLatin1Char('*')).trimmed().isEmpty())
        mark = FALSE;
    QString copy = title;
    if (mark) {
        if (!copy.contains(QLatin1Char('*')))
            copy += QStringLiteral(" *");
    } else if (copy.contains(QLatin1Char('*'))) {
        copy.remove(QLatin1Char('*'));
        static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
        copy.remove(trailingSpace);
    }
    if (copy == title)
        return;
    if (apply)
        SetTitle(copy);
    else
        CDocument::SetTitle(copy);
}

// The mark alone, with no transaction and no snapshot: for a state the
// document returns to, and for what is no edit.
void CDesignerDoc::PutModifiedFlag(BOOL modified)
{
    modified = modified ? TRUE : FALSE;
    if (IsModified() == modified)
        return;
    CDocument::SetModifiedFlag(modified);
    UpdateTitleMark(modified, TRUE);
}

void CDesignerDoc::SetModifiedFlag(BOOL modified)
{
    modified = modified ? TRUE : FALSE;
    PutModifiedFlag(modified);
    if (!modified) {
        // Saved (or declared so): the newest snapshot is the saved state
        // when it holds the document as it stands.
        const bool current = m_changeDepth == 0 && !m_changedWithoutSnapshot && !m_undoList.IsEmpty();
        m_savedState = current ? m_undoList.GetHead() : nullptr;
        return;
    }
    NoteChange();
    if (m_changeDepth == 0) {
        const int answer =
            NotifyUser(QString::fromUtf8(kOutsideTransactionWarning), MB_YESNO | MB_ICONEXCLAMATION, IDNO);
        if (answer == IDYES)
            TakeUndoSnapshot();
        else
            m_changedWithoutSnapshot = true;
    }
    m_dirty = TRUE;
}

BOOL CDesignerDoc::SaveModified()
{
    // The save question and the proposed file name show the plain title.
    UpdateTitleMark(FALSE, FALSE);
    const BOOL result = CDocument::SaveModified();
    UpdateTitleMark(IsModified(), TRUE);
    return result;
}

BOOL CDesignerDoc::DoSave(const QString& path, BOOL replace)
{
    UpdateTitleMark(FALSE, FALSE);
    QString target = path;
    // A document never saved is titled after the template ("WVD"): the
    // chooser proposes its WVD name, a title of its own, else "Untitled",
    // rather than "WVD.WVD".
    if (target.isEmpty() && GetPathName().isEmpty()) {
        QString name = m_wvdName.GetValue().trimmed();
        if (name.isEmpty() && GetTitle().compare(GetDefaultExtension(), Qt::CaseInsensitive) != 0)
            name = GetTitle();
        if (name.isEmpty())
            name = QStringLiteral("Untitled");
        name.replace(u'/', u'_');
        const QString extension = GetDefaultExtension().toLower();
        if (!extension.isEmpty() && !name.contains(u'.'))
            name += u'.' + extension;
        target = DocumentPrompts().ChooseSavePath(name, GetFileFilter(), GetDefaultExtension());
        if (target.isEmpty()) {
            UpdateTitleMark(IsModified(), TRUE);
            return FALSE;
        }
    }
    const BOOL result = CDocument::DoSave(target, replace);
    UpdateTitleMark(IsModified(), TRUE);
    if (result && replace)
        TellListeners([this](DocumentChangeListener& listener) { listener.OnSavedToItsFile(this); });
    return result;
}

// ---------------------------------------------------------------- change transaction

void CDesignerDoc::ShowClockMessage(bool defer)
{
    if (defer)
        m_pendingNotices.push_back({ClockMessage(), MB_OK | MB_ICONEXCLAMATION});
    else
        Prompts().MessageBox(ClockMessage(), {}, MB_OK | MB_ICONEXCLAMATION);
}

void CDesignerDoc::CloseTransaction(bool defer)
{
    ++m_buildId;
    if (m_buildId > kMaxBuildId) {
        // The counter is reset even when the message cannot be shown.
        m_buildId = 0;
        ShowClockMessage(defer);
    }
}

void CDesignerDoc::EndChange()
{
    if (m_changeDepth == 0)
        return;
    --m_changeDepth;
    if (m_changeDepth > 0 || !m_dirty)
        return;
    const DWORD buildBefore = m_buildId;
    CloseTransaction(false);
    bool stepped = true;
    try {
        stepped = TakeSnapshotOfChange();
    } catch (...) {
        m_dirty = FALSE;
        throw;
    }
    m_dirty = FALSE;
    // A change that changed nothing builds nothing new.
    if (!stepped)
        m_buildId = buildBefore;
    FollowSavedState();
}

void CDesignerDoc::EndChangeFromGuard(bool unwinding) noexcept
{
    if (m_changeDepth == 0)
        return;
    --m_changeDepth;
    if (m_changeDepth > 0 || !m_dirty)
        return;
    const DWORD buildBefore = m_buildId;
    try {
        CloseTransaction(unwinding);
    } catch (...) {
        // A box that failed to show must not end the program from here.
    }
    QString failure;
    try {
        if (!TakeSnapshotOfChange())
            m_buildId = buildBefore;
        FollowSavedState();
    } catch (const CException& error) {
        failure = error.GetErrorMessage();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error.");
    }
    m_dirty = FALSE;
    if (failure.isNull())
        return;
    try {
        if (unwinding)
            m_pendingNotices.push_back({SnapshotFailedMessage(failure), MB_OK | MB_ICONEXCLAMATION});
        else
            Prompts().MessageBox(SnapshotFailedMessage(failure), {}, MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
    }
}

void CDesignerDoc::ShowPendingNotices()
{
    if (m_pendingNotices.empty())
        return;
    const auto notices = std::move(m_pendingNotices);
    m_pendingNotices.clear();
    ShowHeldNotices(notices);
}

CDocChangeGuard::CDocChangeGuard(CDesignerDoc* doc) : m_pDoc(doc), m_uncaught(std::uncaught_exceptions())
{
    if (m_pDoc == nullptr)
        return;
    if (m_uncaught == 0)
        m_pDoc->ShowPendingNotices();
    m_pDoc->BeginChange();
}

CDocChangeGuard::~CDocChangeGuard()
{
    if (m_pDoc != nullptr)
        m_pDoc->EndChangeFromGuard(std::uncaught_exceptions() > m_uncaught);
}

// ---------------------------------------------------------------- hints

void CDesignerDoc::BroadcastHint(LPARAM hint, CObject* element)
{
    SendHint(hint, element, nullptr, nullptr);
}

void CDesignerDoc::AnnounceSelection(CFormElement* element, CView* sender)
{
    SendHint(DocumentHint::SelectionChanged, element, sender, sender);
}

void CDesignerDoc::AnnounceSelection(CFormElement* element, const void* sender)
{
    SendHint(DocumentHint::SelectionChanged, element, nullptr, sender);
}

void CDesignerDoc::SendHint(LPARAM hint, CObject* element, CView* senderView, const void* sender)
{
    // What the views hear of may be what a snapshot holds, told or held back.
    NoteChange();
    if (m_updateSuppression > 0)
        return;
    if (m_batchDepth > 0 && HoldHint(hint, element, senderView, sender))
        return;
    UpdateAllViews(senderView, hint, element);
    // A listener may leave while it is told.
    const auto listeners = m_listeners;
    for (DocumentChangeListener* listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->OnDocumentChanged(hint, sender, element);
}

bool CDesignerDoc::HoldHint(LPARAM hint, CObject* element, CView* senderView, const void* sender)
{
    // Only what one element says is held; anything wider goes out as it comes.
    if (hint < DocumentHint::ElementChanged || hint > DocumentHint::ElementRemoved)
        return false;
    if (!m_batch.holding) {
        if (m_batch.sent < kBatchHintsOneByOne) {
            ++m_batch.sent;
            return false;
        }
        m_batch.holding = true;
    }
    if (hint == DocumentHint::SelectionChanged) {
        m_batch.selection = HeldSelection{dynamic_cast<CFormElement*>(element), senderView, sender};
        return true;
    }
    if (hint == DocumentHint::ElementReparented || hint == DocumentHint::ElementAdded
        || hint == DocumentHint::ElementRemoved)
        m_batch.treeChanged = true;
    // Only a step that adds asks which element a hint is about.
    CFormElement* about = !m_batch.adding                           ? nullptr
                          : hint == DocumentHint::ElementReparented ? m_placing
                                                                    : dynamic_cast<CFormElement*>(element);
    if (about != nullptr && about->m_places.freshStamp == m_batch.stamp) {
        // A new element: told once, where the step leaves it.
        if (hint == DocumentHint::ElementAdded
            && std::exchange(about->m_places.toldStamp, m_batch.stamp) != m_batch.stamp && !m_batch.reshaped)
            m_batch.added.push_back(about);
    } else if (hint == DocumentHint::ElementAdded && !m_batch.reshaped) {
        m_batch.added.push_back(dynamic_cast<CFormElement*>(element));
    } else if (hint == DocumentHint::ElementReparented || hint == DocumentHint::ElementRemoved) {
        m_batch.reshaped = true;
        m_batch.added.clear();
    }
    m_batch.held = true;
    return true;
}

void CDesignerDoc::EndHintBatch()
{
    if (m_batchDepth > 0)
        --m_batchDepth;
    if (m_batchDepth > 0)
        return;
    const HintBatch batch = std::exchange(m_batch, HintBatch{});
    if (batch.held) {
        const bool onlyAdded = batch.treeChanged && !batch.reshaped && !batch.added.empty();
        CElementsChange change(batch.treeChanged, onlyAdded ? &batch.added : nullptr);
        SendHint(DocumentHint::ElementsChanged, &change, nullptr, nullptr);
    }
    if (batch.selection) {
        // An element selected early in the step may have gone since.
        CFormElement* element = batch.selection->element;
        if (element != nullptr && !ContainsElement(element))
            element = nullptr;
        SendHint(DocumentHint::SelectionChanged, element, batch.selection->senderView, batch.selection->sender);
    }
}

void CDesignerDoc::AddChangeListener(DocumentChangeListener* listener)
{
    if (listener != nullptr && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void CDesignerDoc::RemoveChangeListener(DocumentChangeListener* listener)
{
    std::erase(m_listeners, listener);
}

void CDesignerDoc::ResumeUpdates()
{
    if (m_updateSuppression > 0)
        --m_updateSuppression;
}

// ---------------------------------------------------------------- quiet read

std::vector<HeldNotice> CDesignerDoc::EndQuietRead()
{
    if (m_quietRead > 0)
        --m_quietRead;
    if (m_quietRead > 0)
        return {};
    auto held = std::move(m_heldNotices);
    m_heldNotices.clear();
    return held;
}

int CDesignerDoc::NotifyUser(const QString& text, UINT type, int defaultResult)
{
    if (!IsQuietRead())
        return Prompts().MessageBox(text, {}, type);
    HeldNotice notice{text, type};
    if (std::find(m_heldNotices.begin(), m_heldNotices.end(), notice) == m_heldNotices.end())
        m_heldNotices.push_back(std::move(notice));
    return defaultResult;
}

void CDesignerDoc::ShowHeldNotices(const std::vector<HeldNotice>& notices)
{
    // Afterwards nothing can be answered any more: each is a plain notice.
    for (const HeldNotice& notice : notices)
        Prompts().MessageBox(notice.text, {}, MB_OK | (notice.type & MB_ICONMASK));
}

// ---------------------------------------------------------------- type, code page, header

BOOL CDesignerDoc::SetDocType(BYTE type)
{
    if (type > 1)
        type = 0;
    if (type == m_docType)
        return FALSE;
    m_docType = type;
    NoteChange();
    const auto listeners = m_listeners;
    for (CView* view : GetViews())
        for (DocumentChangeListener* listener : listeners)
            listener->OnSetDocType(view, type, this);
    if (m_pOutputDevices != nullptr)
        m_pOutputDevices->SetDocument(this);
    if (m_pDocStore != nullptr)
        m_pDocStore->SetDocument(this);
    return TRUE;
}

BOOL CDesignerDoc::SetDocTypeNumber(int type)
{
    SetDocType(static_cast<BYTE>(std::clamp(type, 0, 255)));
    return TRUE;
}

int CDesignerDoc::GetCodePageId() const
{
    if (m_pOutputPage == nullptr || m_pOutputPage->GetFontManager() == nullptr)
        return 0;
    return m_pOutputPage->GetFontManager()->GetCodePageId();
}

BOOL CDesignerDoc::SetCodePageId(int codePageId)
{
    if (m_pOutputPage == nullptr || m_pOutputPage->GetFontManager() == nullptr)
        return FALSE;
    CFontManager* fonts = m_pOutputPage->GetFontManager();
    if (fonts->GetCodePageId() == codePageId)
        return FALSE;
    fonts->SetCodePageId(codePageId);
    NoteChange();
    return TRUE;
}

void CDesignerDoc::SetHeaderDefaults()
{
    struct TextField
    {
        CFixedLenString* field;
        int width;
    };
    const TextField texts[] = {
        {&m_wvdName, 10},         {&m_description, 50},    {&m_firstPageText, 30},
        {&m_firstPageCompare, 2}, {&m_ignoreFirstPage, 1}, {&m_orientation, 1},
        {&m_fontGroup, 8},        {&m_resourceLibrary, 8}, {&m_docTypeDigit, 1},
    };
    for (const TextField& text : texts) {
        text.field->SetWidth(text.width);
        text.field->SetValue(QString());
    }
    struct NumberField
    {
        CFixedLenNum* field;
        int width;
    };
    const NumberField numbers[] = {
        {&m_firstPageLine, 2}, {&m_firstPageColumn, 3}, {&m_firstPageWidth, 2},
        {&m_firstPage, 3},     {&m_lastPage, 3},        {&m_border, 5},
    };
    // The empty marks stay as they are.
    for (const NumberField& number : numbers) {
        number.field->SetWidth(number.width);
        const BOOL unset = number.field->IsEmpty();
        number.field->SetValue(0);
        number.field->SetEmpty(unset);
    }
    m_ignoreFirstPage.SetValue(QStringLiteral("N"));
    m_docTypeDigit.SetValue(QString::number(m_docType));
}
