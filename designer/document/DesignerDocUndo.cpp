// Undo and redo through whole-document snapshots.

#include "designer/document/CompressedMemFile.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/ReadAheadFile.h"
#include "designer/document/TreeState.h"
#include "designer/elements/FormElement.h"
#include "designer/preferences/Preferences.h"
#include "platform/framework/Archive.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>

namespace {

constexpr UINT kSnapshotGrowBytes = 1024;
constexpr UINT kSnapshotArchiveBuffer = 4096;
constexpr ULONGLONG kMegabyte = 1048576;

QString DescribeCurrentException()
{
    try {
        throw;
    } catch (const CException& error) {
        return error.GetErrorMessage();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

QString RestoreFailedMessage(const QString& reason)
{
    return QStringLiteral("The document could not be restored from the undo history.\n%1\n"
                          "It was put back as it was before.")
        .arg(reason);
}

QString RecoveryFailedMessage(const QString& reason, const QString& recoveryReason)
{
    return QStringLiteral("The document could not be restored from the undo history.\n%1\n"
                          "Putting it back as it was failed too:\n%2\n"
                          "A new document was started; no file on disk was changed.")
        .arg(reason, recoveryReason);
}

// Writes to two files at once: the snapshot, and what compares it.
class TeeFile : public CFile
{
public:
    TeeFile(CFile& first, CFile& second) : m_first(first), m_second(second) {}

    void Write(const void* buffer, UINT count) override
    {
        m_first.Write(buffer, count);
        m_second.Write(buffer, count);
    }

private:
    CFile& m_first;
    CFile& m_second;
};

void StoreImage(CDesignerDoc& doc, CFile& file)
{
    CArchive ar(&file, CArchive::store, kSnapshotArchiveBuffer);
    ar.m_pDocument = &doc;
    try {
        doc.Serialize(ar);
        ar.Close();
    } catch (...) {
        ar.Abort();
        throw;
    }
}

// Before the contents go: the explorer records its look into the state, and
// no window keeps a selected element.
void AnnounceRestore(CDesignerDoc& doc, CTreeState& treeState)
{
    doc.BroadcastHint(DocumentHint::RestoreBegins, &treeState);
    doc.BroadcastHint(DocumentHint::SelectionChanged, nullptr);
}

} // namespace

void CDesignerDoc::ForgetSnapshotBytes(ULONGLONG bytes)
{
    m_snapshotBytes = m_snapshotBytes < bytes ? 0 : m_snapshotBytes - bytes;
}

void CDesignerDoc::DropSnapshot(CCompressedMemFile* snapshot)
{
    if (snapshot == nullptr)
        return;
    // A later snapshot may be made at the same address.
    if (m_savedState == snapshot)
        m_savedState = nullptr;
    ForgetSnapshotBytes(snapshot->GetLength());
    delete snapshot;
}

void CDesignerDoc::ClearSnapshotList(CObList& list)
{
    for (CObject* item : list)
        DropSnapshot(static_cast<CCompressedMemFile*>(item));
    list.RemoveAll();
}

void CDesignerDoc::StoreSnapshotImage(CFile& file, std::vector<CFormElement*>& order)
{
    struct Listing
    {
        std::vector<CFormElement*>*& sink;
        ~Listing() { sink = nullptr; }
    } listing{m_reloadOrder};
    order.clear();
    m_reloadOrder = &order;
    StoreImage(*this, file);
}

CCompressedMemFile* CDesignerDoc::CreateSnapshot(CFile* alongside)
{
    // The writing lists the elements in the order a read lists them again:
    // their identities go beside the image in that order.
    std::vector<CFormElement*> order;
    auto layout = std::make_unique<SnapshotLayout>();
    struct Recording
    {
        SnapshotLayout*& sink;
        ~Recording() { sink = nullptr; }
    } recording{m_treeLayout};
    auto store = [&](CFile& file) {
        *layout = {};
        m_treeLayout = layout.get();
        if (alongside == nullptr) {
            StoreSnapshotImage(file, order);
            return;
        }
        TeeFile both(file, *alongside);
        StoreSnapshotImage(both, order);
    };
    std::unique_ptr<CCompressedMemFile> snapshot;
    if (!m_snapshotCompressor)
        m_snapshotCompressor = std::make_unique<SnapshotCompressor>();
    if (m_snapshotCompressor->Begin()) {
        store(*m_snapshotCompressor);
        snapshot = m_snapshotCompressor->Finish();
    }
    if (!snapshot) {
        // Without zlib the image is kept as it stands.
        snapshot = std::make_unique<CCompressedMemFile>(kSnapshotGrowBytes);
        store(*snapshot);
        snapshot->Compress();
    }
    std::vector<std::uint32_t> identities;
    identities.reserve(order.size());
    for (const CFormElement* element : order)
        identities.push_back(ElementIdentity(element));
    snapshot->SetElementIdentities(identities);
    snapshot->SetLayout(std::move(layout));
    return snapshot.release();
}

void CDesignerDoc::TakeIdentitiesFrom(const CCompressedMemFile& snapshot)
{
    // Read back in the order they were listed; a list that does not match
    // leaves the elements new identities.
    const std::vector<std::uint32_t> identities = snapshot.GetElementIdentities();
    if (identities.size() != size_t(m_elements.GetCount()))
        return;
    size_t next = 0;
    for (CObject* object : m_elements)
        static_cast<CFormElement*>(object)->m_places.identity = identities[next++];
}

void CDesignerDoc::TakeUndoSnapshot()
{
    const int megabytes = Preferences().MaximumUndoBufferSize;
    if (megabytes <= 0) {
        ClearSnapshotList(m_undoList);
        ClearSnapshotList(m_redoList);
        return;
    }
    PushSnapshot(CreateSnapshot());
}

void CDesignerDoc::PushSnapshot(CCompressedMemFile* snapshot)
{
    const int megabytes = Preferences().MaximumUndoBufferSize;
    const ULONGLONG limit = megabytes > 0 ? static_cast<ULONGLONG>(megabytes) * kMegabyte : 0;
    ClearSnapshotList(m_redoList);
    if (snapshot == nullptr)
        return;
    m_changedWithoutSnapshot = false;

    // The limit is applied before the new one counts, so the newest always
    // stays even when it alone is over the limit.
    while (m_snapshotBytes > limit) {
        if (m_undoList.IsEmpty()) {
            m_snapshotBytes = 0;
            break;
        }
        auto* oldest = static_cast<CCompressedMemFile*>(m_undoList.RemoveTail());
        if (oldest == nullptr) {
            m_snapshotBytes = 0;
            continue;
        }
        DropSnapshot(oldest);
    }

    m_snapshotBytes += snapshot->GetLength();
    m_undoList.AddHead(snapshot);
}

bool CDesignerDoc::IsAtSavedState() const
{
    return !m_changedWithoutSnapshot && !m_undoList.IsEmpty() && m_savedState != nullptr
           && m_undoList.GetHead() == m_savedState;
}

void CDesignerDoc::FollowSavedState()
{
    // Without an undo history nothing tells the states apart: the mark stays
    // as the changes set it.
    if (m_undoList.IsEmpty() || Preferences().MaximumUndoBufferSize <= 0)
        return;
    PutModifiedFlag(IsAtSavedState() ? FALSE : TRUE);
}

void CDesignerDoc::RefreshNewestSnapshot()
{
    if (m_undoList.IsEmpty() || Preferences().MaximumUndoBufferSize <= 0)
        return;
    CCompressedMemFile* snapshot = CreateSnapshot();
    if (snapshot == nullptr)
        return;
    auto* newest = static_cast<CCompressedMemFile*>(m_undoList.RemoveHead());
    const bool wasSaved = newest != nullptr && newest == m_savedState;
    DropSnapshot(newest);
    m_snapshotBytes += snapshot->GetLength();
    m_undoList.AddHead(snapshot);
    m_changedWithoutSnapshot = false;
    // The state saved stays marked only when nothing was changed since.
    if (wasSaved && !IsModified())
        m_savedState = snapshot;
}

void CDesignerDoc::ReadSnapshot(CCompressedMemFile& snapshot)
{
    // Read beside the stored form, which stays as it is: compressing the
    // image again would cost as much as taking the snapshot did.
    SnapshotImageReader stream(snapshot);
    CReadAheadFile image(stream);
    CArchive ar(&image, CArchive::load, kSnapshotArchiveBuffer);
    ar.m_pDocument = this;
    try {
        Serialize(ar);
        ar.Close();
        // Damage past what the document reads still refuses the snapshot.
        stream.ReadToEnd();
    } catch (...) {
        ar.Abort();
        throw;
    }
}

std::vector<HeldNotice> CDesignerDoc::ReloadFromSnapshot(CCompressedMemFile& snapshot)
{
    // The zoom fields are the panes' zoom, kept here for the file; a fit
    // stores them without a snapshot, and a restore leaves the panes as they
    // are. Read back from an older snapshot they would name a zoom no pane
    // shows, and the next save would write it.
    struct PaneZoom
    {
        CDesignerDoc& doc;
        const int source[2], dest[2], sourceFit, destFit;
        ~PaneZoom()
        {
            std::copy(std::begin(source), std::end(source), doc.m_sourceZoom);
            std::copy(std::begin(dest), std::end(dest), doc.m_destZoom);
            doc.m_sourceFit = sourceFit;
            doc.m_destFit = destFit;
        }
    } keep{*this, {m_sourceZoom[0], m_sourceZoom[1]}, {m_destZoom[0], m_destZoom[1]}, m_sourceFit, m_destFit};
    SuppressUpdates();
    BeginQuietRead();
    try {
        DeleteContents();
        ReadSnapshot(snapshot);
        TakeIdentitiesFrom(snapshot);
        NameLayoutElements(snapshot);
    } catch (...) {
        // What a failed read had to say is about a state that is gone.
        EndQuietRead();
        ResumeUpdates();
        throw;
    }
    std::vector<HeldNotice> held = EndQuietRead();
    ResumeUpdates();
    return held;
}

void CDesignerDoc::RestoreSnapshot(CCompressedMemFile* snapshot)
{
    if (snapshot == nullptr)
        return;

    // A restore is no change: nothing in it may count or snapshot.
    m_changeDepth = 1;
    NoteChange();
    m_dirty = FALSE;
    // The last upload happened on the host; undo and redo cannot take it
    // back.
    const CTimeStamp uploadTime = m_uploadTime;
    const QString uploadPath = m_uploadPath;
    // The explorer's look, carried across the rebuild of its tree.
    CTreeState treeState(this);
    std::vector<HeldNotice> held;
    try {
        AnnounceRestore(*this, treeState);
        held = ReloadFromSnapshot(*snapshot);
    } catch (...) {
        m_changeDepth = 0;
        m_dirty = FALSE;
        throw;
    }
    ++m_restoreCounts.whole;
    m_changeDepth = 0;
    m_dirty = FALSE;
    m_uploadTime = uploadTime;
    m_uploadPath = uploadPath;

    BroadcastHint(DocumentHint::RestoreEnds, &treeState);
    ShowHeldNotices(held);
}

void CDesignerDoc::RollBackTo(CCompressedMemFile& before, BOOL dirty)
{
    // The change that failed runs inside a transaction, which stays open;
    // reading back counts as nothing within it.
    const int depth = m_changeDepth;
    BeginChange();
    CTreeState treeState(this);
    try {
        // Anything the reading says is about a state the user already had.
        AnnounceRestore(*this, treeState);
        ReloadFromSnapshot(before);
    } catch (...) {
        m_changeDepth = depth;
        m_dirty = dirty;
        throw;
    }
    m_changeDepth = depth;
    m_dirty = dirty;
    BroadcastHint(DocumentHint::RestoreEnds, &treeState);
}

void CDesignerDoc::RecoverFromFailedRestore(CCompressedMemFile* before, const QString& reason)
{
    try {
        if (before == nullptr)
            AfxThrowArchiveException(CArchiveException::genericException);
        RestoreSnapshot(before);
        Prompts().MessageBox(RestoreFailedMessage(reason), {}, MB_OK | MB_ICONEXCLAMATION);
        return;
    } catch (...) {
        const QString recoveryReason = DescribeCurrentException();
        // Nothing trustworthy is left in memory. A new document has no path,
        // so it cannot be saved over the user's file by mistake.
        OnNewDocument();
        Prompts().MessageBox(RecoveryFailedMessage(reason, recoveryReason), {}, MB_OK | MB_ICONSTOP);
    }
}

void CDesignerDoc::OnEditUndo()
{
    if (!CanUndo())
        return;
    CWaitCursor wait;
    auto* current = static_cast<CCompressedMemFile*>(m_undoList.RemoveHead());
    m_redoList.AddHead(current);
    QString reason;
    try {
        auto* target = static_cast<CCompressedMemFile*>(m_undoList.GetHead());
        if (current == nullptr || target == nullptr || !RestoreInPlace(*current, *target))
            RestoreSnapshot(target);
        m_changedWithoutSnapshot = false;
        FollowSavedState();
        return;
    } catch (...) {
        reason = DescribeCurrentException();
    }
    m_redoList.RemoveHead();
    m_undoList.AddHead(current);
    RecoverFromFailedRestore(current, reason);
}

void CDesignerDoc::OnEditRedo()
{
    if (!CanRedo())
        return;
    CWaitCursor wait;
    auto* before = static_cast<CCompressedMemFile*>(m_undoList.GetHead());
    auto* next = static_cast<CCompressedMemFile*>(m_redoList.RemoveHead());
    m_undoList.AddHead(next);
    QString reason;
    try {
        if (before == nullptr || next == nullptr || !RestoreInPlace(*before, *next))
            RestoreSnapshot(next);
        m_changedWithoutSnapshot = false;
        FollowSavedState();
        return;
    } catch (...) {
        reason = DescribeCurrentException();
    }
    m_undoList.RemoveHead();
    m_redoList.AddHead(next);
    RecoverFromFailedRestore(before, reason);
}
