#include "platform/framework/SafeFileSave.h"

#include "platform/framework/CrashPoint.h"
#include "platform/framework/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kwvd {

namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

QByteArray nativePath(const QString& path)
{
    return path.toUtf8();
}

QString absolutePathOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The first free name of candidate(0), candidate(1)... made a new empty
// file with the folder's rules (umask), never one that already exists.
// Failures name shownPath. The file is left open for reading in *opened
// when asked for, else closed.
QString createFileBeside(int attempts, const std::function<QString(int)>& candidate, const QString& shownPath,
                         int* opened = nullptr)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString path = candidate(attempt);
        UniqueFd fd(::open(nativePath(path).constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.IsOpen()) {
            if (opened)
                *opened = fd.Release();
            return path;
        }
        const int osError = errno;
        if (osError != EEXIST)
            AfxThrowFileException(CFileException::OsErrorToException(osError), osError, shownPath);
    }
    AfxThrowFileException(CFileException::accessDenied, EEXIST, shownPath);
}

// The temporary files of saves of target are named ".<name>.<base 36>.tmp".
bool isTemporaryOf(const QString& entry, const QString& fileName)
{
    const QString prefix = QLatin1Char('.') + fileName + QLatin1Char('.');
    const QLatin1String suffix(".tmp");
    if (!entry.startsWith(prefix) || !entry.endsWith(suffix) || entry.size() <= prefix.size() + suffix.size())
        return false;
    for (qsizetype i = prefix.size(); i < entry.size() - suffix.size(); ++i) {
        const QChar c = entry.at(i);
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z'))
            return false;
    }
    return true;
}

// A temporary file is marked as in use by an open-file-description lock,
// not by flock: once renamed over the target, the file must carry no lock
// a reader of the target would meet (a reader's shared flock would be
// refused by it). The two kinds of lock do not see each other.
bool lockTemporary(int fd)
{
    struct flock lock
    {};
    lock.l_type = F_RDLCK; // the file is open for reading only
    lock.l_whence = SEEK_SET;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLKW, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Whether a save holds the temporary file's lock.
bool temporaryInUse(int fd)
{
    struct flock lock
    {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

bool sameFile(int fd, const QString& path)
{
    struct stat opened
    {};
    struct stat named
    {};
    return ::fstat(fd, &opened) == 0 && ::lstat(nativePath(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A save holds its temporary file locked from creation to rename, so a
// temporary nobody holds was left by a save that was killed: it goes.
void removeAbandonedTemporaries(const QString& target)
{
    const QFileInfo info(target);
    const QString folderPath = info.absolutePath();
    const QString fileName = info.fileName();
    DIR* folder = ::opendir(nativePath(folderPath).constData());
    if (folder == nullptr)
        return;
    // Only names that begin as the target's temporaries become text.
    const QByteArray prefix = '.' + nativePath(fileName) + '.';
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        if (std::strncmp(entry->d_name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (!isTemporaryOf(name, fileName))
            continue;
        const QString path = folderPath + u'/' + name;
        const UniqueFd fd(::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.IsOpen() && !temporaryInUse(fd.Get()) && sameFile(fd.Get(), path))
            ::unlink(nativePath(path).constData());
    }
    ::closedir(folder);
}

// The temporary file of a save, hidden beside the target, created locked.
// Returns the descriptor holding the lock; *mode is the file's access
// rights when known, else -1.
UniqueFd createTemporaryBeside(const QString& target, const QString& shownPath, bool folderKnown, QString* temporary,
                               int* mode)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!folderKnown && !QFileInfo(folder).isDir())
        AfxThrowFileException(CFileException::badPath, ENOENT, shownPath);
    const auto candidate = [&](int) {
        return folder + QLatin1String("/.") + info.fileName() + QLatin1Char('.')
               + QString::number(QRandomGenerator::global()->generate(), 36) + QLatin1String(".tmp");
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        int opened = -1;
        const QString path = createFileBeside(100, candidate, shownPath, &opened);
        UniqueFd fd(opened);
        // Another save's clean-up may have removed the file between its
        // creation and the lock: then it is no longer ours, and no longer
        // linked (a temporary has no other name). A file system without
        // locks leaves the file unlocked.
        struct stat created
        {};
        const bool locked = lockTemporary(fd.Get());
        const bool seen = locked && ::fstat(fd.Get(), &created) == 0;
        if (!locked || (seen && created.st_nlink > 0)) {
            *temporary = path;
            *mode = seen ? static_cast<int>(created.st_mode & 07777) : -1;
            return fd;
        }
    }
    AfxThrowFileException(CFileException::accessDenied, EEXIST, shownPath);
}

// Makes the rename itself survive a power cut: the folder's entry is on disk.
void syncFolderOf(const QString& target, const QString& shownPath)
{
    const UniqueFd fd(
        ::open(nativePath(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen())
        return;
    if (::fsync(fd.Get()) == 0)
        return;
    const int osError = errno;
    // Some file systems have no folder to force out.
    if (osError != EINVAL && osError != EROFS)
        AfxThrowFileException(CFileException::OsErrorToException(osError), osError, shownPath);
}

// The file a save replaces: a link is followed, so the link stays a link.
QString saveTargetOf(const QString& path, bool isLink)
{
    if (isLink) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        if (!resolved.isEmpty())
            return resolved;
    }
    return absolutePathOf(path);
}

// What a save of path replaces, found with one look at the name and, for
// a link, one at what it names.
struct SaveTarget
{
    QString shown;  // as the caller named it, made absolute
    QString target; // the file replaced: a link's destination
    bool exists = false;
    struct stat info
    {};
};

SaveTarget saveTargetFor(const QString& path)
{
    if (path.isEmpty())
        AfxThrowFileException(CFileException::badPath, ENOENT, path);
    SaveTarget found;
    found.shown = absolutePathOf(path);
    struct stat named
    {};
    const bool nameThere = ::lstat(nativePath(found.shown).constData(), &named) == 0;
    const bool isLink = nameThere && S_ISLNK(named.st_mode);
    found.target = saveTargetOf(path, isLink);
    if (isLink) {
        found.exists = ::stat(nativePath(found.target).constData(), &found.info) == 0;
    } else {
        found.exists = nameThere;
        found.info = named;
    }
    return found;
}

// Throws when the target found may not be replaced (see the header).
void checkReplaceable(const SaveTarget& found)
{
    if (!found.exists)
        return;
    const mode_t mode = found.info.st_mode;
    if (S_ISDIR(mode))
        AfxThrowFileException(CFileException::accessDenied, EISDIR, found.shown);
    if (S_ISCHR(mode))
        return;
    if (!S_ISREG(mode))
        AfxThrowFileException(CFileException::accessDenied, EACCES, found.shown);
    if ((mode & kAnyWriteBit) == 0)
        AfxThrowFileException(CFileException::accessDenied, EACCES, found.shown);
}

} // namespace

QString CreateUnusedFileBeside(const QString& target, const QString& nameTemplate)
{
    const QString folder = QFileInfo(target).absolutePath();
    return createFileBeside(
        9999, [&](int attempt) { return folder + u'/' + nameTemplate.arg(attempt + 1, 4, 10, QLatin1Char('0')); },
        target);
}

void CheckReplaceableTarget(const QString& path)
{
    checkReplaceable(saveTargetFor(path));
}

ReplacingFile::ReplacingFile(const QString& path)
{
    const SaveTarget found = saveTargetFor(path);
    checkReplaceable(found);
    m_path = found.shown;
    m_target = found.target;

    const bool inPlace = found.exists && S_ISCHR(found.info.st_mode);
    if (inPlace) {
        CFileException openError;
        if (!m_file.Open(m_target, CFile::modeWrite, &openError)) {
            openError.m_strFileName = m_path;
            throw openError;
        }
        m_file.SetFilePath(m_path);
        return;
    }
    if (found.exists && S_ISREG(found.info.st_mode))
        m_targetMode = static_cast<int>(found.info.st_mode & 07777);
    removeAbandonedTemporaries(m_target);
    m_temporaryLock = createTemporaryBeside(m_target, m_path, found.exists, &m_temporary, &m_temporaryMode);
    CFileException openError;
    if (!m_file.Open(m_temporary, CFile::modeWrite, &openError)) {
        dropTemporary();
        openError.m_strFileName = m_path;
        throw openError;
    }
    m_file.SetFilePath(m_path);
}

ReplacingFile::~ReplacingFile()
{
    if (m_done)
        return;
    m_file.Abort();
    dropTemporary();
}

void ReplacingFile::dropTemporary()
{
    if (!m_temporary.isEmpty())
        ::unlink(nativePath(m_temporary).constData());
    releaseTemporaryLock();
}

void ReplacingFile::releaseTemporaryLock()
{
    m_temporaryLock.Reset();
}

void ReplacingFile::Commit(SaveDurability durability)
{
    if (!m_temporary.isEmpty()) {
        // The replacement keeps the access rights the user gave the old
        // file, set before the flush so that it carries them to disk. The
        // old file's were seen as the save began; one made meanwhile is
        // looked at now.
        int oldMode = m_targetMode;
        struct stat old
        {};
        if (oldMode < 0 && ::stat(nativePath(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
            oldMode = static_cast<int>(old.st_mode & 07777);
        int madeMode = m_temporaryMode;
        struct stat made
        {};
        if (oldMode >= 0 && madeMode < 0 && ::fstat(m_file.GetHandle(), &made) == 0)
            madeMode = static_cast<int>(made.st_mode & 07777);
        if (oldMode >= 0 && madeMode != oldMode)
            ::fchmod(m_file.GetHandle(), static_cast<mode_t>(oldMode));
    }
    m_file.Flush();
    m_file.Close();
    if (m_temporary.isEmpty()) {
        m_done = true;
        return;
    }

    const QString shownName = QFileInfo(m_path).fileName();
    CrashPoint(crash_points::kSaveBeforeRename, shownName);
    if (::rename(nativePath(m_temporary).constData(), nativePath(m_target).constData()) != 0) {
        const int osError = errno;
        AfxThrowFileException(CFileException::OsErrorToException(osError), osError, m_path);
    }
    m_done = true;
    releaseTemporaryLock();
    CrashPoint(crash_points::kSaveAfterRename, shownName);
    if (durability == SaveDurability::Forced)
        syncFolderOf(m_target, m_path);
}

void SaveFileReplacing(const QString& path, const std::function<void(CFile&)>& write, SaveDurability durability)
{
    ReplacingFile out(path);
    write(out.File());
    out.Commit(durability);
}

UniqueFd ReplaceFileUnderLock(const QString& path, const QByteArray& bytes, const LockedReplace& how)
{
    const QByteArray target = nativePath(path);
    const QByteArray temporary = nativePath(path + how.temporarySuffix);
    const auto fail = [&](int osError) {
        ::unlink(temporary.constData());
        AfxThrowFileException(CFileException::OsErrorToException(osError), osError, path);
    };
    UniqueFd fd(::open(temporary.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.IsOpen())
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, path);
    // The replacement keeps the access rights the user gave the old file.
    struct stat old
    {};
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd.Get(), old.st_mode & 07777);
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count =
            ::write(fd.Get(), bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            fail(count < 0 ? errno : ENOSPC);
        written += count;
    }
    if (how.durability != SaveDurability::NotForced && ::fsync(fd.Get()) != 0)
        fail(errno);
    const QString shownName = QFileInfo(path).fileName();
    if (how.beforeRename)
        CrashPoint(how.beforeRename, shownName);
    if (::rename(temporary.constData(), target.constData()) != 0)
        fail(errno);
    if (how.afterRename)
        CrashPoint(how.afterRename, shownName);
    if (how.durability == SaveDurability::Forced)
        syncFolderOf(path, path);
    return fd;
}

} // namespace kwvd
