// The queue record over host bytes written from the record's rules: fields
// at their offsets before and from 3.10, packed signs, dates in the PC's
// order, the host form written back, sorting and the queue cache's form.

#include "faxclient/tests/QrecordTestSupport.h"

#include "platform/framework/Exceptions.h"

#include <QDateTime>

#include <string>
#include <vector>

namespace {

struct FieldBytes
{
    int field;
    int offsetBefore310;
    int offsetFrom310;
    std::string before310; // host bytes before 3.10
    std::string from310;   // host bytes from 3.10 (empty: the same)
    const char* text;      // as read with dd/MM/yy and "/"
};

std::vector<FieldBytes> SampleFields()
{
    return {
        {0, 0, 0, Ebcdic("F"), "", "F"},
        {3, 3, 3, Ebcdic("FAXJOB"), "", "FAXJOB"},
        {6, 24, 24, HexBytes("00 04 2F"), "", "000042"},
        {7, 27, 27, Ebcdic("ABC123"), "", "ABC123"},
        {8, 33, 33, Ebcdic("RB"), "", "RB"},
        {9, 34, 34, Ebcdic("B"), "", "B"},
        {11, 36, 36, Ebcdic("2"), "", "2"},
        {12, 37, 37, HexBytes("02 50 31 4F"), HexBytes("02 02 50 31 4F"), "14/03/25"},
        {13, 41, 42, HexBytes("00 90 80 7F"), "", "09:08:07"},
        {14, 45, 46, HexBytes("02 60 41 5F"), HexBytes("02 02 60 41 5F"), "15/04/26"},
        {15, 49, 51, HexBytes("02 35 95 0F"), "", "23:59:50"},
        {18, 61, 64, HexBytes("00 3D"), "", "E003"},
        {19, 63, 66, HexBytes("09 91 23 1F"), HexBytes("01 99 91 23 1F"), "31/12/99"},
        {23, 77, 81, Ebcdic("0123 456789"), "", "0123 456789"},
        {25, 117, 121,
         Ebcdic("Mr Smith \xA3"
                "5"),
         "",
         "Mr Smith \xA3"
         "5"},
        {34, 313, 317, HexBytes("12 34 56 78 90 1F"), "", "012345678901"},
        {45, 407, 411, Ebcdic("Jane Doe"), "", "Jane Doe"},
        {49, 468, 472, Ebcdic("Z"), "", "Z"},
    };
}

std::string SampleRecord(int version)
{
    HostRecord record(version >= 310 ? 473 : 469);
    for (const FieldBytes& f : SampleFields()) {
        if (version >= 310)
            record.At(f.offsetFrom310, f.from310.empty() ? f.before310 : f.from310);
        else
            record.At(f.offsetBefore310, f.before310);
    }
    return record.bytes();
}

std::string Slice(const std::string& bytes, int offset, int count)
{
    return bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(count));
}

class Qrecord : public QrecordFixture
{};

TEST_F(Qrecord, FieldsReadAtTheirOffsetsBeforeAndFrom310)
{
    for (int version : {309, 310}) {
        SCOPED_TRACE(version);
        NewConversation();
        UseIntl("dd/MM/yy", "/", version);
        CQrecord record(SampleRecord(version), &m_conversation);
        EXPECT_EQ(record.RecordLength(), version >= 310 ? 473 : 469);
        EXPECT_EQ(record.HostVersion(), version);
        for (const FieldBytes& f : SampleFields())
            EXPECT_EQ(record.GetField(f.field), f.text) << "field " << f.field;
        for (int blank : {1, 2, 16, 17, 20, 48})
            EXPECT_EQ(record.GetField(blank), "") << "field " << blank;
        EXPECT_EQ(record.GetField(-1), "");
        EXPECT_EQ(record.GetField(50), "");
    }
}

TEST_F(Qrecord, QueuedTimeStandsAt41Before310And42From310)
{
    UseIntl("dd/MM/yy", "/", 310);
    const std::string time = HexBytes("00 90 80 7F");
    struct Row
    {
        const char* name;
        int version;
        int offset;
        bool found;
    };
    const Row rows[] = {
        {"3.09 at 41", 309, 41, true},
        {"3.10 at 42", 310, 42, true},
        // At 41 a 3.10 record holds the last byte of the date.
        {"3.10 at 41 is not the time", 310, 41, false},
        {"3.09 at 42 is not the time", 309, 42, false},
    };
    for (const Row& row : rows) {
        NewConversation();
        UseIntl("dd/MM/yy", "/", row.version);
        const int length = m_conversation.Records().recordLength;
        CQrecord record(HostRecord(length).At(row.offset, time).bytes(), &m_conversation);
        EXPECT_EQ(record.GetField(13) == "09:08:07", row.found) << row.name << ": " << record.GetField(13);
    }
}

TEST_F(Qrecord, PackedSignsReadAndWriteBack)
{
    UseIntl("dd/MM/yy", "/", 310);
    struct Row
    {
        const char* name;
        const char* hex;
        const char* text;
    };
    const Row rows[] = {
        {"F is positive", "00 04 2F", "000042"}, {"C is positive", "00 04 2C", "000042"},
        {"A is positive", "00 04 2A", "000042"}, {"D is negative", "00 04 2D", "E00042"},
        {"B is negative", "00 04 2B", "E00042"}, {"all digits", "98 76 5D", "E98765"},
        {"zero", "00 00 0F", "000000"},          {"a nibble that is no digit", "0A 04 2F", "00?042"},
    };
    for (const Row& row : rows) {
        CQrecord record(HostRecord(473).At(24, HexBytes(row.hex)).bytes(), &m_conversation);
        EXPECT_EQ(record.GetField(6), row.text) << row.name;
        // Untouched, the host's bytes go back as they came.
        EXPECT_EQ(Slice(record.ToHostText(), 24, 3), HexBytes(row.hex)) << row.name;
    }

    struct Write
    {
        const char* text;
        const char* hex;
    };
    const Write writes[] = {
        {"E00042", "00 04 2D"}, {"000042", "00 04 2F"}, {"-42", "00 04 2D"},        {"42", "00 04 2F"},
        {"99999", "99 99 9F"},  {"E99999", "99 99 9D"}, {"", "40 40 40"},           {"123456", "40 40 40"},
        {"4x2", "40 40 40"},    {"E", "40 40 40"},      {"0000000042", "00 04 2F"},
    };
    for (const Write& w : writes) {
        CQrecord record(HostRecord(473).At(24, HexBytes("00 00 1F")).bytes(), &m_conversation);
        record.SetField(6, w.text);
        EXPECT_EQ(Slice(record.ToHostText(), 24, 3), HexBytes(w.hex)) << w.text;
    }
}

TEST_F(Qrecord, UnchangedRecordGoesBackByteForByteAtDateOrders0And1)
{
    struct Row
    {
        const char* name;
        const char* shortDate;
        int version;
    };
    const Row rows[] = {
        {"order 1, 3.10", "dd/MM/yy", 310},
        {"order 1, 3.09", "dd/MM/yy", 309},
        {"order 0, 3.10", "nonsense", 310},
        {"order 0, 3.09", "nonsense", 309},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NewConversation();
        UseIntl(row.shortDate, "/", row.version);
        // Bytes no writer of ours would make stay too: a C sign, a blank
        // inside a packed field, a text of lower case.
        const std::string host = HostRecord(row.version >= 310 ? 473 : 469)
                                     .At(0, SampleRecord(row.version))
                                     .At(24, HexBytes("00 04 2C"))
                                     .At(row.version >= 310 ? 64 : 61, HexBytes("40 3D"))
                                     .bytes();
        CQrecord record(host, &m_conversation);
        for (int field = 0; field < QueueRecord::kFieldCount; ++field)
            record.GetDisplayField(field);
        if (std::string(row.shortDate) == "nonsense") {
            EXPECT_EQ(record.GetField(12), "");
        }
        EXPECT_EQ(record.ToHostText(), host);
    }
}

TEST_F(Qrecord, ChangedSendDateIsEncodedAndNothingElseMoves)
{
    struct Row
    {
        const char* name;
        const char* shortDate;
        int version;
        const char* text;
        const char* hex; // field 14 afterwards
    };
    const Row rows[] = {
        {"3.09, day-month-year", "dd/MM/yy", 309, "16/05/27", "02 70 51 6F"},
        {"3.10, day-month-year", "dd/MM/yy", 310, "16/05/27", "02 02 70 51 6F"},
        {"3.10, month-day-year", "MM/dd/yy", 310, "05/16/27", "02 02 70 51 6F"},
        {"3.10, year-month-day", "yyyy-MM-dd", 310, "27-05-16", "02 02 70 51 6F"},
        {"3.10, one-digit parts", "d/M/yy", 310, "6/5/27", "02 02 70 50 6F"},
        {"3.10, year 79 is 2079", "dd/MM/yy", 310, "01/01/79", "02 07 90 10 1F"},
        {"3.10, year 80 is 1980", "dd/MM/yy", 310, "01/01/80", "01 98 00 10 1F"},
        {"3.10, year 81 is 1981", "dd/MM/yy", 310, "01/01/81", "01 98 10 10 1F"},
        {"emptied date is blanks", "dd/MM/yy", 310, "", "40 40 40 40 40"},
        {"a date that does not read is blanks", "dd/MM/yy", 310, "16/05", "40 40 40 40 40"},
        {"no date order gives blanks", "nonsense", 310, "16/05/27", "40 40 40 40 40"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NewConversation();
        UseIntl(row.shortDate, row.version >= 310 ? "/" : "/", row.version);
        const std::string host = SampleRecord(row.version);
        CQrecord record(host, &m_conversation);
        record.SetField(14, row.text);
        EXPECT_EQ(record.GetField(14), row.text);

        const std::string written = record.ToHostText();
        const int offset = row.version >= 310 ? 46 : 45;
        const std::string expected = HexBytes(row.hex);
        EXPECT_EQ(Slice(written, offset, static_cast<int>(expected.size())), expected);
        std::string rest = written;
        rest.replace(static_cast<size_t>(offset), expected.size(),
                     Slice(host, offset, static_cast<int>(expected.size())));
        EXPECT_EQ(rest, host) << "only field 14 changes";
    }
}

TEST_F(Qrecord, ChangedTextsAndTimesAreEncoded)
{
    UseIntl("dd/MM/yy", "/", 310);
    const std::string host = SampleRecord(310);
    struct Row
    {
        int field;
        const char* text;
        int offset;
        std::string bytes;
        const char* readBack;
    };
    const Row rows[] = {
        {25, "Ms Jones \xA3", 121, Ebcdic("Ms Jones \xA3") + std::string(20, '\x40'), "Ms Jones \xA3"},
        {7, "XY", 27, Ebcdic("XY    "), "XY"},
        {7, "ABCDEFGH", 27, Ebcdic("ABCDEF"), "ABCDEF"},
        {13, "17:45:03", 42, HexBytes("01 74 50 3F"), "17:45:03"},
        {13, "7:5:3", 42, HexBytes("00 70 50 3F"), "07:05:03"},
        {13, "noon", 42, HexBytes("40 40 40 40"), ""},
        {8, "S", 33, Ebcdic("SB"), "SB"},
        {9, "W", 33, Ebcdic("RW"), "RW"},
    };
    for (const Row& row : rows) {
        CQrecord record(host, &m_conversation);
        record.SetField(row.field, row.text);
        const std::string written = record.ToHostText();
        EXPECT_EQ(Slice(written, row.offset, static_cast<int>(row.bytes.size())), row.bytes) << row.text;
        // Read again from the bytes written; field 8 shows both characters.
        EXPECT_EQ(record.GetField(row.field == 9 ? 8 : row.field), row.readBack) << row.text;
    }
}

// The entry dialog sets every field on OK: those the user did not touch go
// back as the host's own bytes, also bytes no PC character gives back.
TEST_F(Qrecord, FieldsSetToWhatTheyShowKeepTheHostsBytes)
{
    UseIntl("dd/MM/yy", "/", 310);
    for (int first = 0; first < 256; first += 30) {
        std::string bytes;
        for (int value = first; value < first + 30; ++value)
            bytes += static_cast<char>(value % 256);
        const std::string host = HostRecord(473).At(0, SampleRecord(310)).At(121, bytes).bytes();
        CQrecord record(host, &m_conversation);
        for (int field = 0; field < QueueRecord::kFieldCount; ++field)
            record.SetField(field, record.GetField(field));
        const std::string written = record.ToHostText();
        EXPECT_EQ(Slice(written, 121, 30), bytes) << "bytes from " << first;
        EXPECT_EQ(written, host) << "bytes from " << first;
    }
}

TEST_F(Qrecord, ConversionFailureReadsEmptyAndWritesBlanks)
{
    UseIntl("dd/MM/yy", "/", 310);
    CQrecord record(SampleRecord(310), &m_conversation);
    m_conversation.failConversions = true;
    EXPECT_EQ(record.GetField(7), "");
    EXPECT_EQ(record.GetField(6), "000042") << "packed fields need no conversion";
    record.SetField(23, "NEW");
    EXPECT_EQ(Slice(record.ToHostText(), 81, 20), std::string(20, '\x40'));
}

// A host code page whose texts take two PC bytes a character.
class WideningConversation : public FakeHostConversation
{
public:
    int TranslateFromHost(const char* source, char* target, int length) override
    {
        std::string narrow(static_cast<size_t>(length), '\0');
        const int count = FakeHostConversation::TranslateFromHost(source, narrow.data(), length);
        for (int i = 0; i < count; ++i)
            target[2 * i] = target[2 * i + 1] = narrow[static_cast<size_t>(i)];
        return 2 * count;
    }
};

TEST_F(Qrecord, TextsWiderThanTheirHostBytesKeepEveryCharacter)
{
    UseIntl("dd/MM/yy", "/", 310);
    const std::string host = SampleRecord(310);
    CQrecord narrow(host, &m_conversation);
    std::vector<std::string> expected(QueueRecord::kFieldCount);
    for (int field = 0; field < QueueRecord::kFieldCount; ++field) {
        for (char c : narrow.GetField(field))
            expected[static_cast<size_t>(field)] += std::string(2, c);
    }
    WideningConversation wide;
    CQrecord record(host, &wide);
    // Asked twice: decoded, then as kept.
    for (int pass = 0; pass < 2; ++pass) {
        for (int field = 0; field < QueueRecord::kFieldCount; ++field) {
            if (QueueRecord::Type(field) == QueueRecord::FieldType::Text) {
                EXPECT_EQ(record.GetField(field), expected[static_cast<size_t>(field)]) << field << " pass " << pass;
            }
        }
    }
    EXPECT_EQ(record.ToHostText(), host);
}

TEST_F(Qrecord, HostBytesOfTheWrongLengthAreFilledOrCut)
{
    UseIntl("dd/MM/yy", "/", 310);
    CQrecord shorter(Ebcdic("F"), &m_conversation);
    EXPECT_EQ(shorter.ToHostText(), Ebcdic("F") + std::string(472, '\x40'));
    CQrecord longer(SampleRecord(310) + "extra", &m_conversation);
    EXPECT_EQ(longer.ToHostText(), SampleRecord(310));
    CQrecord blank(&m_conversation);
    EXPECT_EQ(blank.ToHostText(), std::string(473, '\x40'));
}

TEST_F(Qrecord, DisplayTextsOfStatusCancelCodeAndPriority)
{
    UseIntl("dd/MM/yy", "/", 310);
    struct Row
    {
        int field;
        const char* code; // at the field's byte (8: Status and Cancel Code)
        const char* display;
    };
    const Row rows[] = {
        {8, "R ", "Received"},
        {8, "RB", "Received"},
        {8, "*", "Locked"},
        {8, "A", "Active"},
        {8, "D", "Deleted"},
        {8, "Q", "Queued"},
        {8, "S", "Sent"},
        {8, "W", "Wait"},
        {8, "X", "Error"},
        {8, "  ", ""},
        {9, "A", "Unable to detect 2nd dial tone."},
        {9, "F", "Fax number is engaged."},
        {9, "L", "Abnormal termination of call."},
        {9, "M", " "},
        {9, "V", " "},
        {9, "X", " "},
        {9, "Y", " "},
        {9, "Z", "Default error."},
        {9, "W", "Error code not recognised."},
        {9, "1", "Error code not recognised."},
        {9, " ", ""},
        {11, "0", "Hold"},
        {11, "1", "Low"},
        {11, "2", "Normal"},
        {11, "3", "High"},
        {11, "4", "Error"},
        {7, "ABC123", "ABC123"},
    };
    const int offsets[] = {0, 0, 0, 0, 0, 0, 0, 27, 33, 34, 0, 36};
    for (const Row& row : rows) {
        CQrecord record(HostRecord(473).At(offsets[row.field], Ebcdic(row.code)).bytes(), &m_conversation);
        EXPECT_EQ(record.GetDisplayField(row.field), row.display) << row.field << " '" << row.code << "'";
    }
    CQrecord received(HostRecord(473).At(33, Ebcdic("R ")).bytes(), &m_conversation);
    EXPECT_EQ(received.GetField(8), "R");
    CQrecord withCode(HostRecord(473).At(33, Ebcdic("RB")).bytes(), &m_conversation);
    EXPECT_EQ(withCode.GetField(8), "RB");
}

TEST_F(Qrecord, DateTimeOfADateFieldWithTheTimeAfterIt)
{
    UseIntl("dd/MM/yy", "/", 310);
    CQrecord record(SampleRecord(310), &m_conversation);
    EXPECT_EQ(record.GetDateTime(12), QDateTime(QDate(2025, 3, 14), QTime(9, 8, 7)));
    EXPECT_EQ(record.GetDateTime(14), QDateTime(QDate(2026, 4, 15), QTime(23, 59, 50)));
    // No time beside it: midnight.
    EXPECT_EQ(record.GetDateTime(19), QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
    EXPECT_FALSE(record.GetDateTime(16).isValid()) << "blank date";
    EXPECT_FALSE(record.GetDateTime(13).isValid()) << "a time field";
    EXPECT_FALSE(record.GetDateTime(7).isValid()) << "a text field";

    record.SetField(12, "01/01/79");
    EXPECT_EQ(record.GetDateTime(12).date(), QDate(2079, 1, 1));
    record.SetField(12, "01/01/80");
    EXPECT_EQ(record.GetDateTime(12).date(), QDate(1980, 1, 1));
    record.SetField(12, "31/02/25");
    EXPECT_FALSE(record.GetDateTime(12).isValid()) << "no such day";
}

TEST_F(Qrecord, FormatTimeInTheDateOrder)
{
    const QDateTime time(QDate(2025, 3, 14), QTime(9, 8, 7));
    struct Row
    {
        const char* shortDate;
        const char* separator;
        const char* expected;
    };
    const Row rows[] = {
        {"dd/MM/yy", "/", "14/03/25"},   {"MM/dd/yy", "/", "03/14/25"}, {"yyyy-MM-dd", "-", "25-03-14"},
        {"dd.MM.yyyy", ".", "14.03.25"}, {"nonsense", "/", "Error"},
    };
    for (const Row& row : rows) {
        NewConversation();
        ScopedRegistryFolder registry;
        UseIntl(row.shortDate, row.separator, 310);
        const CQrecord record(&m_conversation);
        EXPECT_EQ(record.FormatTime(time, false), row.expected) << row.shortDate;
        EXPECT_EQ(record.FormatTime(time, true), "09:08:07") << row.shortDate;
    }
    EXPECT_EQ(CQrecord(&m_conversation).FormatTime(QDateTime(), false), "");
}

TEST_F(Qrecord, CompareNumbersBySignAndFullValue)
{
    UseIntl("dd/MM/yy", "/", 310);
    struct Row
    {
        const char* mine;
        const char* theirs;
        int expected;
    };
    const Row rows[] = {
        {"012345678901", "002345678901", 1},
        {"099999999999", "E99999999999", 1},
        {"E00000000005", "000000000003", -1},
        {"E00000000005", "E00000000007", 1},
        {"000000000042", "000000000042", 0},
        {"-5", "E00000000005", 0},
        {"", "000000000001", -1},
    };
    for (const Row& row : rows) {
        CQrecord mine(&m_conversation);
        CQrecord theirs(&m_conversation);
        mine.SetField(34, row.mine);
        theirs.SetField(34, row.theirs);
        EXPECT_EQ(mine.Compare(theirs, 34), row.expected) << row.mine << " vs " << row.theirs;
        EXPECT_EQ(theirs.Compare(mine, 34), -row.expected) << row.theirs << " vs " << row.mine;
    }
    // From the host's bytes: 11 digits, beyond a 32-bit number.
    CQrecord big(HostRecord(473).At(317, HexBytes("99 99 99 99 99 9F")).bytes(), &m_conversation);
    CQrecord negative(HostRecord(473).At(317, HexBytes("99 99 99 99 99 9D")).bytes(), &m_conversation);
    EXPECT_GT(big.Compare(negative, 34), 0);
    EXPECT_LT(negative.Compare(big, 34), 0);
}

TEST_F(Qrecord, CompareTextsTimesAndDates)
{
    UseIntl("dd/MM/yy", "/", 310);
    struct Row
    {
        int field;
        const char* mine;
        const char* theirs;
        int expected;
    };
    const Row rows[] = {
        {25, "smith", "SMITH", 0},
        {25, "Adams", "baker", -1},
        {25, "\xE9tienne", "\xC9TIENNE", 0},
        {8, "S", "R", 1}, // by display text: "Sent" after "Received"
        {13, "09:08:07", "10:00:00", -1},
        {12, "14/03/25", "14/03/79", -1},
        {12, "14/03/80", "14/03/79", -1}, // 1980 before 2079
        {12, "15/03/25", "14/03/25", 1},
        {12, "14/03/25", "14/03/25", 0},
        {12, "", "14/03/25", -1},
    };
    for (const Row& row : rows) {
        CQrecord mine(&m_conversation);
        CQrecord theirs(&m_conversation);
        mine.SetField(row.field, row.mine);
        theirs.SetField(row.field, row.theirs);
        EXPECT_EQ(mine.Compare(theirs, row.field), row.expected)
            << row.field << ": " << row.mine << " vs " << row.theirs;
    }
    // Same day, the time after the date decides.
    CQrecord early(&m_conversation);
    CQrecord late(&m_conversation);
    early.SetField(12, "14/03/25");
    late.SetField(12, "14/03/25");
    early.SetField(13, "09:00:00");
    late.SetField(13, "09:00:01");
    EXPECT_EQ(early.Compare(late, 12), -1);
}

} // namespace
