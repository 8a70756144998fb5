#include "tests/fakes/faxhost/FaxRecordEncoder.h"

#include <array>
#include <cstdlib>

namespace kwvd::fakes {

namespace {

using K = FaxFieldKind;

const std::array<FaxFieldLayout, kFaxFieldCount> kFields = {{
    {"Id", 1, K::Text},
    {"Type", 1, K::Text},
    {"Service", 1, K::Text},
    {"Job", 10, K::Text},
    {"User", 10, K::Text},
    {"Authority", 1, K::Text},
    {"Group", 3, K::Number},
    {"Ref", 6, K::Text},
    {"Status", 1, K::Text},
    {"Cancel Code", 1, K::Text},
    {"Print/Dup flag", 1, K::Text},
    {"Priority", 1, K::Text},
    {"Queued Date", 4, K::Date},
    {"Queued Time", 4, K::Time},
    {"Send Date", 4, K::Date},
    {"Send Time", 4, K::Time},
    {"Retry Date", 4, K::Date},
    {"Retry Time", 4, K::Time},
    {"Retry Count", 2, K::Number},
    {"Not Sent Msg Date", 4, K::Date},
    {"Not Send Msg Time", 4, K::Time},
    {"Character Count", 3, K::Number},
    {"Transmission Duration", 3, K::Number},
    {"Destination", 20, K::Text},
    {"Answer Back", 20, K::Text},
    {"Attention", 30, K::Text},
    {"From", 30, K::Text},
    {"Concerns", 30, K::Text},
    {"Folder Name", 63, K::Text},
    {"Document Name", 12, K::Text},
    {"Document Type", 1, K::Text},
    {"Logo Code", 10, K::Text},
    {"Signature Code", 10, K::Text},
    {"Log file Member", 10, K::Text},
    {"Log Mbr Rec No", 6, K::Number},
    {"Routing Name", 10, K::Text},
    {"Refile Msg No", 3, K::Number},
    {"User Id", 8, K::Text},
    {"User Address", 8, K::Text},
    {"Auth User Name", 10, K::Text},
    {"Location", 1, K::Text},
    {"Status", 1, K::Text},
    {"Department", 12, K::Text},
    {"MSG Ref No", 15, K::Text},
    {"Answer back", 20, K::Text},
    {"To", 50, K::Text},
    {"Company Code", 2, K::Text},
    {"Default 47", 8, K::Text},
    {"Default48", 1, K::Text},
    {"Default49", 1, K::Text},
}};

QByteArray TwoDigits(int value)
{
    return QByteArray::number(value % 100).rightJustified(2, '0');
}

} // namespace

const FaxFieldLayout& FaxField(int field)
{
    return kFields.at(static_cast<std::size_t>(field));
}

int FaxFieldByName(const QString& name)
{
    for (int i = 0; i < kFaxFieldCount; ++i) {
        if (name == QLatin1String(kFields[static_cast<std::size_t>(i)].name))
            return i;
    }
    return -1;
}

int FaxRecordLength(int version)
{
    return version >= 310 ? 473 : 469;
}

int FaxFieldWidth(int field, int version)
{
    const FaxFieldLayout& layout = FaxField(field);
    return layout.kind == K::Date && version >= 310 ? 5 : layout.width;
}

int FaxFieldOffset(int field, int version)
{
    int offset = 0;
    for (int i = 0; i < field; ++i)
        offset += FaxFieldWidth(i, version);
    return offset;
}

QByteArray PackDecimal(const QByteArray& text)
{
    if (text.size() < 2 || text.size() % 2 != 0)
        return {};
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return {};
    }
    const qsizetype width = text.size() / 2;
    QByteArray packed(width, '\0');
    // Digits 1 .. 2w-1 fill the nibbles from the first byte's high one; the
    // last byte's low nibble is the sign.
    for (qsizetype digit = 1; digit < text.size(); ++digit) {
        const int value = text[digit] - '0';
        const qsizetype nibble = digit - 1;
        char& byte = packed[nibble / 2];
        byte = static_cast<char>(nibble % 2 == 0 ? (byte & 0x0F) | (value << 4) : (byte & 0xF0) | value);
    }
    char& last = packed[width - 1];
    last = static_cast<char>((last & 0xF0) | (text[0] == 'E' ? 0x0D : 0x0F));
    return packed;
}

QByteArray PackDate(const QDate& date, int version)
{
    const QByteArray yymmdd = TwoDigits(date.year()) + TwoDigits(date.month()) + TwoDigits(date.day());
    if (version >= 310)
        return PackDecimal("00" + TwoDigits(date.year() / 100) + yymmdd);
    return PackDecimal("00" + yymmdd);
}

QByteArray PackTime(const QTime& time)
{
    return PackDecimal("00" + TwoDigits(time.hour()) + TwoDigits(time.minute()) + TwoDigits(time.second()));
}

QByteArray PackNumber(qint64 value, int width)
{
    const QByteArray digits = QByteArray::number(value < 0 ? -value : value).rightJustified(2 * width - 1, '0');
    return PackDecimal((value < 0 ? "E" : "0") + digits.right(2 * width - 1));
}

QByteArray EncodeFaxRecord(const std::map<int, FaxFieldValue>& fields, int version,
                           const std::function<QByteArray(const QString&)>& toHost)
{
    QByteArray record(FaxRecordLength(version), '\x40');
    for (const auto& [field, value] : fields) {
        if (field < 0 || field >= kFaxFieldCount)
            continue;
        const int width = FaxFieldWidth(field, version);
        QByteArray bytes;
        if (const QString* text = std::get_if<QString>(&value))
            bytes = toHost(*text).left(width);
        else if (const QDate* date = std::get_if<QDate>(&value))
            bytes = PackDate(*date, version);
        else if (const QTime* time = std::get_if<QTime>(&value))
            bytes = PackTime(*time);
        else
            bytes = PackNumber(std::get<qint64>(value), width);
        record.replace(FaxFieldOffset(field, version), bytes.size(), bytes);
    }
    return record;
}

} // namespace kwvd::fakes
