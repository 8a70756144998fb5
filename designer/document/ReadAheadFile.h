#pragma once
// A file read front to back through one block of memory that is filled
// again as the reading moves on: a file of any size is read from memory
// that stays in the processor's caches, and is never held whole. Seeking
// works anywhere; a seek out of the block fills it again from there.
//
// The length is the source's when the reading starts. A source that turns
// out shorter (cut while it is read) ends where its data does. A failed
// read throws the source's CFileException, and Failed() tells so from then
// on: the reading stopped short of what the file holds.
//
// Reading only: writing or changing the length throws
// CNotSupportedException. The source must stay open while this is read.

#include "platform/framework/File.h"

#include <exception>
#include <memory>

class CReadAheadFile : public CFile
{
public:
    static constexpr UINT kBlockBytes = 256 * 1024;

    // Reads source from where it stands to its end.
    explicit CReadAheadFile(CFile& source);

    BOOL Open(const QString& path, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    bool Failed() const { return m_failure != nullptr; }
    // Throws the read failure again; nothing when there was none.
    void ThrowIfFailed() const;

private:
    // Fills the block from the position; false at the end of the data.
    bool Fill();

    CFile& m_source;
    std::unique_ptr<BYTE[]> m_block;
    ULONGLONG m_blockStart = 0; // the file position of the block's first byte
    UINT m_blockBytes = 0;      // bytes of the block that hold data
    ULONGLONG m_sourceAt = 0;   // where the source stands
    ULONGLONG m_length = 0;
    ULONGLONG m_position = 0;
    std::exception_ptr m_failure;
};
