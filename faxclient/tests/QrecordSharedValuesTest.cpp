// Where the values a conversation's records share come from: WIN.INI
// [intl], else the locale's short date pattern, and the conversation's host
// version, taken once from the first record made after the version is known.

#include "faxclient/tests/QrecordTestSupport.h"

#include <string>

namespace {

class QrecordShared : public QrecordFixture
{};

TEST(DateOrderOfPattern, TheFirstDayMonthAndYearGiveTheOrder)
{
    struct Row
    {
        const char* pattern;
        DateOrder expected;
    };
    const Row rows[] = {
        {"dd/MM/yy", DateOrder::DayMonthYear},
        {"MM/dd/yy", DateOrder::MonthDayYear},
        {"yyyy-MM-dd", DateOrder::YearMonthDay},
        {"M/d/yy", DateOrder::MonthDayYear},
        {"d.M.yyyy", DateOrder::DayMonthYear},
        {"dd-yy-MM", DateOrder::DayYearMonth},
        {"MM-yy-dd", DateOrder::MonthYearDay},
        {"yy/dd/MM", DateOrder::YearDayMonth},
        {"YY/mm/DD", DateOrder::YearMonthDay},
        {"'day' dd/MM/yy", DateOrder::DayMonthYear},
        {"'y' M/d/yy", DateOrder::MonthDayYear},
        {"dd/MM", DateOrder::None},
        {"", DateOrder::None},
        {"/", DateOrder::None},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DateOrderOfPattern(row.pattern), row.expected) << row.pattern;
}

TEST_F(QrecordShared, WinIniIntlGivesOrderAndSeparator)
{
    struct Row
    {
        const char* shortDate; // "" leaves the key out
        const char* separator;
        DateOrder order;
        char expectedSeparator;
        const char* queuedDate; // field 12 of 14 March 2025
    };
    // The locale stands in for a missing key: en_GB's "dd/MM/yyyy".
    const Row rows[] = {
        {"dd/MM/yy", "/", DateOrder::DayMonthYear, '/', "14/03/25"},
        {"MM/dd/yy", "-", DateOrder::MonthDayYear, '-', "03-14-25"},
        {"M/d/yy", "/", DateOrder::MonthDayYear, '/', "03/14/25"},
        {"yyyy-MM-dd", "-", DateOrder::YearMonthDay, '-', "25-03-14"},
        {"nonsense", "/", DateOrder::None, '/', ""},
        {"", ".", DateOrder::DayMonthYear, '.', "14.03.25"},
        {"MM/dd/yy", "", DateOrder::MonthDayYear, '/', "03/14/25"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.shortDate) + " " + row.separator);
        NewConversation();
        ScopedRegistryFolder registry;
        UseIntl(row.shortDate, row.separator);
        EXPECT_EQ(m_conversation.Records().dateOrder, row.order);
        EXPECT_EQ(m_conversation.Records().dateSeparator, row.expectedSeparator);
        CQrecord record(HostRecord(473).At(37, HexBytes("02 02 50 31 4F")).bytes(), &m_conversation);
        EXPECT_EQ(record.GetField(12), row.queuedDate);
    }
}

TEST_F(QrecordShared, EmptySeparatorInWinIniIsTheSlash)
{
    ASSERT_TRUE(kwvd::WriteWinIniValue("intl", "sDate", ""));
    UseIntl("dd-MM-yy", "");
    EXPECT_EQ(m_conversation.Records().dateSeparator, '/');
}

TEST_F(QrecordShared, WithoutWinIniTheLocaleShortDatePatternStandsIn)
{
    struct Row
    {
        QLocale locale;
        DateOrder order;
    };
    const Row rows[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), DateOrder::MonthDayYear},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), DateOrder::DayMonthYear},
        {QLocale(QLocale::German, QLocale::Germany), DateOrder::DayMonthYear},
        {QLocale(QLocale::Chinese, QLocale::China), DateOrder::YearMonthDay},
    };
    for (const Row& row : rows) {
        const QString pattern = row.locale.dateFormat(QLocale::ShortFormat);
        SCOPED_TRACE(pattern.toStdString());
        NewConversation();
        QLocale::setDefault(row.locale);
        UseIntl("", "");
        EXPECT_EQ(m_conversation.Records().dateOrder, row.order);
        // The pattern's first mark that is no letter.
        QChar separator = u'/';
        for (QChar c : pattern)
            if (!c.isLetter() && !c.isSpace() && c != u'\'') {
                separator = c;
                break;
            }
        EXPECT_EQ(m_conversation.Records().dateSeparator, separator.toLatin1());
    }
}

TEST_F(QrecordShared, HostVersionIsTakenOnceItIsKnown)
{
    ASSERT_TRUE(kwvd::WriteWinIniValue("intl", "sShortDate", "dd/MM/yy"));
    m_conversation.hostVersion = 0;

    // Unknown: every record looks again, and WIN.INI changes are seen.
    CQrecord before(&m_conversation);
    EXPECT_EQ(m_conversation.Records().hostVersion, 0);
    EXPECT_EQ(before.RecordLength(), 473);
    ASSERT_TRUE(kwvd::WriteWinIniValue("intl", "sShortDate", "MM/dd/yy"));
    CQrecord again(&m_conversation);
    EXPECT_EQ(m_conversation.Records().dateOrder, DateOrder::MonthDayYear);

    struct Row
    {
        int version;
        int recordLength;
    };
    const Row rows[] = {{249, 469}, {309, 469}, {310, 473}, {400, 473}};
    for (const Row& row : rows) {
        // A new conversation: nothing taken from the one before.
        NewConversation(row.version);
        CQrecord first(&m_conversation);
        EXPECT_EQ(first.HostVersion(), row.version);
        EXPECT_EQ(first.RecordLength(), row.recordLength);
        EXPECT_EQ(first.ToHostText().size(), static_cast<size_t>(row.recordLength));
    }

    // Known: the values stay, whatever WIN.INI or the conversation say now.
    ASSERT_TRUE(kwvd::WriteWinIniValue("intl", "sShortDate", "yyyy-MM-dd"));
    m_conversation.hostVersion = 309;
    CQrecord later(&m_conversation);
    EXPECT_EQ(m_conversation.Records().dateOrder, DateOrder::MonthDayYear);
    EXPECT_EQ(later.HostVersion(), 400);
    EXPECT_EQ(later.RecordLength(), 473);

    // Each conversation keeps its own: another takes WIN.INI as it is now,
    // and a record without one has no date order.
    FakeHostConversation other(309);
    EXPECT_EQ(other.Records().hostVersion, 0);
    EXPECT_EQ(other.Records().dateOrder, DateOrder::None);
    CQrecord elsewhere(&other);
    EXPECT_EQ(elsewhere.Values().dateOrder, DateOrder::YearMonthDay);
    EXPECT_EQ(elsewhere.RecordLength(), 469);
    EXPECT_EQ(later.Values().dateOrder, DateOrder::MonthDayYear);
    EXPECT_EQ(CQrecord().Values().dateOrder, DateOrder::None);
}

} // namespace
