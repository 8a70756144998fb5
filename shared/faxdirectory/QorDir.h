#pragma once
// The fax directory that the fax addressing library and the fax client
// share: its entries, the directory file that holds them (*.dir), the
// host's read-only directory ADIRFAX under the name "AS400 DIRECTORY", the
// recently used files and a current entry that classification and
// iteration fill. The two programs differ in a few points, chosen when the
// directory is made (DirVariant).

#include "platform/framework/DamagedFileKeeper.h"
#include "platform/framework/Object.h"
#include "platform/framework/Types.h"
#include "shared/faxdirectory/DirEntry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CArchive;

enum class DirVariant {
    Library, // Darvel_Send: logo entries, Close saves, ADIRFAX in 2048-byte blocks
    Client,  // client: no logos, Save apart from Close, 2085-byte blocks, copy constructor
};

// What ClassifyAddress makes of a text.
enum class DirAddressKind {
    FaxNumber = 2,
    DirectoryEntry = 3,
    OtherText = 4,
    Empty = 5,
    LogoEntry = 6,
};

// An iteration cursor over the entries; empty past the last one. It counts
// from the head, so adding or deleting an entry of the same directory
// moves what a cursor held across the change stands on.
using DirPosition = std::optional<size_t>;

// Bytes of ADIRFAX read so far and its size; called while the host
// directory is read.
using DirImportProgress = std::function<void(std::uint64_t bytesRead, std::uint64_t fileSize)>;

class CQorDir : public CObject
{
    KWVD_DECLARE_SERIAL(CQorDir)
public:
    explicit CQorDir(DirVariant variant = DirVariant::Library);
    // The client's copy: settings, current path and recent files; no
    // entries, empty current texts, both flags clear.
    CQorDir(const CQorDir& other);
    CQorDir& operator=(const CQorDir&) = delete;
    // Deletes the entries without saving them: call Close (or Save) first.
    ~CQorDir() override;

    DirVariant Variant() const { return m_variant; }

    // Settings the owner gives before the first load.
    void SetValidFaxChars(const std::string& chars) { m_validFaxChars = chars; }
    const std::string& ValidFaxChars() const { return m_validFaxChars; }
    // The folder that holds ADIRFAX (host form, ending with a backslash, or
    // a local folder); mapped through the host-folder library when read.
    void SetHostFolder(const QString& folder) { m_hostFolder = folder; }
    const QString& HostFolder() const { return m_hostFolder; }
    // The folder of "default.dir".
    void SetDataFolder(const QString& folder) { m_dataFolder = folder; }
    const QString& DataFolder() const { return m_dataFolder; }
    void SetCurrentPath(const QString& path) { m_currentPath = path; }
    const QString& CurrentPath() const { return m_currentPath; }
    // "AS400 DIRECTORY".
    const QString& HostDirectoryName() const { return m_hostDirectoryName; }
    const std::vector<QString>& RecentFiles() const { return m_recentFiles; }
    void SetImportProgress(DirImportProgress progress) { m_importProgress = std::move(progress); }

    // What a load does with a directory file that is not there.
    enum class MissingFile {
        Make,        // made empty at once
        LeaveUnmade, // an empty directory; the first save makes the file
    };
    // Opens the current path: a directory file or the host directory, in
    // place of the entries held so far. A missing file in a folder that
    // could hold it is an empty directory. On failure (its message shown)
    // the list is empty and the result FALSE. Never throws.
    BOOL LoadDirectory(MissingFile missing = MissingFile::Make);
    // Fills the entries from ADIRFAX, in place of those held so far; FALSE
    // without a message when it is missing, with "Cannot open Directory:"
    // when it cannot be read. Never throws.
    BOOL ImportHostDirectory();
    // Writes this directory's changes to the current path when dirty and
    // not imported; dirty is cleared after a successful save. The file is
    // shared by both programs: under the lock of its folder it is read
    // again, and the entries added, changed and deleted here since the load
    // (or the last save) are applied to what it holds now, so nothing
    // another program saved meanwhile is lost. A file that cannot be read
    // (at the load or now) is kept beside it first, and the user told.
    // FALSE (the failure reported to the user) when the file could not be
    // written. Never throws.
    BOOL Save();
    // Save, and a directory file not made yet is made now, empty when
    // nothing was added: the user chose to keep this directory.
    BOOL SaveMakingFile();
    // Save, and when the file cannot be written the changes are taken back
    // (DiscardUnsavedChanges): what the user was told failed is not made,
    // and the directory holds what its file holds. For the dialogs, which
    // write each change at once. Never throws.
    BOOL SaveOrTakeBack();
    // The entries back as the file held them at the load or the last save,
    // dirty cleared. An entry still held under its code keeps its object,
    // so what points at it stays sound; the current entry is forgotten.
    void DiscardUnsavedChanges();
    // Saves (library and client alike), then deletes the entries and
    // empties the current texts. Returns 1. Never throws.
    BOOL Close();
    // Makes another path current and loads it; the current path, or an
    // empty text when neither the new nor the old one could be opened. When
    // the changes to the current file cannot be saved, nothing is switched.
    // A file that is not there is not made by naming it: the first save
    // makes it. A path that could not be opened, and a file left before it
    // was ever made, are dropped from the recent files. Never throws.
    QString SwitchDirectory(const QString& path);

    DirPosition GetFirstEntryPosition() const;
    // Copies the entry at the position into the current texts, makes it the
    // current entry and advances; past the end, empties the current texts.
    // Returns the current code.
    std::string GetNextEntry(DirPosition& position);

    DirAddressKind ClassifyAddress(const std::string& text);
    BOOL FindEntry(const std::string& code);
    BOOL AddEntry(const std::string& code, const std::string& company, const std::string& faxNumber,
                  const std::string& attention);
    BOOL UpdateEntry(const std::string& code, const std::string& company, const std::string& faxNumber,
                     const std::string& attention);
    BOOL DeleteEntry(const std::string& code);
    BOOL IsValidFaxNumber(const std::string& text) const;

    // The directory's part of the settings archive: current path, then the
    // recent files.
    void Serialize(CArchive& ar) override;

    // The current entry's texts.
    const std::string& Code() const { return m_code; }
    const std::string& Company() const { return m_company; }
    const std::string& FaxNumber() const { return m_faxNumber; }
    const std::string& Attention() const { return m_attention; }

    bool IsDirty() const { return m_dirty; }
    bool IsImported() const { return m_imported; }
    size_t EntryCount() const { return m_entries.size(); }
    // The entry the cursor stands on (FindEntry, AddEntry, GetNextEntry);
    // null when there is none.
    const CDirEntry* CurrentEntry() const;

private:
    using EntryList = std::deque<std::unique_ptr<CDirEntry>>;
    enum class OpenOutcome {
        Opened,
        HostFileMissing, // no message
        Refused,         // its message shown
        FileFailed,      // no message yet
    };
    OpenOutcome OpenCurrentPath(MissingFile missing);
    OpenOutcome ReadDirectoryFile(const QString& path, MissingFile missing, EntryList& entries);
    OpenOutcome ReadHostDirectory(EntryList& entries);
    QString HostDirectoryFilePath() const;
    using EntryTexts = std::array<std::string, 4>; // code, company, fax number, attention
    static std::vector<EntryTexts> TextsOf(const EntryList& entries);
    void SaveMerged();
    void WriteDirectoryFile(const QString& path, const std::vector<EntryTexts>& entries) const;
    // What the current file held as far as this directory knows: the load's
    // entries, then each save's.
    void RememberSaved();
    void AddHostDirectoryAtTail();
    void PutCurrentPathAtHead();
    // Drops a file path from the recent files; the host directory stays
    // offered.
    void ForgetRecentFile(const QString& path);
    void DeleteEntries();
    void EmptyCurrentTexts();
    void ShowCannotOpen(const QString& path) const;

    DirVariant m_variant;
    std::string m_code;
    std::string m_company;
    std::string m_faxNumber;
    std::string m_attention;
    std::vector<QString> m_recentFiles; // most recent first
    QString m_currentPath;
    std::deque<std::unique_ptr<CDirEntry>> m_entries; // head first
    DirPosition m_currentPosition;
    std::string m_validFaxChars;
    QString m_hostFolder;
    QString m_dataFolder;
    QString m_hostDirectoryName;
    bool m_dirty = false;
    bool m_imported = false;
    DirImportProgress m_importProgress;
    std::string m_logo1; // library only; empty in the client
    std::string m_logo2;
    // The directory file the last load could not read, kept aside by the
    // next save instead of being overwritten.
    kwvd::DamagedFileKeeper m_damaged;
    QString m_damagedPath; // the file m_damaged speaks of
    // The entries as last read from or written to m_savedPath: a save
    // applies what changed since to the file as it is then.
    std::vector<EntryTexts> m_savedEntries;
    QString m_savedPath;
};
