#pragma once
// Where a seek lands in a file that keeps its own position (a memory file, a
// read-ahead view): offset from the start, the position or the length, as
// from says. An unknown origin or a place before the start throws
// CFileException badSeek (EINVAL) with the path; nothing moves then.

#include "platform/framework/Types.h"

#include <QString>

ULONGLONG FileSeekTarget(LONGLONG offset, UINT from, ULONGLONG position, ULONGLONG length, const QString& path);
