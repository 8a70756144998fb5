#pragma once
// A memory file that holds an undo snapshot: the document image while it is
// written or read, and its zlib form at rest.
//
// The buffer holds either the zlib stream (both lengths non-zero) or the raw
// image (both 0). GetLength() is the stored size the document counts. A block
// the file put in place itself is freed with the file.

#include "designer/document/TimeStamp.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MemFile.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CFormElement;
class SnapshotCompressor;
class SnapshotImageReader;

// Where each element stands in a snapshot's image, kept beside it (never in
// it): an undo or redo to a state that differs from the current one in a
// few elements finds them by comparing the two images piece by piece, and
// reads only those again.
struct SnapshotLayout
{
    // One element as the tree was written (a container before its
    // children): its bytes, the number the archive gave it and the count of
    // elements it holds, itself included.
    struct Record
    {
        DWORD start = 0;
        DWORD length = 0;
        DWORD firstId = 0;
        std::uint32_t identity = 0;
        std::uint32_t elements = 1;
    };
    std::vector<Record> records;
    // The element objects the records stand for, while the document holds
    // them as this image has them; empty when not known.
    std::vector<CFormElement*> elements;
    // The classes the archive numbered, in order.
    std::vector<CArchive::NumberedClass> classes;
    // The element tree's bytes (its count first), and the z-order after it.
    DWORD treeStart = 0;
    DWORD treeEnd = 0;
    DWORD zOrderEnd = 0;
    DWORD buildId = 0;
    // The upload the image ends with. A restore keeps the document's own,
    // and an export may keep this snapshot as the newest: what the image
    // holds is known from here, whichever step brings it back.
    CTimeStamp uploadTime;
    QString uploadPath;
};

class CCompressedMemFile : public CMemFile
{
    KWVD_DECLARE_DYNAMIC(CCompressedMemFile)

public:
    explicit CCompressedMemFile(UINT growBytes = 1024);
    ~CCompressedMemFile() override;

    CCompressedMemFile(const CCompressedMemFile&) = delete;
    CCompressedMemFile& operator=(const CCompressedMemFile&) = delete;

    // Replaces the image by its zlib form and stops further growth. When zlib
    // fails the image stays as it is, uncompressed, and still counts. Does
    // nothing to a file already compressed or to an empty one (an empty image
    // has nothing to inflate back to).
    void Compress();
    // Replaces the zlib form by the image; nothing for raw data. A stream
    // that does not inflate to exactly its recorded length throws
    // CArchiveException and leaves the compressed form in place.
    void Decompress();
    // The image for reading while the file keeps its stored form, so there
    // is nothing to compress again afterwards: a fixed-size file over the
    // image inflated into a block of its own, or over the raw data itself
    // (valid until this file changes). Throws as Decompress() does.
    std::unique_ptr<CMemFile> OpenImage() const;

    BOOL IsCompressed() const { return m_uncompressedLength != 0 && m_compressedLength != 0; }
    DWORD GetUncompressedLength() const { return m_uncompressedLength; }
    DWORD GetCompressedLength() const { return m_compressedLength; }

    void Close() override;
    void Abort() override;

    // The identities of the elements the image holds, in the order a read
    // lists them, kept beside the image (never in it) as runs of
    // consecutive numbers.
    void SetElementIdentities(const std::vector<std::uint32_t>& identities);
    std::vector<std::uint32_t> GetElementIdentities() const;
    // The layout of the image, when it was recorded.
    void SetLayout(std::unique_ptr<SnapshotLayout> layout) { m_layout = std::move(layout); }
    const SnapshotLayout* GetLayout() const { return m_layout.get(); }
    SnapshotLayout* GetLayout() { return m_layout.get(); }

private:
    friend class SnapshotCompressor;
    friend class SnapshotImageReader;
    class SnapshotImageReader;

    // The block is ours alone: nobody may swap it from outside.
    using CMemFile::Attach;
    using CMemFile::Detach;

    // Throws when the stored form is not the whole stream it was: the
    // snapshot was damaged in memory.
    void RequireWholeStream() const;
    // The image inflated into a malloc'd block of m_uncompressedLength
    // bytes; throws as Decompress() does.
    BYTE* Inflate() const;
    // Takes the file's block (whoever allocated it) as one we free.
    BYTE* TakeBlock();
    void PutBlock(BYTE* block, UINT length);
    void FreeOwnBlock();

    // (first, count) for each run of identities.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_identityRuns;
    std::unique_ptr<SnapshotLayout> m_layout;
    DWORD m_uncompressedLength = 0;
    DWORD m_compressedLength = 0;
    // A block put in place with Attach: CMemFile leaves freeing it to us.
    BYTE* m_ownBlock = nullptr;
};

// The file a document image is stored into when a snapshot is taken: the
// bytes go straight through one zlib stream, at compress()'s level and
// settings, into an output block. Stream and block live from one snapshot
// to the next, so a snapshot neither holds its image whole nor sets zlib up
// anew each time; the snapshot made is the one Compress() would make of the
// same image.
class SnapshotCompressor : public CFile
{
public:
    SnapshotCompressor();
    ~SnapshotCompressor() override;

    SnapshotCompressor(const SnapshotCompressor&) = delete;
    SnapshotCompressor& operator=(const SnapshotCompressor&) = delete;

    // Starts a new image, dropping any unfinished one; false when zlib
    // cannot be set up.
    bool Begin();
    // Past 4 GB of image throws CFileException diskFull, as a memory file.
    void Write(const void* buffer, UINT count) override;
    // The image written since Begin as a snapshot at rest (raw and empty
    // for an empty image); null when zlib failed on the way.
    std::unique_ptr<CCompressedMemFile> Finish();

private:
    struct Stream;

    bool Deflate(const BYTE* input, UINT count, int flush);
    bool GrowOutput();

    std::unique_ptr<Stream> m_stream;
    BYTE* m_output = nullptr; // malloc'd, m_outputCapacity bytes
    size_t m_outputCapacity = 0;
    ULONGLONG m_imageLength = 0;
    bool m_failed = false;
};

// The image of a snapshot read as a stream, inflated straight into the
// reader's buffer as it is read: a whole document's image is never held at
// once, so reading it back through a buffer that stays in the processor's
// cache (CReadAheadFile) touches no block as large as the image. The
// snapshot must outlive the reader and not change meanwhile. A seek back
// inflates again from the start. A stream that turns out damaged, or longer
// or shorter than its recorded length, throws CArchiveException
// genericException when the read reaches the damage, or at the latest from
// ReadToEnd.
class SnapshotImageReader : public CFile
{
public:
    // Throws as CCompressedMemFile::OpenImage() does for a stored form that
    // is not whole.
    explicit SnapshotImageReader(const CCompressedMemFile& snapshot);
    ~SnapshotImageReader() override;

    SnapshotImageReader(const SnapshotImageReader&) = delete;
    SnapshotImageReader& operator=(const SnapshotImageReader&) = delete;

    UINT Read(void* buffer, UINT count) override;
    // Read only: throws CFileException accessDenied.
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_length; }

    // Inflates what was not read yet and checks that the stream is whole and
    // of its recorded length; throws CArchiveException otherwise.
    void ReadToEnd();

private:
    struct Stream;

    void Restart();
    // Reads and drops up to target (at most the length).
    void SkipTo(ULONGLONG target);

    const BYTE* m_source;
    UINT m_sourceLength;
    ULONGLONG m_length;
    bool m_compressed;
    std::unique_ptr<Stream> m_stream;
    ULONGLONG m_position = 0;
};
