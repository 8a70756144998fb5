#pragma once
// A file that several processes change by re-reading it, merging their own
// changes and renaming a new file over it cannot carry its lock itself: the
// rename gives it a new inode. Its folder carries the lock instead, so no
// lock file is left beside the user's files.

#include <QString>

#include <functional>

namespace kwvd {

// Runs work while this process holds the exclusive advisory lock of the
// folder that holds path, waiting for another holder to let it go. Throws
// the CFileException (naming path) of a folder that cannot be opened or
// locked; work's exceptions pass through once the lock is let go.
void WithFolderLock(const QString& path, const std::function<void()>& work);

} // namespace kwvd
