#pragma once
// The one advisory lock that programs sharing a file take around it. A file
// replaced by renaming a new one over it cannot carry its own lock (the
// rename gives it a new inode), so the lock sits on the folder that holds it
// (no lock file is left beside the user's files), or, for a store in a
// folder of its own, on a lock file there. Writers take it exclusive,
// readers shared, so a reader never meets a file half replaced and never
// takes another program's save for damage.
//
// Every wait is bounded: a holder that never lets go ends in an error
// naming the file, never in a hang and never in going on without the lock.
//
// Writers are not starved by readers that keep coming: the kernel grants a
// new shared lock while an exclusive one waits, so two programs reading in
// turn could hold a folder for ever. Each taker first passes a gate of the
// lock (a lock of its own in the user's runtime folder, one per locked
// folder or lock file): readers pass it shared and let it go once they hold
// the lock, a writer holds it exclusive until it has the lock, so a waiting
// writer makes new readers wait behind it. A gate that cannot be had only
// costs that order, never the lock itself. A holder never takes the same
// lock again: behind a waiting writer even a second shared take waits.

#include "platform/framework/UniqueFd.h"

#include <QString>

#include <chrono>
#include <functional>

namespace kwvd {

class FileLock
{
public:
    enum class Mode {
        Shared,
        Exclusive
    };

    // Long enough for any save of a shared file to end.
    static constexpr std::chrono::milliseconds kDefaultWait{20000};
    // The wait of every lock not given one; tests shorten it to meet the
    // bound in seconds. Process-wide.
    static std::chrono::milliseconds DefaultWait();
    static void SetDefaultWait(std::chrono::milliseconds wait);

    FileLock() = default;
    FileLock(FileLock&&) noexcept = default;
    FileLock& operator=(FileLock&&) noexcept = default;

    // The lock of the folder that holds path. Throws the CFileException,
    // naming path, of a folder that cannot be opened, or of a lock still
    // held by another at the end of wait (lockViolation).
    static FileLock OnFolderOf(const QString& path, Mode mode, std::chrono::milliseconds wait = DefaultWait());

    // The lock of the lock file lockPath, created when missing. Errors name
    // shownPath (lockPath when empty); a lock file whose folder is missing
    // throws fileNotFound naming that folder.
    static FileLock OnLockFile(const QString& lockPath, Mode mode, std::chrono::milliseconds wait = DefaultWait(),
                               const QString& shownPath = {});

    // The lock of the lock file, or none at once when another holds it
    // (the lock says "another program runs"). Throws as OnLockFile for a
    // lock file that cannot be opened.
    static FileLock TryOnLockFile(const QString& lockPath, Mode mode);

    // Locks a descriptor its caller owns and goes on using (a file changed
    // in place under its own lock); the lock goes when the caller closes it.
    // 0, or the error: EWOULDBLOCK when another still held it at the end
    // of wait.
    static int LockDescriptor(int fd, Mode mode, std::chrono::milliseconds wait = DefaultWait());

    bool IsHeld() const { return m_fd.IsOpen(); }
    // Lets the lock go before the owner ends.
    void Release() { m_fd.Reset(); }

private:
    explicit FileLock(UniqueFd fd) : m_fd(std::move(fd)) {}

    UniqueFd m_fd;
};

// Runs work while this process holds the lock of the folder that holds
// path; work's exceptions pass through once the lock is let go.
void WithFolderLock(const QString& path, const std::function<void()>& work,
                    FileLock::Mode mode = FileLock::Mode::Exclusive);

} // namespace kwvd
