#include "shared/faxdirectory/DirEntry.h"

#include "platform/framework/Archive.h"

KWVD_IMPLEMENT_SERIAL(CDirEntry, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// A field of a host record, cut at its last non-blank.
std::string HostField(std::string_view record, size_t offset, size_t width)
{
    if (offset >= record.size())
        return {};
    std::string_view field = record.substr(offset, width);
    const size_t last = field.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view() : field.substr(0, last + 1));
}

} // namespace

CDirEntry::CDirEntry(std::string code, std::string company, std::string faxNumber, std::string attention)
    : m_code(std::move(code)), m_company(std::move(company)), m_faxNumber(std::move(faxNumber)),
      m_attention(std::move(attention))
{}

CDirEntry CDirEntry::FromHostRecord(std::string_view record)
{
    // Bytes 0-19 hold the host's own key, which the directory does not use.
    return CDirEntry(HostField(record, 20, 19), HostField(record, 39, 50), HostField(record, 89, 20),
                     HostField(record, 109, 30));
}

void CDirEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_code << m_company << m_faxNumber << m_attention;
        return;
    }
    // Only schema 1 was ever written; any other is from a build we do not know.
    const UINT schema = ar.GetObjectSchema();
    if (schema != 1 && schema != CArchive::kNoObjectSchema)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFilePath());
    ar >> m_code >> m_company >> m_faxNumber >> m_attention;
}
