// The directory's entries, the current entry and its part of the settings
// archive. Files are read and written in QorDirFile.cpp.

#include "shared/faxdirectory/QorDir.h"

#include "platform/framework/Archive.h"
#include "shared/faxdirectory/DirectoryClasses.h"

#include <QFile>

#include <algorithm>

KWVD_IMPLEMENT_SERIAL(CQorDir, CObject, VERSIONABLE_SCHEMA | 1)

using faxdir::DirText;
using faxdir::LoadDirText;

namespace {

// Paths are file names: the archive keeps their bytes as the system names them.
std::string NarrowPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString WidePath(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace

CQorDir::CQorDir(DirVariant variant)
    : m_variant(variant), m_hostDirectoryName(LoadDirText(variant, DirText::HostDirectoryName))
{
    if (variant == DirVariant::Library) {
        m_logo1 = LoadDirText(variant, DirText::Logo1).toStdString();
        m_logo2 = LoadDirText(variant, DirText::Logo2).toStdString();
    }
}

CQorDir::CQorDir(const CQorDir& other)
    : CObject(), m_variant(other.m_variant), m_recentFiles(other.m_recentFiles), m_currentPath(other.m_currentPath),
      m_validFaxChars(other.m_validFaxChars), m_hostFolder(other.m_hostFolder), m_dataFolder(other.m_dataFolder),
      m_hostDirectoryName(other.m_hostDirectoryName), m_logo1(other.m_logo1), m_logo2(other.m_logo2)
{}

CQorDir::~CQorDir() = default;

DirPosition CQorDir::GetFirstEntryPosition() const
{
    if (m_entries.empty())
        return std::nullopt;
    return 0;
}

std::string CQorDir::GetNextEntry(DirPosition& position)
{
    if (!position || *position >= m_entries.size()) {
        EmptyCurrentTexts();
        m_currentPosition.reset();
        position.reset();
        return m_code;
    }
    const CDirEntry& entry = *m_entries[*position];
    m_code = entry.m_code;
    m_company = entry.m_company;
    m_faxNumber = entry.m_faxNumber;
    m_attention = entry.m_attention;
    m_currentPosition = *position;
    if (*position + 1 < m_entries.size())
        position = *position + 1;
    else
        position.reset();
    return m_code;
}

DirAddressKind CQorDir::ClassifyAddress(const std::string& text)
{
    if (text.empty()) {
        EmptyCurrentTexts();
        return DirAddressKind::Empty;
    }
    // The client knows no logos: LOGO1 is a text like any other there.
    const bool isLogo = m_variant == DirVariant::Library && (text == m_logo1 || text == m_logo2);
    if (FindEntry(text)) {
        const CDirEntry& entry = *m_entries[*m_currentPosition];
        m_code = entry.m_code;
        m_company = entry.m_company;
        m_faxNumber = entry.m_faxNumber;
        m_attention = entry.m_attention;
        return isLogo ? DirAddressKind::LogoEntry : DirAddressKind::DirectoryEntry;
    }
    if (!isLogo) {
        if (IsValidFaxNumber(text)) {
            // A number names no entry: a code left from an earlier text
            // (a logo's) would make a recipient of the number a logo.
            m_code.clear();
            m_faxNumber = text;
            m_company.clear();
            m_attention.clear();
            return DirAddressKind::FaxNumber;
        }
        m_code = text;
        m_company.clear();
        m_faxNumber.clear();
        m_attention.clear();
        return DirAddressKind::OtherText;
    }
    m_code = text;
    m_company = "Logo";
    m_faxNumber = "1";
    m_attention = text == m_logo1 ? "Logo" : "Logo Half Height";
    return DirAddressKind::LogoEntry;
}

BOOL CQorDir::FindEntry(const std::string& code)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->m_code == code) {
            m_currentPosition = i;
            return TRUE;
        }
    }
    m_currentPosition.reset();
    return FALSE;
}

BOOL CQorDir::AddEntry(const std::string& code, const std::string& company, const std::string& faxNumber,
                       const std::string& attention)
{
    m_entries.push_front(std::make_unique<CDirEntry>(code, company, faxNumber, attention));
    m_currentPosition = 0;
    m_dirty = true;
    if (m_variant == DirVariant::Client) {
        m_code = code;
        m_company = company;
        m_faxNumber = faxNumber;
        m_attention = attention;
    }
    return TRUE;
}

BOOL CQorDir::UpdateEntry(const std::string& code, const std::string& company, const std::string& faxNumber,
                          const std::string& attention)
{
    if (!FindEntry(code))
        return FALSE;
    CDirEntry& entry = *m_entries[*m_currentPosition];
    entry.m_company = company;
    entry.m_faxNumber = faxNumber;
    entry.m_attention = attention;
    m_dirty = true;
    return TRUE;
}

BOOL CQorDir::DeleteEntry(const std::string& code)
{
    if (!FindEntry(code))
        return FALSE;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*m_currentPosition));
    m_currentPosition.reset();
    m_dirty = true;
    return TRUE;
}

BOOL CQorDir::IsValidFaxNumber(const std::string& text) const
{
    if (m_validFaxChars.empty())
        return TRUE;
    return text.find_first_not_of(m_validFaxChars) == std::string::npos ? TRUE : FALSE;
}

const CDirEntry* CQorDir::CurrentEntry() const
{
    if (!m_currentPosition || *m_currentPosition >= m_entries.size())
        return nullptr;
    return m_entries[*m_currentPosition].get();
}

void CQorDir::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The list written is the one every reader ends up with.
        AddHostDirectoryAtTail();
        PutCurrentPathAtHead();
        ar << NarrowPath(m_currentPath);
        ar.WriteCount(static_cast<DWORD>(m_recentFiles.size()));
        for (const QString& path : m_recentFiles)
            ar << NarrowPath(path);
    } else {
        std::string current;
        ar >> current;
        if (!current.empty())
            m_currentPath = WidePath(current);
        const DWORD count = ar.ReadCount();
        // Each text takes at least its length byte.
        ar.EnsureAvailable(count);
        std::vector<QString> recent;
        recent.reserve(count);
        for (DWORD i = 0; i < count; ++i) {
            std::string path;
            ar >> path;
            recent.push_back(WidePath(path));
        }
        m_recentFiles = std::move(recent);
    }
    AddHostDirectoryAtTail();
    PutCurrentPathAtHead();
}

void CQorDir::AddHostDirectoryAtTail()
{
    if (std::find(m_recentFiles.begin(), m_recentFiles.end(), m_hostDirectoryName) == m_recentFiles.end())
        m_recentFiles.push_back(m_hostDirectoryName);
}

void CQorDir::PutCurrentPathAtHead()
{
    // A directory that was never given a path has none to remember.
    if (m_currentPath.isEmpty())
        return;
    std::erase(m_recentFiles, m_currentPath);
    m_recentFiles.insert(m_recentFiles.begin(), m_currentPath);
}

void CQorDir::ForgetRecentFile(const QString& path)
{
    if (path != m_hostDirectoryName)
        std::erase(m_recentFiles, path);
}

void CQorDir::DeleteEntries()
{
    m_entries.clear();
    m_currentPosition.reset();
}

void CQorDir::EmptyCurrentTexts()
{
    m_code.clear();
    m_company.clear();
    m_faxNumber.clear();
    m_attention.clear();
}
