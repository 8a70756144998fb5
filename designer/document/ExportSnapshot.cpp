// The newest undo snapshot against the document as it stands. After an
// export: taking it again costs about twice the export itself, and an
// export under the same name changes nothing a restore reads back but the
// upload, which a restore keeps as it is on the host: then the snapshot in
// place is the current state already. After a change: one that changed
// nothing a restore reads back is no undo step.

#include "designer/document/CompressedMemFile.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/elements/FormElement.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/images/ResourceManager.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MemFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Takes an image as it is written and compares it, byte for byte, with a
// snapshot's image inflated alongside: neither is held whole. Comparing
// stops at the first difference; a snapshot that does not read back
// differs there.
class ImageComparer : public CFile
{
public:
    explicit ImageComparer(const CCompressedMemFile& snapshot) : m_reader(snapshot) {}

    void Write(const void* buffer, UINT count) override
    {
        const auto* bytes = static_cast<const BYTE*>(buffer);
        UINT done = 0;
        while (m_same && done != count) {
            const UINT piece = std::min<UINT>(count - done, sizeof m_block);
            UINT got = 0;
            try {
                got = m_reader.Read(m_block, piece);
            } catch (...) {
                got = 0;
            }
            // Mostly the same: the library's compare finds that fastest.
            if (got == piece && std::memcmp(m_block, bytes + done, piece) == 0) {
                done += piece;
                continue;
            }
            const UINT equal = static_cast<UINT>(std::mismatch(m_block, m_block + got, bytes + done).first - m_block);
            if (equal != piece) {
                m_same = false;
                m_firstDifference = m_written + done + equal;
            }
            done += piece;
        }
        m_written += count;
    }

    // Whether the whole image was written and nothing else; a damaged
    // snapshot throws.
    bool Same()
    {
        if (!m_same || m_reader.GetPosition() != m_reader.GetLength())
            return false;
        m_reader.ReadToEnd();
        return true;
    }

    // The bytes written before the first that differs (all of them when
    // none did).
    ULONGLONG EqualPrefix() const { return m_same ? m_written : m_firstDifference; }
    ULONGLONG Written() const { return m_written; }
    ULONGLONG SnapshotLength() const { return m_reader.GetLength(); }

private:
    SnapshotImageReader m_reader;
    BYTE m_block[16384];
    bool m_same = true;
    ULONGLONG m_written = 0;
    ULONGLONG m_firstDifference = 0;
};

// The bytes the image ends with after its element tree: the Build ID and
// the upload.
ULONGLONG BuildIdAndUploadBytes(const CTimeStamp& uploadTime, const QString& uploadPath)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    DWORD buildId = 0;
    CTimeStamp time = uploadTime;
    ar << buildId;
    time.Serialize(ar);
    ar << uploadPath;
    ar.Close();
    return file.GetLength();
}

struct Upload
{
    CTimeStamp time;
    QString path;
};

// The upload a snapshot's image ends with, as its layout recorded it.
Upload HeldUpload(const CCompressedMemFile& snapshot, Upload unknown)
{
    if (const SnapshotLayout* layout = snapshot.GetLayout())
        return {layout->uploadTime, layout->uploadPath};
    return unknown;
}

} // namespace

bool CDesignerDoc::SnapshotMatches(const CCompressedMemFile& newest, const CTimeStamp& uploadTime,
                                   const QString& uploadPath)
{
    struct UploadSwap
    {
        CDesignerDoc& doc;
        CTimeStamp time;
        QString path;
        ~UploadSwap()
        {
            doc.m_uploadTime = time;
            doc.m_uploadPath = path;
        }
    } swap{*this, m_uploadTime, m_uploadPath};
    m_uploadTime = uploadTime;
    m_uploadPath = uploadPath;

    std::vector<CFormElement*> order;
    try {
        ImageComparer image(newest);
        StoreSnapshotImage(image, order);
        if (!image.Same())
            return false;
    } catch (...) {
        // A snapshot that does not read back is no match: it is replaced.
        return false;
    }
    const std::vector<std::uint32_t> identities = newest.GetElementIdentities();
    return std::equal(
        order.begin(), order.end(), identities.begin(), identities.end(),
        [](const CFormElement* element, std::uint32_t identity) { return ElementIdentity(element) == identity; });
}

QByteArray CDesignerDoc::ExportPreparedState()
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << m_wvdName.GetValue() << m_resourceLibrary.GetValue() << m_fontGroup.GetValue() << m_orientation.GetValue()
       << m_border.GetValue();
    const CFontManager* fonts = m_pOutputPage != nullptr ? m_pOutputPage->GetFontManager() : nullptr;
    ar << static_cast<BYTE>(fonts != nullptr) << (fonts != nullptr ? fonts->GetFontGroupName() : QString());
    ar << static_cast<BYTE>(m_pResources != nullptr)
       << (m_pResources != nullptr ? m_pResources->GetLibrary() : QString());
    // The whole device: what its setters derive goes along.
    COutputDevice* device = m_pOutputDevices != nullptr ? m_pOutputDevices->FindExportDevice() : nullptr;
    ar << static_cast<BYTE>(device != nullptr);
    if (device != nullptr)
        device->Serialize(ar);
    ar.Close();
    return QByteArray(reinterpret_cast<const char*>(file.GetContents()), static_cast<qsizetype>(file.GetLength()));
}

bool CDesignerDoc::MayKeepNewestSnapshot() const
{
    return !m_changedWithoutSnapshot && !m_undoList.IsEmpty() && Preferences().MaximumUndoBufferSize > 0;
}

bool CDesignerDoc::NewestKnownCurrent() const
{
    return m_newestCurrent != nullptr && m_changeCount == m_newestCurrentAt && !m_undoList.IsEmpty()
           && m_undoList.GetHead() == m_newestCurrent;
}

void CDesignerDoc::KnowNewestCurrent()
{
    m_newestCurrent = m_undoList.IsEmpty() ? nullptr : m_undoList.GetHead();
    m_newestCurrentAt = m_changeCount;
}

bool CDesignerDoc::NewestSnapshotIsCurrent(const CTimeStamp& uploadTimeBefore, const QString& uploadPathBefore)
{
    if (m_undoList.IsEmpty() || Preferences().MaximumUndoBufferSize <= 0)
        return false;
    const auto* newest = static_cast<const CCompressedMemFile*>(m_undoList.GetHead());
    if (newest == nullptr)
        return false;
    ++m_exportSnapshotChecks;
    // The upload the newest holds is the one its layout names (an earlier
    // export may have kept it in place), else the one before this export. A
    // wrong guess only fails the match, which then costs the snapshot taken
    // again.
    const Upload held = HeldUpload(*newest, {uploadTimeBefore, uploadPathBefore});
    return SnapshotMatches(*newest, held.time, held.path);
}

void CDesignerDoc::RefreshNewestSnapshotAfterUpload(const CTimeStamp& uploadTimeBefore, const QString& uploadPathBefore)
{
    if (m_undoList.IsEmpty() || Preferences().MaximumUndoBufferSize <= 0
        || NewestSnapshotIsCurrent(uploadTimeBefore, uploadPathBefore))
        return;
    RefreshNewestSnapshot();
}

bool CDesignerDoc::TakeSnapshotOfChange()
{
    if (m_undoList.IsEmpty() || m_changedWithoutSnapshot || Preferences().MaximumUndoBufferSize <= 0) {
        TakeUndoSnapshot();
        return true;
    }
    const auto* newest = static_cast<const CCompressedMemFile*>(m_undoList.GetHead());
    std::optional<ImageComparer> comparer;
    try {
        if (newest != nullptr)
            comparer.emplace(*newest);
    } catch (...) {
        // A snapshot that does not read back is replaced.
    }
    if (!comparer) {
        TakeUndoSnapshot();
        return true;
    }
    std::unique_ptr<CCompressedMemFile> snapshot(CreateSnapshot(&*comparer));
    if (!snapshot) {
        TakeUndoSnapshot();
        return true;
    }
    // The newest may hold another upload than the document's; a wrong guess
    // only takes a step.
    const Upload held = HeldUpload(*newest, {m_uploadTime, m_uploadPath});
    const ULONGLONG tailNow = BuildIdAndUploadBytes(m_uploadTime, m_uploadPath);
    const ULONGLONG tailNewest = BuildIdAndUploadBytes(held.time, held.path);
    const ULONGLONG written = comparer->Written();
    const ULONGLONG length = comparer->SnapshotLength();
    bool same = written >= tailNow && length >= tailNewest && written - tailNow == length - tailNewest
                && comparer->EqualPrefix() >= written - tailNow;
    if (same) {
        const std::vector<std::uint32_t> before = newest->GetElementIdentities();
        const std::vector<std::uint32_t> now = snapshot->GetElementIdentities();
        same = before == now;
    }
    if (same)
        return false;
    PushSnapshot(snapshot.release());
    return true;
}

void CDesignerDoc::FoldEditSteps(const std::vector<const CObject*>& steps, DWORD buildIdBefore)
{
    if (steps.empty() || m_changeDepth != 0 || m_changedWithoutSnapshot
        || static_cast<size_t>(m_undoList.GetCount()) < steps.size() + 1)
        return;
    auto position = m_undoList.begin();
    for (auto step = steps.rbegin(); step != steps.rend(); ++step, ++position)
        if (*position != *step)
            return;
    // The head stays: it is the document as it stands.
    position = std::next(m_undoList.begin());
    for (size_t i = 1; i < steps.size(); ++i) {
        auto* snapshot = static_cast<CCompressedMemFile*>(*position);
        position = m_undoList.RemoveAt(position);
        DropSnapshot(snapshot);
    }
    const auto* before = static_cast<const CCompressedMemFile*>(*position);
    const DWORD buildIdNow = m_buildId;
    m_buildId = buildIdBefore;
    if (before != nullptr && SnapshotMatches(*before, m_uploadTime, m_uploadPath)) {
        DropSnapshot(static_cast<CCompressedMemFile*>(m_undoList.RemoveHead()));
    } else {
        m_buildId = buildIdNow;
    }
    FollowSavedState();
}
