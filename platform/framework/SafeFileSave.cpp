#include "platform/framework/SafeFileSave.h"

#include "platform/framework/CrashPoint.h"
#include "platform/framework/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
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
        const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (opened)
                *opened = fd;
            else
                ::close(fd);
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
    const QDir folder = info.absoluteDir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (!isTemporaryOf(entry, info.fileName()))
            continue;
        const QString path = folder.filePath(entry);
        const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
            ::unlink(nativePath(path).constData());
        ::close(fd);
    }
}

// The temporary file of a save, hidden beside the target, created locked.
// Returns the descriptor holding the lock.
int createTemporaryBeside(const QString& target, const QString& shownPath, QString* temporary)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        AfxThrowFileException(CFileException::badPath, ENOENT, shownPath);
    const auto candidate = [&](int) {
        return folder + QLatin1String("/.") + info.fileName() + QLatin1Char('.')
               + QString::number(QRandomGenerator::global()->generate(), 36) + QLatin1String(".tmp");
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = -1;
        const QString path = createFileBeside(100, candidate, shownPath, &fd);
        // Another save's clean-up may have removed the file between its
        // creation and the lock: then it is no longer ours. A file system
        // without locks leaves the file unlocked.
        if (::flock(fd, LOCK_EX) != 0 || sameFile(fd, path)) {
            *temporary = path;
            return fd;
        }
        ::close(fd);
    }
    AfxThrowFileException(CFileException::accessDenied, EEXIST, shownPath);
}

// Makes the rename itself survive a power cut: the folder's entry is on disk.
void syncFolderOf(const QString& target, const QString& shownPath)
{
    const int fd = ::open(nativePath(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int rc = ::fsync(fd);
    const int osError = errno;
    ::close(fd);
    // Some file systems have no folder to force out.
    if (rc != 0 && osError != EINVAL && osError != EROFS)
        AfxThrowFileException(CFileException::OsErrorToException(osError), osError, shownPath);
}

// The file a save replaces: a link is followed, so the link stays a link.
QString saveTargetOf(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            return resolved;
    }
    return absolutePathOf(path);
}

bool isCharacterDevice(const QString& target)
{
    struct stat info
    {};
    return ::stat(nativePath(target).constData(), &info) == 0 && S_ISCHR(info.st_mode);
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
    if (path.isEmpty())
        AfxThrowFileException(CFileException::badPath, ENOENT, path);
    const QString shown = absolutePathOf(path);
    struct stat info
    {};
    if (::stat(nativePath(saveTargetOf(path)).constData(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        AfxThrowFileException(CFileException::accessDenied, EISDIR, shown);
    if (S_ISCHR(info.st_mode))
        return;
    if (!S_ISREG(info.st_mode))
        AfxThrowFileException(CFileException::accessDenied, EACCES, shown);
    if ((info.st_mode & kAnyWriteBit) == 0)
        AfxThrowFileException(CFileException::accessDenied, EACCES, shown);
}

ReplacingFile::ReplacingFile(const QString& path)
{
    CheckReplaceableTarget(path);
    m_path = absolutePathOf(path);
    m_target = saveTargetOf(path);

    const bool inPlace = isCharacterDevice(m_target);
    if (!inPlace) {
        removeAbandonedTemporaries(m_target);
        m_temporaryLock = createTemporaryBeside(m_target, m_path, &m_temporary);
    }
    CFileException openError;
    if (!m_file.Open(inPlace ? m_target : m_temporary, CFile::modeWrite, &openError)) {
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
    if (m_temporaryLock >= 0)
        ::close(m_temporaryLock);
    m_temporaryLock = -1;
}

void ReplacingFile::Commit(SaveDurability durability)
{
    m_file.Flush();
    m_file.Close();
    if (m_temporary.isEmpty()) {
        m_done = true;
        return;
    }

    // The replacement keeps the access rights the user gave the old file.
    struct stat old
    {};
    if (::stat(nativePath(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(nativePath(m_temporary).constData(), old.st_mode & 07777);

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

} // namespace kwvd
