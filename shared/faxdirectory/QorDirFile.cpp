// The directory's files: *.dir read whole through the archive and saved by
// merging this directory's changes into the file as it is at the save, and
// the host's read-only directory ADIRFAX. No file or archive exception
// leaves here: the dialogs that drive the directory must never meet one.

#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/QorDir.h"

#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/FileLock.h"
#include "platform/framework/Paths.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>
#include <vector>

using faxdir::DirText;
using faxdir::LoadDirText;

namespace {

constexpr UINT kDirectoryArchiveBuffer = 4096;

QString FileInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

void ReadDirectoryEntries(CArchive& ar, std::deque<std::unique_ptr<CDirEntry>>& entries)
{
    const DWORD count = ar.ReadCount();
    // Each entry takes at least its two-byte class reference.
    ar.EnsureAvailable(count * 2ull);
    std::unordered_set<const CObject*> held;
    for (DWORD i = 0; i < count; ++i) {
        CDirEntry* entry = ar.ReadObject<CDirEntry>();
        // A null or repeated entry was never written by a directory: the
        // list would hold nothing, or one entry twice.
        if (entry == nullptr || !held.insert(entry).second)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        entries.emplace_back(entry);
    }
}

// The entries of an existing directory file, head first; an empty file has
// none. Throws the archive's and the file's exceptions.
void ReadDirectoryFileEntries(const QString& path, std::deque<std::unique_ptr<CDirEntry>>& entries)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    if (file.GetLength() == 0)
        return;
    CArchive ar(&file, CArchive::load, kDirectoryArchiveBuffer);
    // Bytes after the list (an older writer's longer list) are not read.
    ReadDirectoryEntries(ar, entries);
    ar.Abort();
}

using EntryTexts = std::array<std::string, 4>;

// The file's entries as another program may have left them (disk), with
// what this one did since it last read or wrote the file applied: the
// entries of before missing from now are deleted, those of now missing
// from before added. A change keeps the entry's code, so the two sides of
// a change pair up by code and the new texts take the old entry's place.
// New entries go to the head, in this program's order, as AddEntry puts
// them. Where the other program changed or deleted an entry this one
// changed too, this one's change stands; nothing either added is lost.
std::vector<EntryTexts> MergeDirectoryChanges(const std::vector<EntryTexts>& disk,
                                              const std::vector<EntryTexts>& before, const std::vector<EntryTexts>& now)
{
    std::map<EntryTexts, int> unmatched;
    for (const EntryTexts& entry : before)
        ++unmatched[entry];
    std::vector<EntryTexts> added;
    for (const EntryTexts& entry : now) {
        const auto found = unmatched.find(entry);
        if (found != unmatched.end() && found->second > 0)
            --found->second;
        else
            added.push_back(entry);
    }
    std::multimap<std::string, size_t> addedByCode;
    for (size_t i = 0; i < added.size(); ++i)
        addedByCode.emplace(added[i][0], i);
    std::vector<bool> placed(added.size(), false);
    // For each entry gone here: what takes its place, if anything.
    std::map<EntryTexts, std::deque<std::optional<size_t>>> replacements;
    for (const EntryTexts& entry : before) {
        int& left = unmatched[entry];
        if (left == 0)
            continue;
        --left;
        std::optional<size_t> by;
        if (const auto change = addedByCode.find(entry[0]); change != addedByCode.end()) {
            by = change->second;
            placed[*by] = true;
            addedByCode.erase(change);
        }
        replacements[entry].push_back(by);
    }

    std::vector<EntryTexts> merged;
    merged.reserve(disk.size() + added.size());
    for (const EntryTexts& entry : disk) {
        const auto replaced = replacements.find(entry);
        if (replaced == replacements.end() || replaced->second.empty()) {
            merged.push_back(entry);
            continue;
        }
        const std::optional<size_t> by = replaced->second.front();
        replaced->second.pop_front();
        if (by)
            merged.push_back(added[*by]);
    }
    // Changes of entries the other program changed or deleted meanwhile.
    for (const auto& [entry, left] : replacements) {
        for (const std::optional<size_t>& by : left) {
            if (!by)
                continue;
            const auto same = std::find_if(merged.begin(), merged.end(),
                                           [&](const EntryTexts& other) { return other[0] == added[*by][0]; });
            if (same != merged.end())
                *same = added[*by];
            else
                placed[*by] = false;
        }
    }
    std::vector<EntryTexts> head;
    for (size_t i = 0; i < added.size(); ++i) {
        if (!placed[i])
            head.push_back(added[i]);
    }
    merged.insert(merged.begin(), head.begin(), head.end());
    return merged;
}

} // namespace

BOOL CQorDir::LoadDirectory(MissingFile missing)
{
    const OpenOutcome outcome = OpenCurrentPath(missing);
    if (outcome == OpenOutcome::FileFailed)
        ShowCannotOpen(m_currentPath);
    return outcome == OpenOutcome::Opened ? TRUE : FALSE;
}

BOOL CQorDir::ImportHostDirectory()
{
    DeleteEntries();
    EntryList read;
    const OpenOutcome outcome = ReadHostDirectory(read);
    m_dirty = false;
    m_imported = true;
    if (outcome == OpenOutcome::Opened) {
        m_entries = std::move(read);
        return TRUE;
    }
    if (outcome == OpenOutcome::FileFailed)
        ShowCannotOpen(m_hostDirectoryName);
    return FALSE;
}

CQorDir::OpenOutcome CQorDir::OpenCurrentPath(MissingFile missing)
{
    if (m_currentPath.isEmpty())
        m_currentPath = FileInFolder(m_dataFolder, QStringLiteral("default.dir"));
    if (std::find(m_recentFiles.begin(), m_recentFiles.end(), m_currentPath) == m_recentFiles.end())
        m_recentFiles.insert(m_recentFiles.begin(), m_currentPath);
    if (std::find(m_recentFiles.begin(), m_recentFiles.end(), m_hostDirectoryName) == m_recentFiles.end())
        m_recentFiles.insert(m_recentFiles.begin(), m_hostDirectoryName);

    // What was held goes first: a load never mixes two files, and a failed
    // one leaves nothing half read.
    DeleteEntries();
    const bool host = m_currentPath == m_hostDirectoryName;
    EntryList read;
    const OpenOutcome outcome = host ? ReadHostDirectory(read) : ReadDirectoryFile(m_currentPath, missing, read);
    if (outcome == OpenOutcome::Opened)
        m_entries = std::move(read);
    m_dirty = false;
    // The host directory stays read-only even when it could not be read.
    m_imported = host;
    RememberSaved();
    return outcome;
}

CQorDir::OpenOutcome CQorDir::ReadDirectoryFile(const QString& path, MissingFile missing, EntryList& entries)
{
    m_damaged.ReadStarting();
    m_damagedPath = path;
    std::optional<DirText> refusal;
    try {
        // Read under the lock savers write under: another program's save
        // is never met half done.
        const kwvd::FileLock lock = kwvd::FileLock::OnFolderOf(path, kwvd::FileLock::Mode::Shared);
        try {
            const QFileInfo info(path);
            if (!info.exists()) {
                if (missing == MissingFile::Make) {
                    CFile created(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
                    created.Close();
                } else if (const QFileInfo folder(info.absolutePath()); !folder.isDir() || !folder.isWritable()) {
                    // The first save could never make it.
                    AfxThrowFileException(CFileException::accessDenied, 0, path);
                }
                return OpenOutcome::Opened;
            }
            ReadDirectoryFileEntries(path, entries);
            return OpenOutcome::Opened;
        } catch (const CArchiveException& error) {
            // A file cut short inside its list counts as damaged too: what it
            // held past the cut is lost unless the file is kept.
            refusal = error.m_cause == CArchiveException::badSchema ? DirText::LatestVersionRequired
                                                                    : DirText::NotADirectoryFile;
        } catch (const CFileException&) {
            throw;
        } catch (const CException&) {
            refusal = DirText::NotADirectoryFile;
        }
    } catch (const CFileException& error) {
        entries.clear();
        m_damaged.OpenFailed(error, path);
        return OpenOutcome::FileFailed;
    }
    // Told once the lock is let go: no other program waits on the user.
    entries.clear();
    m_damaged.ReadFailed();
    QString text = LoadDirText(m_variant, *refusal);
    if (*refusal == DirText::NotADirectoryFile)
        text += QStringLiteral("\n\n") + path;
    AfxMessageBox(text);
    return OpenOutcome::Refused;
}

QString CQorDir::HostDirectoryFilePath() const
{
    QString folder = m_hostFolder;
    if (kwvd::hostfolders::IsHostPath(folder))
        folder = kwvd::hostfolders::LocalPathOfHostPath(folder);
    if (folder.isEmpty())
        return {};
    // The host matches names without regard to case.
    return kwvd::ResolveStoredPath(LoadDirText(m_variant, DirText::HostDirectoryFile), folder);
}

CQorDir::OpenOutcome CQorDir::ReadHostDirectory(EntryList& entries)
{
    const QString path = HostDirectoryFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return OpenOutcome::HostFileMissing;
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        const ULONGLONG size = file.GetLength();
        // The client reads exactly 15 records at a time.
        const UINT blockSize = m_variant == DirVariant::Library ? 2048 : 2085;
        std::vector<char> buffer(blockSize);
        size_t carried = 0;
        ULONGLONG bytesRead = 0;
        // The first record of a code wins; a set keeps a large file quick.
        std::unordered_set<std::string> codes;
        for (const auto& entry : entries)
            codes.insert(entry->m_code);
        for (;;) {
            const UINT asked = blockSize - static_cast<UINT>(carried);
            const UINT got = file.Read(buffer.data() + carried, asked);
            bytesRead += got;
            const size_t filled = carried + got;
            size_t offset = 0;
            for (; filled - offset >= CDirEntry::kHostRecordLength; offset += CDirEntry::kHostRecordLength) {
                CDirEntry entry =
                    CDirEntry::FromHostRecord(std::string_view(buffer.data() + offset, CDirEntry::kHostRecordLength));
                if (codes.insert(entry.m_code).second)
                    entries.push_front(std::make_unique<CDirEntry>(std::move(entry)));
            }
            // A record cut by the block's end is finished by the next block.
            carried = filled - offset;
            std::memmove(buffer.data(), buffer.data() + offset, carried);
            if (m_importProgress)
                m_importProgress(bytesRead, size);
            if (got < asked)
                break;
        }
        return OpenOutcome::Opened;
    } catch (const CFileException&) {
        entries.clear();
        return OpenOutcome::FileFailed;
    }
}

std::vector<CQorDir::EntryTexts> CQorDir::TextsOf(const EntryList& entries)
{
    std::vector<EntryTexts> texts;
    texts.reserve(entries.size());
    for (const auto& entry : entries)
        texts.push_back({entry->m_code, entry->m_company, entry->m_faxNumber, entry->m_attention});
    return texts;
}

void CQorDir::RememberSaved()
{
    m_savedEntries = TextsOf(m_entries);
    m_savedPath = m_currentPath;
}

void CQorDir::WriteDirectoryFile(const QString& path, const std::vector<EntryTexts>& entries) const
{
    // Every entry an object of its own while the archive runs: it tells
    // objects apart by their address.
    EntryList objects;
    for (const EntryTexts& texts : entries)
        objects.push_back(std::make_unique<CDirEntry>(texts[0], texts[1], texts[2], texts[3]));
    kwvd::SaveFileReplacing(path, [&](CFile& file) {
        CArchive ar(&file, CArchive::store, kDirectoryArchiveBuffer);
        ar.WriteCount(static_cast<DWORD>(objects.size()));
        for (const auto& entry : objects)
            ar << entry.get();
        ar.Close();
    });
}

void CQorDir::SaveMerged()
{
    QString keptAs;
    {
        const kwvd::FileLock lock = kwvd::FileLock::OnFolderOf(m_currentPath, kwvd::FileLock::Mode::Exclusive);
        if (m_damagedPath != m_currentPath) {
            m_damaged.ReadStarting();
            m_damagedPath = m_currentPath;
        }
        EntryList disk;
        bool readable = true;
        try {
            if (QFileInfo::exists(m_currentPath))
                ReadDirectoryFileEntries(m_currentPath, disk);
            // Whatever the load met, the file as it is now is sound: it is
            // merged into, never set aside.
            m_damaged.ReadStarting();
        } catch (const CArchiveException&) {
            // Spoilt since the load, or still damaged: kept aside, and this
            // directory's list written in its place.
            readable = false;
            m_damaged.ReadFailed();
        }
        // What this directory saw of the file counts only for that file.
        const std::vector<EntryTexts> before =
            m_savedPath == m_currentPath ? m_savedEntries : std::vector<EntryTexts>{};
        const std::vector<EntryTexts> merged =
            readable ? MergeDirectoryChanges(TextsOf(disk), before, TextsOf(m_entries)) : TextsOf(m_entries);
        keptAs = m_damaged.WriteKeeping(m_currentPath, [&] { WriteDirectoryFile(m_currentPath, merged); });
    }
    // Told once the lock is let go: no other program waits on the user.
    if (!keptAs.isEmpty())
        AfxMessageBox(FormatMessageText(LoadDirText(m_variant, DirText::DamagedFileKept), m_currentPath, keptAs));
}

BOOL CQorDir::Save()
{
    // The host directory is read-only, whatever was done to the list.
    if (!m_dirty || m_imported || m_currentPath.isEmpty() || m_currentPath == m_hostDirectoryName)
        return TRUE;
    try {
        SaveMerged();
    } catch (const CException& error) {
        ReportError(error);
        return FALSE;
    }
    RememberSaved();
    m_dirty = false;
    return TRUE;
}

BOOL CQorDir::SaveMakingFile()
{
    if (!m_imported && !m_currentPath.isEmpty() && m_currentPath != m_hostDirectoryName
        && !QFileInfo::exists(m_currentPath))
        m_dirty = true;
    return Save();
}

BOOL CQorDir::SaveOrTakeBack()
{
    if (Save())
        return TRUE;
    DiscardUnsavedChanges();
    return FALSE;
}

void CQorDir::DiscardUnsavedChanges()
{
    if (!m_dirty)
        return;
    std::multimap<std::string, std::unique_ptr<CDirEntry>> held;
    for (auto& entry : m_entries)
        held.emplace(entry->m_code, std::move(entry));
    EntryList restored;
    for (const EntryTexts& texts : m_savedEntries) {
        std::unique_ptr<CDirEntry> entry;
        if (const auto same = held.find(texts[0]); same != held.end()) {
            entry = std::move(same->second);
            held.erase(same);
            entry->m_company = texts[1];
            entry->m_faxNumber = texts[2];
            entry->m_attention = texts[3];
        } else {
            entry = std::make_unique<CDirEntry>(texts[0], texts[1], texts[2], texts[3]);
        }
        restored.push_back(std::move(entry));
    }
    m_entries = std::move(restored);
    m_currentPosition.reset();
    m_dirty = false;
}

BOOL CQorDir::Close()
{
    Save();
    DeleteEntries();
    EmptyCurrentTexts();
    // Changes a failed save could not write are gone with the entries: a
    // later save must neither put an empty list over the file nor take the
    // entries gone from the list for deletions.
    m_dirty = false;
    RememberSaved();
    return TRUE;
}

QString CQorDir::SwitchDirectory(const QString& path)
{
    if (path == m_currentPath)
        return path;
    // Changes that could not be written are not thrown away by a switch.
    if (!Save())
        return m_currentPath;
    Close();
    const QString previous = m_currentPath;
    m_currentPath = path;
    if (OpenCurrentPath(MissingFile::LeaveUnmade) != OpenOutcome::Opened) {
        ShowCannotOpen(path);
        // Not offered again: it would only fail again.
        ForgetRecentFile(path);
        m_currentPath = previous;
        if (OpenCurrentPath(MissingFile::LeaveUnmade) != OpenOutcome::Opened)
            return {};
    }
    // A name the user only passed through was never a file.
    if (m_currentPath != previous && !QFileInfo::exists(previous))
        ForgetRecentFile(previous);
    PutCurrentPathAtHead();
    return m_currentPath;
}

void CQorDir::ShowCannotOpen(const QString& path) const
{
    AfxMessageBox(LoadDirText(m_variant, DirText::CannotOpenDirectory) + path, MB_OK);
}
