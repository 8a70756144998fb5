#include "faxsend/SendInfoFile.h"

#include "platform/framework/SafeFileSave.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// A CR, LF or NUL inside a value would end the record early on the host's
// side; it is written as a blank.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return line;
}

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string> OneOf(std::string_view text, std::string_view valid)
{
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.size() != 1 || valid.find(trimmed.front()) == std::string_view::npos)
        return std::nullopt;
    return std::string(trimmed);
}

std::string DeliveryDate(const SendInfoRequest& request)
{
    return request.delivery ? request.delivery->toString(QStringLiteral("yyMMdd")).toStdString() : "000000";
}

std::string DeliveryTime(const SendInfoRequest& request)
{
    return request.delivery ? request.delivery->toString(QStringLiteral("HHmm")).toStdString() : "0000";
}

} // namespace

CSendInfoRecord& CSendInfoRecord::Add(std::size_t width, std::string_view value)
{
    m_fields.push_back({OneLine(value.substr(0, width)), width});
    return *this;
}

std::string CSendInfoRecord::ToText() const
{
    std::string text;
    text.reserve(Width() + 2);
    for (const Field& field : m_fields) {
        text += field.value;
        text.append(field.width - field.value.size(), ' ');
    }
    text += "\r\n";
    return text;
}

std::size_t CSendInfoRecord::Width() const
{
    std::size_t width = 0;
    for (const Field& field : m_fields)
        width += field.width;
    return width;
}

CSendInfoRecord SendInfoHeader(const SendInfoRequest& request)
{
    const char* cover = !request.coverPage                                                      ? "N"
                        : !request.coverPageFormat.empty() && request.coverPageFormat[0] == 'Y' ? "Y"
                                                                                                : "2";
    CSendInfoRecord record;
    record.Add(4, "QRCD")
        .Add(10, request.user)
        .Add(1, request.makesLogo ? "0" : request.priority)
        .Add(1, request.authority)
        .Add(6, DeliveryDate(request))
        .Add(4, DeliveryTime(request))
        .Add(30, request.from)
        .Add(30, request.reference)
        .Add(8)
        .Add(8)
        .Add(1, cover)
        .Add(1)
        .Add(12)
        .Add(10, request.logo)
        .Add(10, request.signature);
    return record;
}

CSendInfoRecord SendInfoRecipientRecord(const SendInfoRequest& request, const SendInfoRecipient& recipient)
{
    CSendInfoRecord record;
    record.Add(4, "QDST")
        .Add(1, "2")
        .Add(20, recipient.faxNumber)
        .Add(20)
        .Add(30, recipient.attention)
        .Add(50, recipient.company)
        .Add(6, DeliveryDate(request))
        .Add(6, DeliveryTime(request));
    return record;
}

std::string FormatSendInfo(const SendInfoRequest& request, const SendInfoLogoTest& isLogo, SendInfoLogo* logo)
{
    SendInfoLogo found;
    std::string text = SendInfoHeader(request).ToText();
    for (const SendInfoRecipient& recipient : request.recipients) {
        if (isLogo && isLogo(recipient.code)) {
            found.lengthText = recipient.faxNumber;
            if (recipient.code == "LOGO2")
                found.halfHeight = true;
        }
        text += SendInfoRecipientRecord(request, recipient).ToText();
    }
    for (const std::string& line : request.coverLines)
        text += "   1" + OneLine(line) + "\r\n";
    if (logo != nullptr)
        *logo = found;
    return text;
}

DWORD LogoHeightTenths(std::string_view lengthText, const QLocale& typedIn)
{
    const QString userPoint = typedIn.decimalPoint();
    const auto isPoint = [&](char c) {
        return c == '.' || (userPoint.size() == 1 && QChar::fromLatin1(c) == userPoint.front());
    };
    constexpr std::uint64_t kMost = std::numeric_limits<DWORD>::max();
    std::string_view text = Trimmed(lengthText);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Whole centimetres and the first decimal, in integers: 2.3 stays 23.
    std::uint64_t whole = 0;
    std::uint64_t tenth = 0;
    bool inFraction = false;
    bool fractionTaken = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (!inFraction)
                whole = std::min<std::uint64_t>(whole * 10 + std::uint64_t(c - '0'), kMost);
            else if (!std::exchange(fractionTaken, true))
                tenth = std::uint64_t(c - '0');
        } else if (!inFraction && isPoint(c)) {
            inFraction = true;
        } else {
            break;
        }
    }
    return static_cast<DWORD>(std::min(whole * 10 + tenth, kMost));
}

SendInfoLogo WriteSendInfoFile(const QString& path, const SendInfoRequest& request, const SendInfoLogoTest& isLogo)
{
    SendInfoLogo logo;
    const std::string bytes = FormatSendInfo(request, isLogo, &logo);
    kwvd::SaveFileReplacing(path, [&bytes](CFile& file) {
        // Written in pieces the file layer's UINT count can carry.
        constexpr std::size_t kChunk = 1u << 30;
        for (std::size_t at = 0; at < bytes.size(); at += kChunk)
            file.Write(bytes.data() + at, static_cast<UINT>(std::min(kChunk, bytes.size() - at)));
    });
    return logo;
}

std::optional<std::string> AutomationPriority(std::string_view text)
{
    return OneOf(text, "0123");
}

std::optional<std::string> AutomationAuthority(std::string_view text)
{
    return OneOf(text, "123");
}

std::optional<QDateTime> AutomationDeliveryTime(unsigned year, unsigned month, unsigned day, unsigned hour,
                                                unsigned minute)
{
    if (year < 1970 || year > 2038 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59)
        return std::nullopt;
    const QDate date = QDate(static_cast<int>(year), static_cast<int>(month), 1).addDays(day - 1);
    return QDateTime(date, QTime(static_cast<int>(hour), static_cast<int>(minute)));
}
