#pragma once
// Profile files of the WIN.INI kind: "[section]" lines followed by
// "key=value" lines, 8-bit text. Section and key names match without regard
// to ASCII case; sections, keys, their order and every line not understood
// are kept as written, so a write changes only what it was asked to.
//
// WIN.INI lies in the registry store's folder (RegistryStore::DefaultFolder).

#include <QByteArray>
#include <QString>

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
    QByteArray Value(const QByteArray& section, const QByteArray& key,
                     const QByteArray& fallback = {}) const;
    // A new section goes at the end, a new key at the end of its section.
    void SetValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

    QByteArray ToBytes() const;
    void FromBytes(const QByteArray& bytes);

private:
    std::vector<QByteArray> m_lines;
};

// The path of "WIN.INI" in the registry store's folder.
QString WinIniPath();
// GetProfileString and WriteProfileString over WIN.INI.
QByteArray ReadWinIniValue(const QByteArray& section, const QByteArray& key,
                           const QByteArray& fallback = {});
bool WriteWinIniValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

} // namespace kwvd
