// The fake host's record coding checked against bytes written out from the
// record's layout rules, never against the client's reader.

#include "tests/fakes/faxhost/FaxRecordEncoder.h"

#include <gtest/gtest.h>

using namespace kwvd::fakes;

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// CCSID 37 for the few letters the tests use.
QByteArray Ebcdic(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char l = c.toLatin1();
        if (l >= 'A' && l <= 'I')
            out += static_cast<char>(0xC1 + (l - 'A'));
        else if (l >= 'J' && l <= 'R')
            out += static_cast<char>(0xD1 + (l - 'J'));
        else if (l >= 'S' && l <= 'Z')
            out += static_cast<char>(0xE2 + (l - 'S'));
        else if (l >= '0' && l <= '9')
            out += static_cast<char>(0xF0 + (l - '0'));
        else
            out += '\x40';
    }
    return out;
}

} // namespace

TEST(FaxRecordEncoder, PackedFormsFollowTheLayoutRules)
{
    struct Case
    {
        const char* name;
        QByteArray packed;
        QByteArray expected;
    };
    const Case cases[] = {
        {"14 March 2025 before 3.10", PackDate(QDate(2025, 3, 14), 309), Hex("0250314F")},
        {"14 March 2025 from 3.10 carries the century", PackDate(QDate(2025, 3, 14), 310), Hex("020250314F")},
        {"a date of the last century", PackDate(QDate(1981, 12, 1), 310), Hex("019811201F")},
        {"a time", PackTime(QTime(10, 20, 30)), Hex("0102030F")},
        {"a 3-byte 42", PackNumber(42, 3), Hex("00042F")},
        {"a negative number", PackNumber(-1234, 3), Hex("01234D")},
        {"the sign marker E", PackDecimal("E00042"), Hex("00042D")},
        {"an odd-length text packs nothing", PackDecimal("00042"), QByteArray()},
        {"a letter among the digits packs nothing", PackDecimal("0A0042"), QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.packed.toHex(), c.expected.toHex()) << c.name;
}

TEST(FaxRecordEncoder, FieldsSitWhereTheLayoutPutsThemForEachVersion)
{
    struct Case
    {
        const char* name;
        int field;
        int version;
        int offset;
        int width;
    };
    const Case cases[] = {
        {"Ref", 7, 309, 27, 6},
        {"Queued Time before 3.10", 13, 309, 41, 4},
        {"Queued Time from 3.10", 13, 310, 42, 4},
        {"Send Date from 3.10", 14, 310, 46, 5},
        {"Character Count before 3.10", 21, 309, 71, 3},
        {"Character Count from 3.10", 21, 310, 75, 3},
        {"Default49 before 3.10", 49, 309, 468, 1},
        {"Default49 from 3.10", 49, 310, 472, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaxFieldOffset(c.field, c.version), c.offset) << c.name;
        EXPECT_EQ(FaxFieldWidth(c.field, c.version), c.width) << c.name;
    }
    EXPECT_EQ(FaxRecordLength(309), 469);
    EXPECT_EQ(FaxRecordLength(310), 473);
    EXPECT_EQ(FaxFieldByName(QStringLiteral("Ref")), 7);
    EXPECT_EQ(FaxFieldByName(QStringLiteral("Status")), 8) << "the first of the two Status fields";
    EXPECT_EQ(FaxFieldByName(QStringLiteral("Nothing")), -1);
}

TEST(FaxRecordEncoder, ARecordIsBlankButForTheFieldsGiven)
{
    const std::map<int, FaxFieldValue> fields = {
        {7, QStringLiteral("ABC1")}, {8, QStringLiteral("Q")}, {6, qint64(42)},
        {12, QDate(2025, 3, 14)},    {13, QTime(10, 20, 30)},  {4, QStringLiteral("AVERYLONGUSERNAME")},
    };
    for (const int version : {309, 310}) {
        const QByteArray record = EncodeFaxRecord(fields, version, Ebcdic);
        ASSERT_EQ(record.size(), FaxRecordLength(version)) << version;
        EXPECT_EQ(record.mid(24, 3).toHex(), "00042f") << version;
        EXPECT_EQ(record.mid(27, 6).toHex(), "c1c2c3f14040") << version << ": text is blank padded";
        EXPECT_EQ(record.mid(33, 1).toHex(), "d8") << version;
        EXPECT_EQ(record.mid(13, 10).toHex(), "c1e5c5d9e8d3d6d5c7e4") << version << ": cut to the field's width";
        EXPECT_EQ(record.mid(37, version >= 310 ? 5 : 4).toHex(), version >= 310 ? "020250314f" : "0250314f")
            << version;
        EXPECT_EQ(record.mid(version >= 310 ? 42 : 41, 4).toHex(), "0102030f") << version;
        EXPECT_EQ(record.mid(version >= 310 ? 46 : 45), QByteArray(record.size() - (version >= 310 ? 46 : 45), '\x40'))
            << version << ": everything after is blank";
    }
}
