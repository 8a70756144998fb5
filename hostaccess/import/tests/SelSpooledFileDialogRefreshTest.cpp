// Refresh of the select dialog: the Date and Time columns in the user's
// locale ("/" and ":" where it gives no separator), and a system that
// refuses calls showing its reason once instead of an empty queue.

#include "ImportTestFixture.h"
#include "tests/support/RowNames.h"

#include "hostaccess/import/SpooledDateFormat.h"

#include <memory>
#include <ostream>

namespace {

class DialogRefresh : public ImportTest
{
protected:
    // The dialog on KWVD/QPRINT, shown and refreshed.
    static std::unique_ptr<CSelSpooledFileDialogView> Refreshed()
    {
        auto view = std::make_unique<CSelSpooledFileDialogView>();
        view->Model().system = QString::fromLatin1(kSystem);
        view->Model().outputQueue = QStringLiteral("QPRINT");
        view->Model().library = QStringLiteral("KWVD");
        view->show();
        view->OnRefresh();
        return view;
    }
};

struct ColumnCase
{
    const char* name;
    QLocale locale;
    const char* date; // of 2026-12-11
    const char* time; // of 09:05:01
};

void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << c.name;
}

class DateColumn : public DialogRefresh, public ::testing::WithParamInterface<ColumnCase>
{};

TEST_P(DateColumn, ReadsInTheLocalesOrderWithASeparator)
{
    const ColumnCase& c = GetParam();
    AddSplf(Splf("INVOICE").Date("1261211").Time("090501"));
    QLocale::setDefault(c.locale);

    const auto view = Refreshed();

    ASSERT_EQ(view->List()->topLevelItemCount(), 1) << c.name;
    EXPECT_EQ(view->List()->topLevelItem(0)->text(4), QString::fromLatin1(c.date)) << c.name;
    EXPECT_EQ(view->List()->topLevelItem(0)->text(5), QString::fromLatin1(c.time)) << c.name;
}

const ColumnCase kColumns[] = {
    {"CLocaleGivesNoSeparator", QLocale::c(), "11/12/26", "09:05:01"},
    {"GermanDots", QLocale(QLocale::German, QLocale::Germany), "11.12.26", "09:05:01"},
    {"UnitedStatesSlashes", QLocale(QLocale::English, QLocale::UnitedStates), "12/11/26", "09:05:01"},
};

INSTANTIATE_TEST_SUITE_P(Locales, DateColumn, ::testing::ValuesIn(kColumns), NamedByRow);

TEST(DateSeparator, OfBlanksOnlyCountsAsNone)
{
    const QLocale c = QLocale::c();
    const SpooledDateSettings settings = SpooledDateSettingsFromLocale(c);
    EXPECT_EQ(settings.dateSeparator, QStringLiteral("/")) << c.dateFormat(QLocale::ShortFormat).toStdString();
    EXPECT_EQ(settings.timeSeparator, QStringLiteral(":")) << c.timeFormat(QLocale::ShortFormat).toStdString();
}

struct RefusalCase
{
    const char* name;
    bool reachable;
    bool refusesSignon;
    const char* shown;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class SystemRefusal : public DialogRefresh, public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(SystemRefusal, ShowsTheHostsReasonOnceAndListsNothing)
{
    const RefusalCase& c = GetParam();
    AddSplf(Splf("INVOICE"));
    QString error;
    ASSERT_TRUE(kwvd::clientaccess::SetSystemFaults(QString::fromLatin1(kSystem), c.reachable, c.refusesSignon, &error))
        << error.toStdString();

    const auto view = Refreshed();

    EXPECT_EQ(view->List()->topLevelItemCount(), 0) << c.name;
    EXPECT_EQ(m_prompts.Texts(), QStringList{QString::fromLatin1(c.shown)}) << c.name;
}

const RefusalCase kRefusals[] = {
    {"Unreachable", false, false, "KWV1003: System KWVDSYS cannot be reached."},
    {"SignOnRefused", true, true, "KWV1102: Sign-on of user KWVDUSER to system KWVDSYS refused."},
};

INSTANTIATE_TEST_SUITE_P(Refusals, SystemRefusal, ::testing::ValuesIn(kRefusals), NamedByRow);

} // namespace
