#pragma once
// The send-info file: one finished fax request handed to the program that
// called GetFaxAddress. Fixed-width text records in the layout of the host's
// fax queue request: one header record "QRCD", one "QDST" record per
// recipient, then the cover text lines. Texts are 8-bit (Windows-1252).
//
// Every value is cut to its field's width and a line break inside a value
// becomes a blank, so one long or odd value never moves the fields after it
// nor starts a record of its own: the host reads the records by column.

#include "platform/framework/Types.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One record: its fields in order, each a value and a width in characters.
class CSendInfoRecord
{
public:
    struct Field
    {
        std::string value;
        std::size_t width;
    };

    CSendInfoRecord& Add(std::size_t width, std::string_view value = {});

    // The values, each cut or padded with blanks to its width, then CR LF.
    std::string ToText() const;
    // Characters without CR LF.
    std::size_t Width() const;
    const std::vector<Field>& Fields() const { return m_fields; }

private:
    std::vector<Field> m_fields;
};

// Characters of the header and recipient records, CR LF not counted.
inline constexpr std::size_t kSendInfoHeaderWidth = 136;
inline constexpr std::size_t kSendInfoRecipientWidth = 137;

// One recipient as the fax address dialog holds it (a copy of a directory
// entry).
struct SendInfoRecipient
{
    std::string code;
    std::string company;
    std::string faxNumber;
    std::string attention;
};

struct SendInfoRequest
{
    std::string user;
    std::string priority = "2";
    std::string authority = "1";
    // Local time; none when no delivery time was chosen.
    std::optional<QDateTime> delivery;
    std::string from;
    std::string reference;
    bool coverPage = false;
    std::string coverPageFormat = "Y"; // DialogSettings\CPformat
    std::string logo;
    std::string signature;
    // The fax makes a logo (a logo recipient was added).
    bool makesLogo = false;
    // Head first: the most recently added recipient is written first.
    std::vector<SendInfoRecipient> recipients;
    std::vector<std::string> coverLines;
};

// What the dialog writes to the LogoMaker section afterwards.
struct SendInfoLogo
{
    std::string lengthText; // the logo recipient's fax number
    bool halfHeight = false;
};

// The logo length in centimetres, as the user typed it (with the decimal
// separator of typedIn, or a point), in tenths, the fraction below dropped:
// the number it begins with, so "2,5 cm" gives 25 where a comma separates
// decimals. 0 when it begins with none.
DWORD LogoHeightTenths(std::string_view lengthText, const QLocale& typedIn);

// True for a recipient code that names a logo (the directory's
// classification gives the logo kind).
using SendInfoLogoTest = std::function<bool(const std::string& code)>;

// The header record and one recipient record of a request.
CSendInfoRecord SendInfoHeader(const SendInfoRequest& request);
CSendInfoRecord SendInfoRecipientRecord(const SendInfoRequest& request, const SendInfoRecipient& recipient);

// The file's bytes; logo (may be null) receives the logo values.
std::string FormatSendInfo(const SendInfoRequest& request, const SendInfoLogoTest& isLogo,
                           SendInfoLogo* logo = nullptr);

// Writes the file anew at path: the whole file or, on a failure, the old one
// untouched and the framework's CFileException thrown.
SendInfoLogo WriteSendInfoFile(const QString& path, const SendInfoRequest& request, const SendInfoLogoTest& isLogo);

// The Automation texts priority and authority are taken only when they are,
// blanks around them dropped, exactly one of the valid characters: anything
// else would not fit the header's one-character field.
std::optional<std::string> AutomationPriority(std::string_view text);
std::optional<std::string> AutomationAuthority(std::string_view text);

// A delivery time given by Automation, as local time; none unless year
// 1970-2038, month 1-12, day 1-31, hour 0-23 and minute 0-59. A day past
// the month's end runs on into the next month, as the C library's mktime
// takes it.
std::optional<QDateTime> AutomationDeliveryTime(unsigned year, unsigned month, unsigned day, unsigned hour,
                                                unsigned minute);
