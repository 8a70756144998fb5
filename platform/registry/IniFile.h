#pragma once
// Profile files of the WIN.INI kind: "[section]" lines followed by
// "key=value" lines, 8-bit text. Section and key names match without regard
// to ASCII case; sections, keys, their order and every line not understood
// are kept as written, so a write changes only what it was asked to.
//
// WIN.INI lies in the registry store's folder (RegistryStore::DefaultFolder).

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kwvd {

class IniFile
{
public:
    // An empty file when path does not exist; false (and empty) when it
    // exists but cannot be read.
    bool Load(const QString& path);
    // Through SaveFileReplacing: the old file stays whole when a write fails.
    bool Save(const QString& path) const;

    bool HasValue(const QByteArray& section, const QByteArray& key) const;
    QByteArray Value(const QByteArray& section, const QByteArray& key, const QByteArray& fallback = {}) const;
    // A value in matching quotes reads without them. A new section goes at
    // the end, a new key after the last line of its section that is not
    // blank; a key that exists keeps its line, its case and its place.
    // False, changing nothing, for what a line cannot hold: an empty section
    // or key, blanks around them, a line break or NUL in any of the three, a
    // "]" in the section, a key with "=" or starting with "[" or ";".
    bool SetValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

    QByteArray ToBytes() const;
    void FromBytes(const QByteArray& bytes);

private:
    // The line of the key in the first section of that name holding it.
    std::optional<size_t> FindKey(const QByteArray& section, const QByteArray& key) const;
    // The ending of the file's first line; CR LF for a file without any.
    QByteArray LineEnding() const;

    // Each line with its ending, as read.
    std::vector<QByteArray> m_lines;
};

// The path of "WIN.INI" in the registry store's folder.
QString WinIniPath();
// GetProfileString and WriteProfileString over WIN.INI.
QByteArray ReadWinIniValue(const QByteArray& section, const QByteArray& key, const QByteArray& fallback = {});
// The write holds a lock on "WIN.INI.lock" beside the file from reading to
// replacing it; false when the file cannot be read or written.
bool WriteWinIniValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

} // namespace kwvd
