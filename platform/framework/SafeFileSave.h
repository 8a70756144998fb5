#pragma once
// Writing a file so that a failure never damages the one it replaces: the
// bytes go to a new temporary file beside the target, which is renamed over
// it only when everything was written, forced to disk before the rename and
// the folder after it, so a power cut leaves the old file or the new one,
// whole. The temporary file is locked while it is written: the next save of
// the same file removes one that a killed save left behind. A link is followed, so it stays a
// link, and the new file keeps the access rights of the old one.
//
// A target that must not be replaced is refused before anything is written:
// a folder, a special file other than a character device, and a file without
// any write permission bit. Read-only is judged from the mode bits, not by
// trying to open the file, so the superuser is refused too. A character
// device (/dev/null, a printer port) cannot be renamed over: it is written
// in place.
//
// Every CFileException that leaves here names the file as the caller named
// it, never the temporary file the user has not heard of.

#include "platform/framework/CrashPoint.h"
#include "platform/framework/File.h"
#include "platform/framework/UniqueFd.h"

#include <QString>

#include <functional>

namespace kwvd {

// How far a save is forced to disk before it returns.
enum class SaveDurability {
    // The file, then the folder's entry naming it: after a power cut the
    // new file is there.
    Forced,
    // The file alone: a power cut still leaves the old file or the new one,
    // whole, but may undo the rename. For a copy of what is kept elsewhere
    // (a cache), where the folder's second trip to the disk buys nothing.
    FileOnly,
    // Nothing waits for the disk: a crash may leave the old file or none of
    // the new bytes, never a file half written.
    NotForced,
};

// Creates a new, empty file in the folder of target under a short name the
// host's folders accept, made from nameTemplate with "%1" standing for four
// digits ("~IMG%1.BAK" gives "~IMG0001.BAK"); never one that is there
// already. Throws CFileException, naming target, when none can be made.
QString CreateUnusedFileBeside(const QString& target, const QString& nameTemplate);

// Throws the CFileException a save to path would end in when the target
// may not be replaced (see above); returns when it may, or does not exist.
void CheckReplaceableTarget(const QString& path);

// One replacement in two steps, for callers that must know the target can
// be written before they start work they would have to undo (the JVX export
// writes image files beside its file).
class ReplacingFile
{
public:
    // Checks the target and opens the file to write into; throws the
    // CFileException that stops the save.
    explicit ReplacingFile(const QString& path);
    // Without Commit the temporary file goes and the target stays as it was.
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Open for writing; its failures name the target.
    CFile& File() { return m_file; }
    // Where the bytes go, for a writer that opens the file by name (the image
    // formats): the temporary file, or a device written in place.
    const QString& WritePath() const { return m_temporary.isEmpty() ? m_target : m_temporary; }

    // Flushes the data to disk and puts the file in place of the target.
    void Commit(SaveDurability durability = SaveDurability::Forced);

private:
    void dropTemporary();
    void releaseTemporaryLock();

    QString m_path;           // as the caller named it, made absolute
    QString m_target;         // the file replaced: a link's destination
    QString m_temporary;      // empty when a device is written in place
    UniqueFd m_temporaryLock; // holds the temporary file's lock
    int m_targetMode = -1;    // the old file's access rights, when seen
    int m_temporaryMode = -1; // the temporary file's, when known
    CFile m_file;
    bool m_done = false;
};

// Calls write with the temporary file open for writing, then flushes it to
// disk and renames it over path. Any exception (a CFileException from the file
// operations, or whatever write throws) leaves the target as it was, removes
// the temporary file and passes on.
void SaveFileReplacing(const QString& path, const std::function<void(CFile&)>& write,
                       SaveDurability durability = SaveDurability::Forced);

// The replacement of a file of a store whose every writer holds the
// store's own lock (a FileLock) while it writes: the temporary file has a
// fixed name beside the target (what a killed write left is written over)
// and needs no lock of its own.
struct LockedReplace
{
    SaveDurability durability = SaveDurability::Forced;
    QString temporarySuffix = QStringLiteral(".tmp");
    // Passed with the file's name just before and just after the rename;
    // none when null.
    const char* beforeRename = crash_points::kSaveBeforeRename;
    const char* afterRename = crash_points::kSaveAfterRename;
};

// Writes bytes to path's temporary file, forces it to disk as how says,
// keeps the access rights of the old file and renames it over path. Returns
// the new file, open for reading and writing. Throws the CFileException,
// naming path, of a write that failed: the old file is then as it was and
// the temporary file gone.
UniqueFd ReplaceFileUnderLock(const QString& path, const QByteArray& bytes, const LockedReplace& how = {});

} // namespace kwvd
