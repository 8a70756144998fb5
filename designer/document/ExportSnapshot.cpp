// The newest undo snapshot after an export. Taking it again costs about
// twice the export itself, and an export under the same name changes
// nothing a restore reads back but the upload, which a restore keeps as it
// is on the host: then the snapshot in place is the current state already.

#include "designer/document/CompressedMemFile.h"
#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/preferences/Preferences.h"

#include <algorithm>
#include <cstring>

namespace {

// Takes an image as it is written and compares it, byte for byte, with a
// snapshot's image inflated alongside: neither is held whole.
class ImageComparer : public CFile
{
public:
    explicit ImageComparer(const CCompressedMemFile& snapshot) : m_reader(snapshot) {}

    void Write(const void* buffer, UINT count) override
    {
        const auto* bytes = static_cast<const BYTE*>(buffer);
        while (m_same && count != 0) {
            const UINT piece = std::min<UINT>(count, sizeof m_block);
            if (m_reader.Read(m_block, piece) != piece || std::memcmp(m_block, bytes, piece) != 0)
                m_same = false;
            bytes += piece;
            count -= piece;
        }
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

private:
    SnapshotImageReader m_reader;
    BYTE m_block[16384];
    bool m_same = true;
};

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

void CDesignerDoc::RefreshNewestSnapshotAfterUpload(const CTimeStamp& uploadTimeBefore, const QString& uploadPathBefore)
{
    if (m_undoList.IsEmpty() || Preferences().MaximumUndoBufferSize <= 0)
        return;
    const auto* newest = static_cast<const CCompressedMemFile*>(m_undoList.GetHead());
    // Which upload the newest holds: the one recorded when an export left it
    // in place, else the one before this export. A wrong guess only fails
    // the match, which then costs the snapshot taken again.
    const bool recorded = newest == m_uploadHeldBy;
    const CTimeStamp heldTime = recorded ? m_uploadHeldTime : uploadTimeBefore;
    const QString heldPath = recorded ? m_uploadHeldPath : uploadPathBefore;
    if (newest != nullptr && SnapshotMatches(*newest, heldTime, heldPath)) {
        m_uploadHeldBy = newest;
        m_uploadHeldTime = heldTime;
        m_uploadHeldPath = heldPath;
        return;
    }
    RefreshNewestSnapshot();
    m_uploadHeldBy = m_undoList.IsEmpty() ? nullptr : m_undoList.GetHead();
    m_uploadHeldTime = m_uploadTime;
    m_uploadHeldPath = m_uploadPath;
}
