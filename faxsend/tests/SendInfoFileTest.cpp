// The send-info file: records built column by column from the host's request
// layout, every value held to its width, written whole or not at all.

#include "faxsend/SendInfoFile.h"

#include "platform/framework/Exceptions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open " + path.toStdString() + ">";
    return file.readAll().toStdString();
}

// The line and column where two files part, for a failure message.
std::string WhereTheyDiffer(const std::string& actual, const std::string& expected)
{
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    if (at == actual.size() && at == expected.size())
        return "equal";
    std::size_t line = 0;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i)
        if (expected[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "record " + std::to_string(line) + ", column " + std::to_string(at - lineStart) + ": got \""
           + actual.substr(at, 12) + "\", expected \"" + expected.substr(at, 12) + "\"";
}

std::vector<std::string> Records(const std::string& file)
{
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", start)) {
        records.push_back(file.substr(start, at - start));
        start = at + 2;
    }
    return records;
}

bool NoLogo(const std::string&)
{
    return false;
}

bool LogoNames(const std::string& code)
{
    return code == "LOGO1" || code == "LOGO2";
}

// Everything a request can carry; the recipients head first, as the dialog
// holds them.
SendInfoRequest FullRequest()
{
    SendInfoRequest request;
    request.user = "KWVDUSER";
    request.priority = "1";
    request.authority = "3";
    request.delivery = QDateTime(QDate(2026, 3, 7), QTime(9, 5));
    request.from = "Sales Office";
    request.reference = "INV-0042";
    request.coverPage = true;
    request.coverPageFormat = "Yes";
    request.logo = "ACMELOGO";
    request.signature = "JSMITH";
    request.recipients = {{"BROWN", "Brown Bros Ltd", "0161 496 0001", "Mr Brown"},
                          {"SMITH", "Smith & Co", "020 7946 0000", "Accounts"}};
    request.coverLines = {"Dear customer,", "", "Please find our invoice attached."};
    return request;
}

TEST(SendInfoFile, AFullRequestIsWrittenAsTheGoldenFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("send.txt"));
    WriteSendInfoFile(path, FullRequest(), NoLogo);

    const std::string expected = ReadBytes(QStringLiteral(KWVD_TEST_DATA_DIR "/send-full.txt"));
    const std::string actual = ReadBytes(path);
    EXPECT_EQ(actual, expected) << WhereTheyDiffer(actual, expected);
}

TEST(SendInfoFile, RecordsHaveTheirWidthsAndFieldsTheirColumns)
{
    const std::vector<std::string> records = Records(FormatSendInfo(FullRequest(), NoLogo));
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].size(), kSendInfoHeaderWidth);
    EXPECT_EQ(records[1].size(), kSendInfoRecipientWidth);
    EXPECT_EQ(records[2].size(), kSendInfoRecipientWidth);

    struct Column
    {
        int record;
        std::size_t offset;
        std::size_t width;
        const char* text;
    };
    const Column columns[] = {
        {0, 0, 4, "QRCD"},
        {0, 4, 10, "KWVDUSER  "},
        {0, 14, 1, "1"},
        {0, 15, 1, "3"},
        {0, 16, 6, "260307"},
        {0, 22, 4, "0905"},
        {0, 26, 12, "Sales Office"},
        {0, 56, 8, "INV-0042"},
        {0, 86, 16, "                "},
        {0, 102, 1, "Y"},
        {0, 103, 13, "             "},
        {0, 116, 10, "ACMELOGO  "},
        {0, 126, 10, "JSMITH    "},
        {1, 0, 5, "QDST2"},
        {1, 5, 13, "0161 496 0001"},
        {1, 25, 20, "                    "},
        {1, 45, 8, "Mr Brown"},
        {1, 75, 14, "Brown Bros Ltd"},
        {1, 125, 12, "2603070905  "},
    };
    for (const Column& column : columns)
        EXPECT_EQ(records[static_cast<std::size_t>(column.record)].substr(column.offset, column.width), column.text)
            << "record " << column.record << " at " << column.offset;
}

TEST(SendInfoFile, WithoutADeliveryTimeTheFieldsAreZeros)
{
    SendInfoRequest request = FullRequest();
    request.delivery.reset();
    const std::vector<std::string> records = Records(FormatSendInfo(request, NoLogo));
    EXPECT_EQ(records[0].substr(16, 10), "0000000000");
    for (std::size_t i = 1; i <= request.recipients.size(); ++i)
        EXPECT_EQ(records[i].substr(125), "0000000000  ") << "recipient " << i;
}

TEST(SendInfoFile, DeliveryTimeIsTwoDigitsEach)
{
    SendInfoRequest request = FullRequest();
    request.delivery = QDateTime(QDate(2001, 2, 3), QTime(4, 6));
    const std::string header = Records(FormatSendInfo(request, NoLogo))[0];
    EXPECT_EQ(header.substr(16, 10), "0102030406");
}

TEST(SendInfoFile, CoverFlagFollowsTheTickAndTheFormatsFirstLetter)
{
    struct Case
    {
        const char* name;
        bool ticked;
        const char* format;
        char flag;
    };
    const Case cases[] = {
        {"ticked, Yes", true, "Yes", 'Y'},  {"ticked, Y", true, "Y", 'Y'},    {"ticked, lower-case y", true, "y", '2'},
        {"ticked, 2", true, "2", '2'},      {"ticked, empty", true, "", '2'}, {"not ticked, Yes", false, "Yes", 'N'},
        {"not ticked, 2", false, "2", 'N'},
    };
    for (const Case& c : cases) {
        SendInfoRequest request = FullRequest();
        request.coverPage = c.ticked;
        request.coverPageFormat = c.format;
        EXPECT_EQ(Records(FormatSendInfo(request, NoLogo))[0][102], c.flag) << c.name;
    }
}

TEST(SendInfoFile, RecipientsAreWrittenInTheOrderTheListHoldsThem)
{
    SendInfoRequest request;
    request.recipients = {{"C", "", "3", ""}, {"B", "", "2", ""}, {"A", "", "1", ""}};
    const std::vector<std::string> records = Records(FormatSendInfo(request, NoLogo));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].substr(5, 1), "3");
    EXPECT_EQ(records[2].substr(5, 1), "2");
    EXPECT_EQ(records[3].substr(5, 1), "1");
}

TEST(SendInfoFile, CoverLinesHaveTheirPrefixAndNoPadding)
{
    SendInfoRequest request;
    request.coverLines = {""};
    const std::string file = FormatSendInfo(request, NoLogo);
    EXPECT_EQ(file.substr(kSendInfoHeaderWidth + 2), "   1\r\n");

    request.coverLines = {"short", "  indented  "};
    EXPECT_EQ(FormatSendInfo(request, NoLogo).substr(kSendInfoHeaderWidth + 2), "   1short\r\n   1  indented  \r\n");
}

// Each value is cut to its field: one long value must not move the fields
// after it, since the host reads the records by column.
TEST(SendInfoFile, LongValuesAreCutToTheirFields)
{
    struct Case
    {
        const char* name;
        void (*set)(SendInfoRequest&);
        int record;
        std::size_t offset;
        const char* kept;
    };
    const Case cases[] = {
        {"user of 12", [](SendInfoRequest& r) { r.user = "ABCDEFGHIJKL"; }, 0, 4, "ABCDEFGHIJ1"},
        {"from of 31", [](SendInfoRequest& r) { r.from = std::string(30, 'f') + "X"; }, 0, 26,
         "ffffffffffffffffffffffffffffffI"},
        {"reference of 31", [](SendInfoRequest& r) { r.reference = std::string(30, 'r') + "X"; }, 0, 56,
         "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrr "},
        {"logo of 11", [](SendInfoRequest& r) { r.logo = "LOGOLOGOLOG"; }, 0, 116, "LOGOLOGOLOJ"},
        {"signature of 12", [](SendInfoRequest& r) { r.signature = "SIGNATURE123"; }, 0, 126, "SIGNATURE1"},
        {"fax number of 21", [](SendInfoRequest& r) { r.recipients[0].faxNumber = std::string(20, '9') + "8"; }, 1, 5,
         "99999999999999999999 "},
        {"attention of 31", [](SendInfoRequest& r) { r.recipients[0].attention = std::string(31, 'a'); }, 1, 45,
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaB"},
        {"company of 51", [](SendInfoRequest& r) { r.recipients[0].company = std::string(51, 'c'); }, 1, 75,
         "cccccccccccccccccccccccccccccccccccccccccccccccccc2"},
    };
    for (const Case& c : cases) {
        SendInfoRequest request = FullRequest();
        c.set(request);
        const std::vector<std::string> records = Records(FormatSendInfo(request, NoLogo));
        ASSERT_EQ(records.size(), 6u) << c.name;
        EXPECT_EQ(records[0].size(), kSendInfoHeaderWidth) << c.name;
        EXPECT_EQ(records[1].size(), kSendInfoRecipientWidth) << c.name;
        const std::string& record = records[static_cast<std::size_t>(c.record)];
        EXPECT_EQ(record.substr(c.offset, std::string(c.kept).size()), c.kept) << c.name;
    }
}

TEST(SendInfoFile, LineBreaksInsideValuesBecomeBlanks)
{
    SendInfoRequest request = FullRequest();
    request.reference = "INV\r\n0042";
    request.recipients[0].company = "Brown\nBros";
    request.coverLines = {"Dear\r\ncustomer"};
    const std::vector<std::string> records = Records(FormatSendInfo(request, NoLogo));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].substr(56, 9), "INV  0042");
    EXPECT_EQ(records[1].substr(75, 10), "Brown Bros");
    EXPECT_EQ(records[3], "   1Dear  customer");
}

TEST(SendInfoFile, ALogoRecipientGivesItsLengthAndHeight)
{
    struct Case
    {
        const char* name;
        std::vector<SendInfoRecipient> recipients;
        bool makesLogo;
        const char* length;
        bool halfHeight;
        char priority;
    };
    const Case cases[] = {
        {"full height", {{"LOGO1", "Logo", "12.5", "Logo"}}, true, "12.5", false, '0'},
        {"half height", {{"LOGO2", "Logo", "7", "Logo Half Height"}}, true, "7", true, '0'},
        {"no logo", {{"SMITH", "Smith & Co", "020 7946 0000", ""}}, false, "", false, '1'},
    };
    for (const Case& c : cases) {
        SendInfoRequest request = FullRequest();
        request.recipients = c.recipients;
        request.makesLogo = c.makesLogo;
        SendInfoLogo logo;
        const std::string header = Records(FormatSendInfo(request, LogoNames, &logo))[0];
        EXPECT_EQ(logo.lengthText, c.length) << c.name;
        EXPECT_EQ(logo.halfHeight, c.halfHeight) << c.name;
        EXPECT_EQ(header[14], c.priority) << c.name;
    }
}

// The length as typed, to tenths of a centimetre: decimals counted as
// written, never through a binary fraction (2.3 is 23, not 22).
TEST(SendInfoFile, ALogoLengthIsReadToTheTenthAsTyped)
{
    struct Case
    {
        const char* typed;
        QLocale::Language user;
        DWORD tenths;
    };
    const Case cases[] = {
        {"2.3", QLocale::English, 23}, {"2,3", QLocale::German, 23},     {"2.3", QLocale::German, 23},
        {"2,3", QLocale::English, 20}, {"12.57", QLocale::English, 125}, {" +7 ", QLocale::English, 70},
        {".5", QLocale::English, 5},   {"1.2.3", QLocale::English, 12},  {"-1", QLocale::English, 0},
        {"", QLocale::English, 0},     {"cm", QLocale::English, 0},      {"99999999999", QLocale::English, 4294967295u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogoHeightTenths(c.typed, QLocale(c.user)), c.tenths) << '"' << c.typed << "\" " << c.user;
}

TEST(SendInfoFile, AutomationPriorityAndAuthorityNeedOneValidCharacter)
{
    struct Case
    {
        const char* text;
        std::optional<std::string> priority;
        std::optional<std::string> authority;
    };
    const Case cases[] = {
        {"0", "0", std::nullopt},
        {"1", "1", "1"},
        {"3", "3", "3"},
        {" 2\t", "2", "2"},
        {"7", std::nullopt, std::nullopt},
        {"x1", std::nullopt, std::nullopt},
        {"12", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutomationPriority(c.text), c.priority) << '"' << c.text << '"';
        EXPECT_EQ(AutomationAuthority(c.text), c.authority) << '"' << c.text << '"';
    }
}

TEST(SendInfoFile, AutomationDeliveryTimeNeedsEveryValueInRange)
{
    struct Case
    {
        const char* name;
        unsigned year, month, day, hour, minute;
        std::optional<QDateTime> expected;
    };
    const Case cases[] = {
        {"valid", 2026, 3, 7, 9, 5, QDateTime(QDate(2026, 3, 7), QTime(9, 5))},
        {"first year", 1970, 1, 1, 0, 0, QDateTime(QDate(1970, 1, 1), QTime(0, 0))},
        {"last year", 2038, 12, 31, 23, 59, QDateTime(QDate(2038, 12, 31), QTime(23, 59))},
        {"year 2039", 2039, 1, 1, 0, 0, std::nullopt},
        {"year 1969", 1969, 12, 31, 0, 0, std::nullopt},
        {"nothing given", 0, 0, 0, 0, 0, std::nullopt},
        {"month 13", 2026, 13, 1, 0, 0, std::nullopt},
        {"day 32", 2026, 1, 32, 0, 0, std::nullopt},
        {"hour 24", 2026, 1, 1, 24, 0, std::nullopt},
        {"minute 60", 2026, 1, 1, 0, 60, std::nullopt},
        {"31 February runs on", 2026, 2, 31, 8, 0, QDateTime(QDate(2026, 3, 3), QTime(8, 0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutomationDeliveryTime(c.year, c.month, c.day, c.hour, c.minute), c.expected) << c.name;
}

TEST(SendInfoFile, AnOlderLongerFileLeavesNoTail)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("send.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4000, 'x'));
    }
    SendInfoRequest request;
    WriteSendInfoFile(path, request, NoLogo);
    EXPECT_EQ(ReadBytes(path), FormatSendInfo(request, NoLogo));
}

// A file that cannot be written is the framework's file exception, never a
// silent half file; what stood there stays.
TEST(SendInfoFile, WriteFailuresAreRaisedAndKeepTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        const char* name;
        QString path;
    };
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("send.txt")));
    const Case cases[] = {
        {"missing folder", folder.filePath(QStringLiteral("missing/send.txt"))},
        {"a folder in the way", folder.filePath(QStringLiteral("send.txt"))},
        {"full device", QStringLiteral("/dev/full")},
    };
    for (const Case& c : cases) {
        bool raised = false;
        try {
            WriteSendInfoFile(c.path, FullRequest(), NoLogo);
        } catch (const CFileException&) {
            raised = true;
        }
        EXPECT_TRUE(raised) << c.name;
    }
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("send.txt"))).isDir());
}

} // namespace
