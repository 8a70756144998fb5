// The conversation's records as PC text: request and reply headers and the
// handshake, from the record layouts.

#include "faxclient/HostProtocol.h"

#include <gtest/gtest.h>

TEST(HostProtocol, RequestHeadersPadFieldAndKeyButNeverCutThem)
{
    struct Case
    {
        const char* name;
        int code;
        QByteArray field;
        QByteArray key;
        char flag;
        QByteArray expected;
    };
    const Case cases[] = {
        {"code 5 goes as 05, no field", 5, {}, "ABC123", 'N', "05          ABC123N"},
        {"a field of exactly 10 and a key of 6", 9, "ABCDEFGHIJ", "XYZ123", 'Y', "09ABCDEFGHIJXYZ123Y"},
        {"short field and key are blank padded", 11, "SMITH", "QUEUE", 'N', "11SMITH     QUEUE N"},
        {"the stop request", 99, {}, {}, 'N', "99                N"},
    };
    for (const Case& c : cases) {
        const QByteArray header = BuildRequestHeader(c.code, c.field, c.key, c.flag);
        EXPECT_EQ(header, c.expected) << c.name;
        EXPECT_EQ(header.size(), kDqRequestHeaderLength) << c.name;
    }
}

TEST(HostProtocol, ReplyHeadersAndKeys)
{
    const DqReplyHeader reply = ParseReplyHeader("10ABC1  YN");
    EXPECT_EQ(reply.code, 10);
    EXPECT_EQ(reply.key, "ABC1  ");
    EXPECT_EQ(reply.firstFlag, 'Y');
    EXPECT_EQ(reply.secondFlag, 'N');
    EXPECT_EQ(HostKey("ABC1"), reply.key) << "a shorter Ref still meets its replies";
    EXPECT_EQ(ParseReplyHeader("X1ABC123NN").code, -1);
    EXPECT_EQ(ParseReplyHeader("98").key, "      ");
}

TEST(HostProtocol, TheHandshakeByHostVersion)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        char raw18;
        int version;
        int recordLength;
        QDateTime time; // invalid: none taken
        char marker;
    };
    const Case cases[] = {
        {"3.10: four-digit year, marker at 18", "3.1020250314102030#", 'x', 310, 473,
         QDateTime(QDate(2025, 3, 14), QTime(10, 20, 30), Qt::UTC), '#'},
        {"3.09: two-digit year, marker at 16", "3.09250314102030@  ", 'x', 309, 469,
         QDateTime(QDate(2025, 3, 14), QTime(10, 20, 30), Qt::UTC), '@'},
        {"2.49: the version alone", "2.49250314102030@  ", 'x', 249, 0, QDateTime(), 0},
        {"2.51 truncates to 250", "2.51790101000000$  ", 'x', 250, 469,
         QDateTime(QDate(2079, 1, 1), QTime(0, 0, 0), Qt::UTC), '$'},
        {"year 80 is 1980", "3.00800101000000$  ", 'x', 300, 469, QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0), Qt::UTC),
         '$'},
        {"4.00 takes the raw byte as marker", "4.0020250314102030#", '\x7B', 400, 473,
         QDateTime(QDate(2025, 3, 14), QTime(10, 20, 30), Qt::UTC), '\x7B'},
        {"a date that is none gives no time", "3.1020251399102030#", 'x', 310, 473, QDateTime(), '#'},
    };
    for (const Case& c : cases) {
        const HostHandshake handshake = ParseHostHandshake(c.text, c.raw18);
        EXPECT_EQ(handshake.version, c.version) << c.name;
        EXPECT_EQ(handshake.recordLength, c.recordLength) << c.name;
        EXPECT_EQ(handshake.hostTime.has_value(), c.time.isValid()) << c.name;
        if (handshake.hostTime && c.time.isValid()) {
            EXPECT_EQ(*handshake.hostTime, c.time) << c.name;
        }
        EXPECT_EQ(handshake.memberMarker, c.marker) << c.name;
    }
}

TEST(HostProtocol, TheHostTimeOffsetComparesWallClocks)
{
    const QDateTime now = QDateTime(QDate(2025, 3, 14), QTime(10, 0, 0), Qt::LocalTime).toUTC();
    EXPECT_EQ(HostTimeOffset(QDateTime(QDate(2025, 3, 14), QTime(10, 1, 30), Qt::UTC), now), 90);
    EXPECT_EQ(HostTimeOffset(QDateTime(QDate(2025, 3, 13), QTime(10, 0, 0), Qt::UTC), now), -86400);
}
