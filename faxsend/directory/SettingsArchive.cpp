#include "faxsend/directory/SettingsArchive.h"

#include "faxsend/directory/DirectoryClasses.h"
#include "faxsend/directory/QorDir.h"
#include "platform/framework/Archive.h"
#include "platform/framework/DamagedFileKeeper.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace faxdir {

namespace {

constexpr UINT kSettingsArchiveBuffer = 4096;

void ReadSenderNames(CArchive& ar, std::vector<std::string>& senders)
{
    const DWORD count = ar.ReadCount();
    // Each name takes at least its length byte.
    ar.EnsureAvailable(count);
    std::vector<std::string> names;
    names.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        std::string name;
        ar >> name;
        names.push_back(std::move(name));
    }
    senders = std::move(names);
}

// Both programs write the archive, each spelling its name its own way: the
// lock is named in lower case so that they take the same one.
class SettingsArchiveLock
{
public:
    explicit SettingsArchiveLock(const QString& path)
    {
        const QFileInfo info(path);
        const QString lockPath = info.absolutePath() + u'/' + info.fileName().toLower() + QStringLiteral(".lock");
        m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            const int error = errno;
            // The folder the archive belongs in is missing: name the folder,
            // so the user looks for it and not at permissions.
            if (error == ENOENT || error == ENOTDIR)
                AfxThrowFileException(CFileException::fileNotFound, error, info.absolutePath());
            AfxThrowFileException(CFileException::OsErrorToException(error), error, path);
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(m_fd);
                AfxThrowFileException(CFileException::lockViolation, error, path);
            }
        }
    }
    ~SettingsArchiveLock() { ::close(m_fd); }
    SettingsArchiveLock(const SettingsArchiveLock&) = delete;
    SettingsArchiveLock& operator=(const SettingsArchiveLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

QString SettingsArchivePath(const QString& folder, const QString& fileName)
{
    if (!folder.isEmpty()) {
        const QString found = kwvd::ResolveStoredPath(fileName, folder);
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + fileName;
    return folder + u'/' + fileName;
}

namespace {

// The whole archive: the names, then the directory's part. A file that ends
// right after the names is whole; any other end is a cut.
void ReadSettingsArchive(CFile& file, std::vector<std::string>& senders, CQorDir& dir)
{
    CArchive ar(&file, CArchive::load, kSettingsArchiveBuffer);
    ReadSenderNames(ar, senders);
    bool directoryPart = true;
    try {
        ar.EnsureAvailable(1);
    } catch (const CArchiveException& error) {
        if (error.m_cause != CArchiveException::endOfFile)
            throw;
        directoryPart = false;
    }
    if (directoryPart)
        dir.Serialize(ar);
    ar.Abort();
}

} // namespace

bool LoadSettingsArchive(const QString& path, std::vector<std::string>& senders, CQorDir& dir)
{
    if (!QFileInfo::exists(path))
        return false;
    // The lock keeps the other program from writing while a damaged file
    // is moved aside.
    const SettingsArchiveLock lock(path);
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    // An empty file holds nothing yet.
    if (file.GetLength() == 0)
        return true;
    // Read once into copies, so that a damaged file changes nothing.
    std::vector<std::string> names;
    CQorDir scratch(dir);
    try {
        ReadSettingsArchive(file, names, scratch);
    } catch (const CArchiveException&) {
        file.Close();
        kwvd::DamagedFileKeeper damaged;
        damaged.ReadFailed();
        QString keptAs;
        damaged.KeepBeforeWrite(path, [&keptAs](const QString&, const QString& kept) { keptAs = kept; });
        if (!keptAs.isEmpty())
            AfxMessageBox(FormatMessageText(LoadDirText(dir.Variant(), DirText::DamagedFileKept), path, keptAs),
                          MB_ICONEXCLAMATION);
        return true;
    }
    senders = std::move(names);
    file.SeekToBegin();
    ReadSettingsArchive(file, names, dir);
    return true;
}

std::vector<std::string> StoreSettingsArchive(const QString& path, CQorDir& dir, const std::string& newSender)
{
    const SettingsArchiveLock lock(path);
    // Under the lock the other program cannot write: find its file again,
    // whatever its spelling, and take the names it holds now.
    const QFileInfo info(path);
    const QString target = SettingsArchivePath(info.path(), info.fileName());

    std::vector<std::string> senders;
    kwvd::DamagedFileKeeper damaged;
    if (QFileInfo::exists(target)) {
        try {
            CFile file(target, CFile::modeRead | CFile::shareDenyWrite);
            if (file.GetLength() > 0) {
                CArchive ar(&file, CArchive::load, kSettingsArchiveBuffer);
                ReadSenderNames(ar, senders);
                ar.Abort();
            }
        } catch (const CArchiveException&) {
            // Names that cannot be read must not be written over.
            senders.clear();
            damaged.ReadFailed();
        } catch (const CFileException& error) {
            if (!damaged.OpenFailed(error, target))
                throw;
            senders.clear();
        }
    }
    if (!newSender.empty() && std::find(senders.begin(), senders.end(), newSender) == senders.end())
        senders.insert(senders.begin(), newSender);

    QString keptAs;
    damaged.KeepBeforeWrite(target, [&keptAs](const QString&, const QString& kept) { keptAs = kept; });
    try {
        kwvd::SaveFileReplacing(target, [&](CFile& file) {
            CArchive ar(&file, CArchive::store, kSettingsArchiveBuffer);
            ar.WriteCount(static_cast<DWORD>(senders.size()));
            for (const std::string& name : senders)
                ar << name;
            dir.Serialize(ar);
            ar.Close();
        });
    } catch (...) {
        if (!keptAs.isEmpty())
            QFile::rename(keptAs, target);
        throw;
    }
    if (!keptAs.isEmpty())
        AfxMessageBox(FormatMessageText(LoadDirText(dir.Variant(), DirText::DamagedFileKept), target, keptAs));
    return senders;
}

} // namespace faxdir
