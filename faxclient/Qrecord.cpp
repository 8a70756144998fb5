#include "faxclient/Qrecord.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/Exceptions.h"
#include "platform/registry/IniFile.h"
#include "platform/ui/StringTable.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

using QueueRecord::FieldType;

KWVD_IMPLEMENT_SERIAL(CQrecord, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr char kHostBlank = '\x40';
// Two-digit years below this are of the 2000s, the others of the 1900s.
constexpr int kCenturyPivot = 80;

enum StringId : UINT {
    IDS_STATUS_SENT = 24656,
    IDS_STATUS_RECEIVED = 24657,
    IDS_STATUS_QUEUED = 24658,
    IDS_STATUS_DELETED = 24659,
    IDS_STATUS_WAIT = 24660,
    IDS_STATUS_ACTIVE = 24661,
    IDS_STATUS_LOCKED = 24662,
    IDS_STATUS_ERROR = 24663,
    IDS_CANCEL_A = 24664, // "A" to "L": 24664 to 24675
    IDS_CANCEL_M = 24676, // "M" to "V", "X", "Y": 24676 to 24687
    IDS_CANCEL_Z = 24688,
    IDS_CANCEL_UNKNOWN = 24689,
    IDS_PRIORITY_HOLD = 24743, // "0" to "3": 24743 to 24746
    IDS_PRIORITY_ERROR = 24747,
};

// Where the day, month and year stand in each date order, 1 to 6.
struct DatePositions
{
    int day, month, year;
};
constexpr std::array<DatePositions, 7> kDatePositions = {{
    {0, 0, 0}, // none
    {0, 1, 2}, // day-month-year
    {1, 0, 2}, // month-day-year
    {0, 2, 1}, // day-year-month
    {2, 0, 1}, // month-year-day
    {1, 2, 0}, // year-day-month
    {2, 1, 0}, // year-month-day
}};

bool IsDateOrder(DateOrder order)
{
    return order >= DateOrder::DayMonthYear && order <= DateOrder::YearMonthDay;
}

const DatePositions& PositionsOf(DateOrder order)
{
    return kDatePositions[static_cast<size_t>(order)];
}

// The two-digit day, month and year joined in the date order.
std::string JoinDate(const std::string& day, const std::string& month, const std::string& year, DateOrder order,
                     char separator)
{
    std::array<std::string, 3> parts;
    const DatePositions& p = PositionsOf(order);
    parts[static_cast<size_t>(p.day)] = day;
    parts[static_cast<size_t>(p.month)] = month;
    parts[static_cast<size_t>(p.year)] = year;
    return parts[0] + separator + parts[1] + separator + parts[2];
}

// The runs of digits of a text ("14/03/25" gives 14, 03 and 25).
std::vector<std::string> DigitRuns(const std::string& text)
{
    std::vector<std::string> runs;
    std::string run;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            run += c;
        } else if (!run.empty()) {
            runs.push_back(run);
            run.clear();
        }
    }
    if (!run.empty())
        runs.push_back(run);
    return runs;
}

// Three numbers of one or two digits each, such as a display date or time.
std::optional<std::array<int, 3>> ThreeSmallNumbers(const std::string& text)
{
    const std::vector<std::string> runs = DigitRuns(text);
    if (runs.size() != 3)
        return std::nullopt;
    std::array<int, 3> numbers{};
    for (size_t i = 0; i < 3; ++i) {
        if (runs[i].size() > 2)
            return std::nullopt;
        numbers[i] = std::stoi(runs[i]);
    }
    return numbers;
}

struct DayMonthYear
{
    int day, month, year; // year of two digits
};

std::optional<DayMonthYear> ReadDate(const std::string& text, DateOrder order)
{
    if (!IsDateOrder(order))
        return std::nullopt;
    const auto numbers = ThreeSmallNumbers(text);
    if (!numbers)
        return std::nullopt;
    const DatePositions& p = PositionsOf(order);
    return DayMonthYear{(*numbers)[static_cast<size_t>(p.day)], (*numbers)[static_cast<size_t>(p.month)],
                        (*numbers)[static_cast<size_t>(p.year)]};
}

int FullYear(int twoDigitYear)
{
    return twoDigitYear < kCenturyPivot ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::string TwoDigits(int number)
{
    return {static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)};
}

bool IsNegativeSign(unsigned nibble)
{
    return nibble == 0xB || nibble == 0xD;
}

// A packed field as text: "0" or "E" for the sign, then its 2w - 1 digits. A
// nibble that is no digit shows as "?".
std::string PackedText(std::string_view bytes)
{
    std::string text(1, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const unsigned high = byte >> 4;
        const unsigned low = byte & 0x0F;
        text += high <= 9 ? static_cast<char>('0' + high) : '?';
        if (i + 1 < bytes.size())
            text += low <= 9 ? static_cast<char>('0' + low) : '?';
        else if (IsNegativeSign(low))
            text[0] = 'E';
    }
    return text;
}

// width bytes of packed decimal from a sign and up to 2 * width - 1 digits
// (fewer are filled with zeros on the left); empty when they do not fit.
std::string Pack(bool negative, const std::string& digits, int width)
{
    const size_t count = static_cast<size_t>(2 * width - 1);
    // Leading zeros take no room: the record's own "0" sign marker is one.
    const std::string_view significant =
        std::string_view(digits).substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() > count)
        return {};
    const std::string all = std::string(count - significant.size(), '0') + std::string(significant);
    std::string bytes(static_cast<size_t>(width), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned high = static_cast<unsigned>(all[2 * i] - '0');
        const unsigned low =
            i + 1 < bytes.size() ? static_cast<unsigned>(all[2 * i + 1] - '0') : (negative ? 0xDu : 0xFu);
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    return bytes;
}

struct SignedDigits
{
    bool negative = false;
    std::string digits;
};

// A number as the record shows it ("E" or "0" and digits) or as typed
// ("-" and digits); empty for anything else.
std::optional<SignedDigits> ReadNumber(const std::string& text)
{
    SignedDigits number;
    std::string_view rest(text);
    if (!rest.empty() && (rest.front() == 'E' || rest.front() == '-')) {
        number.negative = true;
        rest.remove_prefix(1);
    }
    if (rest.empty())
        return std::nullopt;
    for (char c : rest)
        if (c < '0' || c > '9')
            return std::nullopt;
    number.digits = std::string(rest);
    return number;
}

// The value of a number text for sorting: 0 for one that does not read, and
// at most 18 significant digits, which the widest field (11 digits) never
// reaches.
qint64 NumberValue(const std::string& text)
{
    const auto number = ReadNumber(text);
    if (!number)
        return 0;
    qint64 value = 0;
    for (char c : number->digits) {
        if (value > 99'999'999'999'999'999LL / 10)
            break;
        value = value * 10 + (c - '0');
    }
    return number->negative ? -value : value;
}

int Sign(qint64 difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// The separator of a short-date pattern: its first character that is no
// letter, blank or quote.
std::optional<char> SeparatorOfPattern(const QString& pattern)
{
    for (QChar c : pattern)
        if (!c.isLetter() && !c.isSpace() && c != u'\'' && c.unicode() < 0x80)
            return c.toLatin1();
    return std::nullopt;
}

std::string Text(UINT id)
{
    return kwvd::ToCp1252(LoadResString(id));
}

} // namespace

DateOrder DateOrderOfPattern(std::string_view pattern)
{
    int day = -1;
    int month = -1;
    int year = -1;
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const int at = static_cast<int>(i);
        if ((c == 'd' || c == 'D') && day < 0)
            day = at;
        else if ((c == 'm' || c == 'M') && month < 0)
            month = at;
        else if ((c == 'y' || c == 'Y') && year < 0)
            year = at;
    }
    if (day < 0 || month < 0 || year < 0)
        return DateOrder::None;
    if (day < month && month < year)
        return DateOrder::DayMonthYear;
    if (month < day && day < year)
        return DateOrder::MonthDayYear;
    if (day < year && year < month)
        return DateOrder::DayYearMonth;
    if (month < year && year < day)
        return DateOrder::MonthYearDay;
    if (year < day && day < month)
        return DateOrder::YearDayMonth;
    return DateOrder::YearMonthDay;
}

void RecordValues::Take(int conversationHostVersion)
{
    if (hostVersion != 0)
        return;

    // A WIN.INI that cannot be read counts as none.
    kwvd::IniFile winIni;
    winIni.Load(kwvd::WinIniPath());
    const QString localePattern = QLocale().dateFormat(QLocale::ShortFormat);

    if (winIni.HasValue("intl", "sDate")) {
        const QByteArray separator = winIni.Value("intl", "sDate");
        dateSeparator = separator.isEmpty() ? '/' : separator.front();
    } else {
        dateSeparator = SeparatorOfPattern(localePattern).value_or('/');
    }

    const DateOrder order = winIni.HasValue("intl", "sShortDate")
                                ? DateOrderOfPattern(winIni.Value("intl", "sShortDate").toStdString())
                                : DateOrderOfPattern(localePattern.toStdString());
    // A pattern without a usable order leaves the one there was.
    if (order != DateOrder::None)
        dateOrder = order;

    hostVersion = conversationHostVersion;
    recordLength = hostVersion >= 1 && hostVersion < QueueRecord::kCenturyVersion ? QueueRecord::kShortRecordLength
                                                                                  : QueueRecord::kLongRecordLength;
}

void CQrecord::TakeValues(CHostConversation* conversation)
{
    if (conversation != nullptr)
        conversation->Records().Take(conversation->HostVersion());
}

const RecordValues& CQrecord::Values() const
{
    static const RecordValues kNoConversation;
    return m_conversation != nullptr ? m_conversation->Records() : kNoConversation;
}

CQrecord::CQrecord(CHostConversation* conversation) : m_conversation(conversation)
{
    m_lengths.fill(kNotDecoded);
    TakeValues(conversation);
    m_recordLength = Values().recordLength;
    m_hostVersion = Values().hostVersion;
    m_host.assign(static_cast<size_t>(m_recordLength), kHostBlank);
}

void CQrecord::SetConversation(CHostConversation* conversation)
{
    m_conversation = conversation;
    TakeValues(conversation);
}

CQrecord::CQrecord(std::string_view hostBytes, CHostConversation* conversation) : CQrecord(conversation)
{
    const size_t count = std::min(hostBytes.size(), m_host.size());
    std::copy_n(hostBytes.begin(), count, m_host.begin());
}

std::string CQrecord::DecodeField(int field) const
{
    if (field < 0 || field >= QueueRecord::kFieldCount)
        return {};
    // Status comes with the Cancel Code behind it.
    const int width = field == QueueRecord::kStatusField ? 2 : QueueRecord::Width(field, m_hostVersion);
    const int offset = QueueRecord::Offset(field, m_hostVersion);
    if (offset + width > static_cast<int>(m_host.size()))
        return {};
    const std::string_view bytes =
        std::string_view(m_host).substr(static_cast<size_t>(offset), static_cast<size_t>(width));
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == kHostBlank; }))
        return {};

    switch (QueueRecord::Type(field)) {
    case FieldType::Text: {
        CHostConversation* conversation = m_conversation;
        if (conversation == nullptr)
            return {};
        // Room for any code page a host text may convert into.
        std::string text(bytes.size() * 4 + 4, '\0');
        const int converted = conversation->TranslateFromHost(bytes.data(), text.data(), width);
        text.resize(static_cast<size_t>(std::clamp(converted, 0, static_cast<int>(text.size()))));
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }
    case FieldType::Number:
        return PackedText(bytes);
    case FieldType::Time: {
        const std::string text = PackedText(bytes);
        return text.substr(2, 2) + ':' + text.substr(4, 2) + ':' + text.substr(6, 2);
    }
    case FieldType::Date: {
        const RecordValues& values = Values();
        if (!IsDateOrder(values.dateOrder))
            return {};
        const std::string text = PackedText(bytes);
        // From 3.10 the century stands before the year; it is not shown.
        const size_t year = bytes.size() == 5 ? 4 : 2;
        return JoinDate(text.substr(year + 4, 2), text.substr(year + 2, 2), text.substr(year, 2), values.dateOrder,
                        values.dateSeparator);
    }
    }
    return "ERROR";
}

std::string CQrecord::EncodeField(int field, const std::string& text) const
{
    const int width = QueueRecord::Width(field, m_hostVersion);
    const std::string blanks(static_cast<size_t>(width), kHostBlank);
    if (text.empty())
        return blanks;

    switch (QueueRecord::Type(field)) {
    case FieldType::Text: {
        CHostConversation* conversation = m_conversation;
        if (conversation == nullptr)
            return blanks;
        const int length = std::min(static_cast<int>(text.size()), width);
        std::string converted(static_cast<size_t>(length) * 4 + 4, '\0');
        const int count = conversation->TranslateToHost(text.data(), converted.data(), length);
        std::string bytes = blanks;
        std::copy_n(converted.begin(), std::clamp(count, 0, width), bytes.begin());
        return bytes;
    }
    case FieldType::Number: {
        const auto number = ReadNumber(text);
        const std::string packed = number ? Pack(number->negative, number->digits, width) : std::string();
        return packed.empty() ? blanks : packed;
    }
    case FieldType::Time: {
        const auto hms = ThreeSmallNumbers(text);
        if (!hms)
            return blanks;
        return Pack(false, TwoDigits((*hms)[0]) + TwoDigits((*hms)[1]) + TwoDigits((*hms)[2]), width);
    }
    case FieldType::Date: {
        const auto date = ReadDate(text, Values().dateOrder);
        if (!date)
            return blanks;
        std::string digits = TwoDigits(date->year) + TwoDigits(date->month) + TwoDigits(date->day);
        if (width == 5)
            digits = (date->year < kCenturyPivot ? "20" : "19") + digits;
        return Pack(false, digits, width);
    }
    }
    return blanks;
}

std::size_t CQrecord::SlotOf(int field) const
{
    // Status decodes with the Cancel Code behind it: one more place.
    return static_cast<std::size_t>(QueueRecord::Offset(field, m_hostVersion)) + (field > QueueRecord::kStatusField);
}

std::size_t CQrecord::SlotWidth(int field)
{
    return field == QueueRecord::kStatusField ? 2 : static_cast<std::size_t>(QueueRecord::Width(field, 0));
}

void CQrecord::ForgetTexts()
{
    m_texts.clear();
    m_texts.shrink_to_fit();
    m_lengths.fill(kNotDecoded);
    m_other.reset();
    m_changed = 0;
}

std::string CQrecord::GetField(int field)
{
    if (field < 0 || field >= QueueRecord::kFieldCount)
        return {};
    const std::uint8_t length = m_lengths[static_cast<size_t>(field)];
    if (length == kInOther)
        return m_other->at(field);
    if (length != kNotDecoded)
        return m_texts.substr(SlotOf(field), length);
    std::string text = DecodeField(field);
    if (QueueRecord::Type(field) != FieldType::Text)
        return text;
    const std::size_t slot = SlotOf(field);
    const std::size_t end = slot + SlotWidth(field);
    if (m_texts.size() < end) {
        // A reply's Ref alone takes a short block; the second field asked
        // for makes room for them all at once.
        if (!m_texts.empty() && end > m_texts.capacity())
            m_texts.reserve(m_host.size() + 1);
        m_texts.resize(end, ' ');
    }
    if (text.size() <= SlotWidth(field) && slot + text.size() <= m_texts.size()) {
        m_texts.replace(slot, text.size(), text);
        m_lengths[static_cast<size_t>(field)] = static_cast<std::uint8_t>(text.size());
    } else {
        if (!m_other)
            m_other = std::make_unique<std::map<int, std::string>>();
        (*m_other)[field] = text;
        m_lengths[static_cast<size_t>(field)] = kInOther;
    }
    return text;
}

std::string CQrecord::GetDisplayField(int field)
{
    const std::string text = GetField(field);
    if (text.empty())
        return text;
    const char code = text.front();
    switch (field) {
    case QueueRecord::kStatusField:
        switch (code) {
        case '*':
            return Text(IDS_STATUS_LOCKED);
        case 'A':
            return Text(IDS_STATUS_ACTIVE);
        case 'D':
            return Text(IDS_STATUS_DELETED);
        case 'Q':
            return Text(IDS_STATUS_QUEUED);
        case 'R':
            return Text(IDS_STATUS_RECEIVED);
        case 'S':
            return Text(IDS_STATUS_SENT);
        case 'W':
            return Text(IDS_STATUS_WAIT);
        default:
            return Text(IDS_STATUS_ERROR);
        }
    case QueueRecord::kCancelCodeField:
        if (code >= 'A' && code <= 'L')
            return Text(IDS_CANCEL_A + static_cast<UINT>(code - 'A'));
        if (code >= 'M' && code <= 'V')
            return Text(IDS_CANCEL_M + static_cast<UINT>(code - 'M'));
        if (code == 'X' || code == 'Y')
            return Text(IDS_CANCEL_M + 10 + static_cast<UINT>(code - 'X'));
        if (code == 'Z')
            return Text(IDS_CANCEL_Z);
        return Text(IDS_CANCEL_UNKNOWN);
    case QueueRecord::kPriorityField:
        if (code >= '0' && code <= '3')
            return Text(IDS_PRIORITY_HOLD + static_cast<UINT>(code - '0'));
        return Text(IDS_PRIORITY_ERROR);
    default:
        return text;
    }
}

void CQrecord::SetField(int field, const std::string& text)
{
    if (field < 0 || field >= QueueRecord::kFieldCount)
        return;
    // The text the field already shows: the host's own bytes stay, even
    // those no PC text gives back.
    if ((m_changed & (std::uint64_t{1} << field)) == 0 && GetField(field) == text)
        return;
    if (!m_other)
        m_other = std::make_unique<std::map<int, std::string>>();
    (*m_other)[field] = text;
    m_lengths[static_cast<size_t>(field)] = kInOther;
    m_changed |= std::uint64_t{1} << field;
}

void CQrecord::WriteChangedFields()
{
    const auto forget = [this](int field) {
        if (m_lengths[static_cast<size_t>(field)] == kInOther)
            m_other->erase(field);
        m_lengths[static_cast<size_t>(field)] = kNotDecoded;
    };
    // Only the fields set since: a save goes over every record of the queue.
    for (std::uint64_t bits = m_changed; bits != 0; bits &= bits - 1) {
        const int field = std::countr_zero(bits);
        if (field >= QueueRecord::kFieldCount)
            break;
        const int offset = QueueRecord::Offset(field, m_hostVersion);
        const std::string bytes = EncodeField(field, m_other->at(field));
        if (offset + static_cast<int>(bytes.size()) <= static_cast<int>(m_host.size()))
            std::copy(bytes.begin(), bytes.end(), m_host.begin() + offset);
        // Read again from what was written, as a loaded record would show it.
        forget(field);
    }
    m_changed = 0;
    // Status carries the Cancel Code: a new Cancel Code changes it too.
    forget(QueueRecord::kStatusField);
    if (m_other && m_other->empty())
        m_other.reset();
}

std::string CQrecord::ToHostText()
{
    WriteChangedFields();
    return m_host;
}

QDateTime CQrecord::GetDateTime(int field)
{
    if (QueueRecord::Type(field) != FieldType::Date || field + 1 >= QueueRecord::kFieldCount)
        return {};
    const auto date = ReadDate(GetField(field), Values().dateOrder);
    if (!date)
        return {};
    const QDate day(FullYear(date->year), date->month, date->day);
    if (!day.isValid())
        return {};
    // A date without a time that reads is taken at midnight.
    QTime time(0, 0);
    if (const auto hms = ThreeSmallNumbers(GetField(field + 1))) {
        const QTime read((*hms)[0], (*hms)[1], (*hms)[2]);
        if (read.isValid())
            time = read;
    }
    return QDateTime(day, time);
}

std::string CQrecord::FormatTime(const QDateTime& time, bool timeOnly, const RecordValues& values)
{
    if (!time.isValid())
        return {};
    if (timeOnly)
        return time.toString(QStringLiteral("HH:mm:ss")).toStdString();
    if (!IsDateOrder(values.dateOrder))
        return "Error";
    const QDate date = time.date();
    return JoinDate(TwoDigits(date.day()), TwoDigits(date.month()), TwoDigits(date.year() % 100), values.dateOrder,
                    values.dateSeparator);
}

int CQrecord::Compare(CQrecord& other, int field)
{
    switch (QueueRecord::Type(field)) {
    case FieldType::Text:
    case FieldType::Time: {
        const QString mine = kwvd::FromCp1252(GetDisplayField(field));
        const QString theirs = kwvd::FromCp1252(other.GetDisplayField(field));
        return Sign(mine.compare(theirs, Qt::CaseInsensitive));
    }
    case FieldType::Date: {
        const QDateTime mine = GetDateTime(field);
        const QDateTime theirs = other.GetDateTime(field);
        // A date that does not read sorts first.
        if (!mine.isValid() || !theirs.isValid())
            return Sign(int(mine.isValid()) - int(theirs.isValid()));
        return mine < theirs ? -1 : mine > theirs ? 1 : 0;
    }
    case FieldType::Number: {
        const qint64 mine = NumberValue(GetField(field));
        const qint64 theirs = NumberValue(other.GetField(field));
        return mine < theirs ? -1 : mine > theirs ? 1 : 0;
    }
    }
    return 0;
}

void CQrecord::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteChangedFields();
        ar << static_cast<WORD>(m_hostVersion) << static_cast<WORD>(m_recordLength) << m_host;
        return;
    }

    const UINT schema = ar.GetObjectSchema();
    int version = 0;
    int length = 0;
    std::string bytes;
    if (schema == 1) {
        ar >> bytes;
        length = static_cast<int>(bytes.size());
        version = length == QueueRecord::kLongRecordLength ? QueueRecord::kCenturyVersion : 309;
    } else if (schema == 2) {
        WORD storedVersion = 0;
        WORD storedLength = 0;
        ar >> storedVersion >> storedLength >> bytes;
        version = storedVersion;
        length = storedLength;
    } else {
        AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFilePath());
    }
    // Only the two record forms decode; a record cut short is missing data.
    if (length != QueueRecord::kShortRecordLength && length != QueueRecord::kLongRecordLength)
        AfxThrowArchiveException(CArchiveException::genericException, ar.GetFilePath());
    if (QueueRecord::RecordLength(version) > length)
        AfxThrowArchiveException(CArchiveException::genericException, ar.GetFilePath());
    if (static_cast<int>(bytes.size()) < length)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFilePath());

    m_hostVersion = version;
    m_recordLength = length;
    bytes.resize(static_cast<size_t>(length));
    m_host = std::move(bytes);
    ForgetTexts();
}

void RegisterQrecordStrings()
{
    static constexpr StringTable::Entry kEntries[] = {
        {IDS_STATUS_SENT, "Sent"},
        {IDS_STATUS_RECEIVED, "Received"},
        {IDS_STATUS_QUEUED, "Queued"},
        {IDS_STATUS_DELETED, "Deleted"},
        {IDS_STATUS_WAIT, "Wait"},
        {IDS_STATUS_ACTIVE, "Active"},
        {IDS_STATUS_LOCKED, "Locked"},
        {IDS_STATUS_ERROR, "Error"},
        {24664, "Unable to detect 2nd dial tone."},
        {24665, "Fax telephone line in use."},
        {24666, "Call interval too short."},
        {24667, "Phone number invalid."},
        {24668, "No reply or not a fax machine."},
        {24669, "Fax number is engaged."},
        {24670, "Number called is absent."},
        {24671, "Telephone line not connected."},
        {24672, "No dial tone."},
        {24673, "No answer."},
        {24674, "Not a fax machine."},
        {24675, "Abnormal termination of call."},
        {24676, " "},
        {24677, " "},
        {24678, " "},
        {24679, " "},
        {24680, " "},
        {24681, " "},
        {24682, " "},
        {24683, " "},
        {24684, " "},
        {24685, " "},
        {24686, " "},
        {24687, " "},
        {IDS_CANCEL_Z, "Default error."},
        {IDS_CANCEL_UNKNOWN, "Error code not recognised."},
        {24743, "Hold"},
        {24744, "Low"},
        {24745, "Normal"},
        {24746, "High"},
        {IDS_PRIORITY_ERROR, "Error"},
    };
    StringTable::Add(kEntries);
    QueueRecord::RegisterFieldNames();
}
