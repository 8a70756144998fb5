#include "platform/framework/FileLock.h"

#include "platform/framework/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace kwvd {

namespace {

int LockOperation(FileLock::Mode mode)
{
    return mode == FileLock::Mode::Shared ? LOCK_SH : LOCK_EX;
}

// Tries until the lock is had or wait is over; false with errno set to
// EWOULDBLOCK when another still holds it at the end, or to the error.
bool Acquire(int fd, FileLock::Mode mode, std::chrono::milliseconds wait)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(fd, LockOperation(mode) | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return false;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        // Short at first: a save holds the lock for a few milliseconds.
        std::this_thread::sleep_for(
            std::min<Clock::duration>(pause, std::chrono::duration_cast<Clock::duration>(deadline - now)));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

[[noreturn]] void ThrowLockError(int osError, const QString& shownPath)
{
    if (osError == EWOULDBLOCK)
        AfxThrowFileException(CFileException::lockViolation, osError, shownPath);
    AfxThrowFileException(CFileException::OsErrorToException(osError), osError, shownPath);
}

UniqueFd OpenLockFile(const QString& lockPath, const QString& shown)
{
    UniqueFd fd(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.IsOpen()) {
        const int osError = errno;
        // The folder the file belongs in is missing: name the folder, so the
        // user looks for it and not at permissions.
        if (osError == ENOENT || osError == ENOTDIR)
            AfxThrowFileException(CFileException::fileNotFound, osError, QFileInfo(lockPath).absolutePath());
        AfxThrowFileException(CFileException::OsErrorToException(osError), osError, shown);
    }
    return fd;
}

} // namespace

FileLock FileLock::OnFolderOf(const QString& path, Mode mode, std::chrono::milliseconds wait)
{
    const QString folder = QFileInfo(path).absolutePath();
    UniqueFd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen())
        ThrowLockError(errno, path);
    if (!Acquire(fd.Get(), mode, wait))
        ThrowLockError(errno, path);
    return FileLock(std::move(fd));
}

FileLock FileLock::OnLockFile(const QString& lockPath, Mode mode, std::chrono::milliseconds wait,
                              const QString& shownPath)
{
    const QString shown = shownPath.isEmpty() ? lockPath : shownPath;
    UniqueFd fd = OpenLockFile(lockPath, shown);
    if (!Acquire(fd.Get(), mode, wait))
        ThrowLockError(errno, shown);
    return FileLock(std::move(fd));
}

FileLock FileLock::TryOnLockFile(const QString& lockPath, Mode mode)
{
    UniqueFd fd = OpenLockFile(lockPath, lockPath);
    if (!Acquire(fd.Get(), mode, std::chrono::milliseconds(0))) {
        if (errno == EWOULDBLOCK)
            return {};
        ThrowLockError(errno, lockPath);
    }
    return FileLock(std::move(fd));
}

int FileLock::LockDescriptor(int fd, Mode mode, std::chrono::milliseconds wait)
{
    return Acquire(fd, mode, wait) ? 0 : errno;
}

void WithFolderLock(const QString& path, const std::function<void()>& work, FileLock::Mode mode)
{
    const FileLock lock = FileLock::OnFolderOf(path, mode);
    work();
}

} // namespace kwvd
