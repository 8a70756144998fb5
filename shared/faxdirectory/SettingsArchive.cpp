#include "shared/faxdirectory/SettingsArchive.h"

#include "platform/framework/Archive.h"
#include "platform/framework/DamagedFileKeeper.h"
#include "platform/framework/File.h"
#include "platform/framework/FileLock.h"
#include "platform/framework/Paths.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"

#include <QFile>
#include <QFileInfo>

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

// Both programs write the archive, each spelling its name its own way, and
// the directory files beside it: all take the lock of their folder, so no
// lock file is left beside the user's files.
kwvd::FileLock LockArchiveFolder(const QString& path, kwvd::FileLock::Mode mode)
{
    const QFileInfo info(path);
    // The folder the archive belongs in is missing: name the folder, so the
    // user looks for it and not at permissions.
    if (!QFileInfo(info.absolutePath()).isDir())
        AfxThrowFileException(CFileException::fileNotFound, ENOENT, info.absolutePath());
    return kwvd::FileLock::OnFolderOf(path, mode);
}

void TellKept(DirVariant variant, const QString& path, const QString& keptAs)
{
    if (!keptAs.isEmpty())
        AfxMessageBox(FormatMessageText(LoadDirText(variant, DirText::SettingsFileKept), path, keptAs),
                      MB_ICONEXCLAMATION);
}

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
    // Read once into copies, so that a damaged file changes nothing.
    std::vector<std::string> names;
    CQorDir scratch(dir);
    bool damaged = false;
    {
        const kwvd::FileLock lock = LockArchiveFolder(path, kwvd::FileLock::Mode::Shared);
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        // An empty file holds nothing yet.
        if (file.GetLength() == 0)
            return true;
        try {
            ReadSettingsArchive(file, names, scratch);
            senders = names;
            file.SeekToBegin();
            ReadSettingsArchive(file, names, dir);
        } catch (const CArchiveException&) {
            damaged = true;
        }
    }
    if (!damaged)
        return true;
    // Kept aside under the writers' lock, if it still is what was read: the
    // other program may have stored a sound file meanwhile.
    QString keptAs;
    {
        const kwvd::FileLock lock = LockArchiveFolder(path, kwvd::FileLock::Mode::Exclusive);
        try {
            CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
            CQorDir again(dir);
            ReadSettingsArchive(file, names, again);
        } catch (const CArchiveException&) {
            keptAs = kwvd::DamagedFileKeeper::KeepAside(path);
        } catch (const CFileException&) {
        }
    }
    // Told once the lock is let go: no other program waits on the user.
    TellKept(dir.Variant(), path, keptAs);
    return true;
}

std::vector<std::string> StoreSettingsArchive(const QString& path, CQorDir& dir, const std::string& newSender)
{
    std::vector<std::string> senders;
    QString target;
    QString keptAs;
    {
        const kwvd::FileLock lock = LockArchiveFolder(path, kwvd::FileLock::Mode::Exclusive);
        // Under the lock the other program cannot write: find its file
        // again, whatever its spelling, and take the names it holds now.
        const QFileInfo info(path);
        target = SettingsArchivePath(info.path(), info.fileName());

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

        keptAs = damaged.WriteKeeping(target, [&] {
            kwvd::SaveFileReplacing(target, [&](CFile& file) {
                CArchive ar(&file, CArchive::store, kSettingsArchiveBuffer);
                ar.WriteCount(static_cast<DWORD>(senders.size()));
                for (const std::string& name : senders)
                    ar << name;
                dir.Serialize(ar);
                ar.Close();
            });
        });
    }
    // Told once the lock is let go: no other program waits on the user.
    TellKept(dir.Variant(), target, keptAs);
    return senders;
}

} // namespace faxdir
