#include "designer/document/ReadAheadFile.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/FileSeek.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

CReadAheadFile::CReadAheadFile(CFile& source)
    : m_source(source), m_block(std::make_unique_for_overwrite<BYTE[]>(kBlockBytes))
{
    SetFilePath(source.GetFilePath());
    m_sourceAt = source.GetPosition();
    m_blockStart = m_sourceAt;
    m_position = m_sourceAt;
    m_length = std::max(source.GetLength(), m_sourceAt);
}

BOOL CReadAheadFile::Open(const QString&, UINT, CFileException*)
{
    throw CNotSupportedException();
}

bool CReadAheadFile::Fill()
{
    if (m_position >= m_length)
        return false;
    m_blockStart = m_position;
    m_blockBytes = 0;
    const UINT wanted = static_cast<UINT>(std::min<ULONGLONG>(kBlockBytes, m_length - m_position));
    UINT got = 0;
    try {
        if (m_sourceAt != m_position)
            m_sourceAt = m_source.Seek(static_cast<LONGLONG>(m_position), CFile::begin);
        got = m_source.Read(m_block.get(), wanted);
    } catch (...) {
        // Whatever the source does after a failure is not trusted.
        m_failure = std::current_exception();
        m_sourceAt = ~ULONGLONG{0};
        throw;
    }
    m_sourceAt += got;
    m_blockBytes = got;
    // Cut while it was read: the data ends here.
    if (got < wanted)
        m_length = m_position + got;
    return got > 0;
}

UINT CReadAheadFile::Read(void* buffer, UINT count)
{
    ThrowIfFailed();
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_position < m_blockStart || m_position >= m_blockStart + m_blockBytes) {
            if (!Fill())
                break;
        }
        const auto offset = static_cast<UINT>(m_position - m_blockStart);
        const UINT n = std::min(count - done, m_blockBytes - offset);
        std::memcpy(out + done, m_block.get() + offset, n);
        done += n;
        m_position += n;
    }
    return done;
}

void CReadAheadFile::Write(const void*, UINT)
{
    throw CNotSupportedException();
}

ULONGLONG CReadAheadFile::Seek(LONGLONG offset, UINT from)
{
    m_position = FileSeekTarget(offset, from, m_position, m_length, GetFilePath());
    return m_position;
}

ULONGLONG CReadAheadFile::GetPosition() const
{
    return m_position;
}

ULONGLONG CReadAheadFile::GetLength() const
{
    return m_length;
}

void CReadAheadFile::SetLength(ULONGLONG)
{
    throw CNotSupportedException();
}

void CReadAheadFile::Flush() {}

void CReadAheadFile::Close() {}

void CReadAheadFile::Abort() {}

void CReadAheadFile::ThrowIfFailed() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}
