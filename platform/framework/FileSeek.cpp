#include "platform/framework/FileSeek.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <cerrno>

ULONGLONG FileSeekTarget(LONGLONG offset, UINT from, ULONGLONG position, ULONGLONG length, const QString& path)
{
    LONGLONG base;
    switch (from) {
    case CFile::begin:
        base = 0;
        break;
    case CFile::current:
        base = static_cast<LONGLONG>(position);
        break;
    case CFile::end:
        base = static_cast<LONGLONG>(length);
        break;
    default:
        AfxThrowFileException(CFileException::badSeek, EINVAL, path);
    }
    LONGLONG target;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, path);
    return static_cast<ULONGLONG>(target);
}
