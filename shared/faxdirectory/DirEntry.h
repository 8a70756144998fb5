#pragma once
// One named recipient of the fax directory. The texts are kept as given:
// the dialogs hold them to their widths (code 19, company 50, fax number 20,
// attention 30), the class neither cuts nor checks them.

#include "platform/framework/Object.h"

#include <string>
#include <string_view>

class CDirEntry : public CObject
{
    KWVD_DECLARE_SERIAL(CDirEntry)
public:
    // Bytes of one record of the host's directory file ADIRFAX.
    static constexpr size_t kHostRecordLength = 139;

    CDirEntry() = default;
    CDirEntry(std::string code, std::string company, std::string faxNumber, std::string attention);
    // From one ADIRFAX record (kHostRecordLength bytes): each field cut at
    // its last non-blank.
    static CDirEntry FromHostRecord(std::string_view record);

    // The four texts in field order.
    void Serialize(CArchive& ar) override;

    std::string m_code; // the entry's key, compared exactly
    std::string m_company;
    std::string m_faxNumber;
    std::string m_attention;
};
