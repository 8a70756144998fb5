#include "platform/registry/IniFile.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/FileLock.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

namespace kwvd {

namespace {

// Larger than any profile file; a bigger one is not read into memory.
constexpr qint64 kMaxIniFileSize = 64 * 1024 * 1024;

QByteArray Trimmed(QByteArrayView text)
{
    return text.trimmed().toByteArray();
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match as the profile functions match them: without regard to the
// case of A to Z, and never of other bytes, whose case depends on a code page.
bool SameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// The line without its ending.
QByteArrayView Content(const QByteArray& line)
{
    qsizetype end = line.size();
    if (end > 0 && line[end - 1] == '\n')
        --end;
    if (end > 0 && line[end - 1] == '\r')
        --end;
    return QByteArrayView(line).first(end);
}

bool IsComment(QByteArrayView trimmed)
{
    return trimmed.startsWith(';');
}

// The name of a "[section]" line.
std::optional<QByteArray> SectionName(const QByteArray& line)
{
    const QByteArray text = Trimmed(Content(line));
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    return Trimmed(QByteArrayView(text).sliced(1, (close < 0 ? text.size() : close) - 1));
}

struct KeyLine
{
    QByteArray key;
    QByteArray value;
};

// The key and value of a "key=value" line.
std::optional<KeyLine> ParseKeyLine(const QByteArray& line)
{
    const QByteArrayView content = Content(line);
    const QByteArray text = Trimmed(content);
    if (text.isEmpty() || IsComment(text) || text.startsWith('['))
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    KeyLine parsed{Trimmed(QByteArrayView(text).first(equals)), Trimmed(QByteArrayView(text).sliced(equals + 1))};
    // A value in matching quotes is read without them.
    const QByteArray& v = parsed.value;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        parsed.value = v.mid(1, v.size() - 2);
    return parsed;
}

bool HoldsLineBreakOrNul(QByteArrayView text)
{
    return text.contains('\n') || text.contains('\r') || text.contains('\0');
}

} // namespace

bool IniFile::Load(const QString& path)
{
    m_lines.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!QFileInfo(path).isFile() || file.size() > kMaxIniFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    FromBytes(bytes);
    return true;
}

bool IniFile::Save(const QString& path) const
{
    const QByteArray bytes = ToBytes();
    try {
        SaveFileReplacing(path, [&](CFile& file) { file.Write(bytes.constData(), static_cast<UINT>(bytes.size())); });
    } catch (const CException&) {
        return false;
    }
    return true;
}

void IniFile::FromBytes(const QByteArray& bytes)
{
    m_lines.clear();
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        m_lines.push_back(bytes.mid(start, end - start));
        start = end;
    }
}

QByteArray IniFile::ToBytes() const
{
    QByteArray bytes;
    for (const QByteArray& line : m_lines)
        bytes += line;
    return bytes;
}

std::optional<size_t> IniFile::FindKey(const QByteArray& section, const QByteArray& key) const
{
    bool inSection = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (const auto name = SectionName(m_lines[i])) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto parsed = ParseKeyLine(m_lines[i]); parsed && SameName(parsed->key, key))
            return i;
    }
    return std::nullopt;
}

bool IniFile::HasValue(const QByteArray& section, const QByteArray& key) const
{
    return FindKey(section, key).has_value();
}

QByteArray IniFile::Value(const QByteArray& section, const QByteArray& key, const QByteArray& fallback) const
{
    const auto line = FindKey(section, key);
    return line ? ParseKeyLine(m_lines[*line])->value : fallback;
}

QByteArray IniFile::LineEnding() const
{
    for (const QByteArray& line : m_lines)
        if (line.endsWith('\n'))
            return line.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    return QByteArrayLiteral("\r\n");
}

bool IniFile::SetValue(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    const QByteArray trimmedKey = Trimmed(key);
    const QByteArray trimmedSection = Trimmed(section);
    if (section.isEmpty() || trimmedKey.isEmpty() || trimmedKey != key || trimmedKey.contains('=')
        || trimmedKey.startsWith('[') || IsComment(trimmedKey) || HoldsLineBreakOrNul(key) || trimmedSection != section
        || section.contains(']') || HoldsLineBreakOrNul(section) || HoldsLineBreakOrNul(value))
        return false;

    const QByteArray ending = LineEnding();
    const QByteArray newLine = key + '=' + value + ending;
    if (const auto line = FindKey(section, key)) {
        // The line keeps its own ending and the key the case it was written in.
        QByteArray& old = m_lines[*line];
        const QByteArrayView content = Content(old);
        const QByteArray oldEnding = old.mid(content.size());
        const qsizetype equals = content.toByteArray().indexOf('=');
        old = content.first(equals + 1).toByteArray() + value + oldEnding;
        return true;
    }

    // After the last key or other text of the first section of that name,
    // before the blank lines that part it from the next one.
    std::optional<size_t> insertAfter;
    bool inSection = false;
    bool seen = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (const auto name = SectionName(m_lines[i])) {
            if (seen && inSection)
                break;
            inSection = SameName(*name, section);
            if (inSection) {
                seen = true;
                insertAfter = i;
            }
            continue;
        }
        if (inSection && !Trimmed(Content(m_lines[i])).isEmpty())
            insertAfter = i;
    }

    if (!m_lines.empty() && !m_lines.back().endsWith('\n'))
        m_lines.back() += ending;
    if (insertAfter) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*insertAfter + 1), newLine);
    } else {
        m_lines.push_back('[' + section + ']' + ending);
        m_lines.push_back(newLine);
    }
    return true;
}

QString WinIniPath()
{
    return QDir(RegistryStore::DefaultFolder()).filePath(QStringLiteral("WIN.INI"));
}

QByteArray ReadWinIniValue(const QByteArray& section, const QByteArray& key, const QByteArray& fallback)
{
    IniFile ini;
    if (!ini.Load(WinIniPath()))
        return fallback;
    return ini.Value(section, key, fallback);
}

bool WriteWinIniValue(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    const QString path = WinIniPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Read, change and replace under one lock, so two programs writing at
    // once keep each other's values.
    // Never without the lock: another program's values would be lost.
    try {
        const FileLock lock = FileLock::OnLockFile(path + QStringLiteral(".lock"), FileLock::Mode::Exclusive);
        IniFile ini;
        return ini.Load(path) && ini.SetValue(section, key, value) && ini.Save(path);
    } catch (const CFileException&) {
        return false;
    }
}

} // namespace kwvd
