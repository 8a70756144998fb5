#include "platform/framework/FileLock.h"

#include "platform/framework/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kwvd {

namespace {

int LockOperation(FileLock::Mode mode)
{
    return mode == FileLock::Mode::Shared ? LOCK_SH : LOCK_EX;
}

using Clock = std::chrono::steady_clock;

std::atomic<std::chrono::milliseconds::rep> g_defaultWait{FileLock::kDefaultWait.count()};

// Tries until the lock is had or the deadline passed; false with errno set
// to EWOULDBLOCK when another still holds it at the end, or to the error.
bool AcquireBy(int fd, int operation, Clock::time_point deadline)
{
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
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

// The folder of the gates: the user's runtime folder, else one of the
// user's own in the temporary folder; empty when neither can be had.
const std::string& GateFolder()
{
    static const std::string folder = [] {
        std::string base;
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
            base = runtime;
        else
            base = "/tmp";
        std::string gates = base + "/kwvd-lock-gates-" + std::to_string(::getuid());
        if (::mkdir(gates.c_str(), 0700) != 0 && errno != EEXIST)
            return std::string();
        struct stat info
        {};
        // Another user's folder of that name is not ours to use.
        if (::lstat(gates.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            return std::string();
        return gates;
    }();
    return folder;
}

// The gate of the lock held through fd: not open when it cannot be had.
UniqueFd OpenGate(int fd)
{
    struct stat locked
    {};
    const std::string& folder = GateFolder();
    if (folder.empty() || ::fstat(fd, &locked) != 0)
        return {};
    const std::string path = folder + '/' + std::to_string(static_cast<unsigned long long>(locked.st_dev)) + '-'
                             + std::to_string(static_cast<unsigned long long>(locked.st_ino));
    return UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

// The lock through fd, behind its gate. False with errno set as AcquireBy.
bool Acquire(int fd, FileLock::Mode mode, std::chrono::milliseconds wait)
{
    const Clock::time_point deadline = Clock::now() + wait;
    const int operation = LockOperation(mode);
    // Everyone passes the gate, even to a lock nobody holds: a reader could
    // join other readers while a writer waits, and a writer taking a free
    // lock at once would pass the writer already waiting for it.
    const UniqueFd gate = OpenGate(fd);
    if (gate.IsOpen() && !AcquireBy(gate.Get(), operation, deadline)) {
        if (errno != EWOULDBLOCK)
            return AcquireBy(fd, operation, deadline);
        return false;
    }
    return AcquireBy(fd, operation, deadline);
}

} // namespace

std::chrono::milliseconds FileLock::DefaultWait()
{
    return std::chrono::milliseconds(g_defaultWait.load());
}

void FileLock::SetDefaultWait(std::chrono::milliseconds wait)
{
    g_defaultWait.store(wait.count());
}

namespace {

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
