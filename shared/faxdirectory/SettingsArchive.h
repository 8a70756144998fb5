#pragma once
// The settings archive that the fax addressing library ("Darvel.dat") and
// the fax client ("DARVEL.DAT") share in one folder: the sender names, then
// the directory's part (CQorDir::Serialize). One reader and one writer serve
// both programs. The name is matched without regard to case in its folder;
// a missing file is created as the caller spells it.

#include <QString>

#include <string>
#include <vector>

class CQorDir;

namespace faxdir {

// The archive's path in folder: an existing file whose name matches
// fileName without regard to case, else folder + fileName.
QString SettingsArchivePath(const QString& folder, const QString& fileName);

// Reads the sender names into senders and the directory's part into dir.
// A missing file changes nothing and gives false; an empty one changes
// nothing and gives true. A file that ends right after the names is whole;
// one that cannot be read whole (cut anywhere else, or not an archive of
// this kind) changes nothing: it is kept as "<name>.damaged" at once, the
// user told in one box naming it, and the result is true. File errors are
// raised as the framework's exceptions.
bool LoadSettingsArchive(const QString& path, std::vector<std::string>& senders, CQorDir& dir);

// Writes the archive anew (no stale tail): the sender names the file holds
// at this moment, read again under an advisory lock, with newSender added
// at their head when it is not empty and not yet among them; then the
// directory's part. Never wipes names another program stored: a file whose
// names cannot be read is kept as "<name>.damaged" first, and the user told
// once. Returns the sender names written. File errors are raised as the
// framework's exceptions; a folder that does not exist as "not found" of
// the folder itself, never made.
std::vector<std::string> StoreSettingsArchive(const QString& path, CQorDir& dir, const std::string& newSender = {});

} // namespace faxdir
