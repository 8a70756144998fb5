#include "platform/spooler/SpoolerStore.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

using namespace kwvd::spooler;

namespace {

struct DamagedCase
{
    const char* name;
    RecordKind kind;
    const char* bytes;
};

const DamagedCase kDamaged[] = {
    {"ValueBeforeFirstRecord", RecordKind::Printer, "port=LPT1:\n[P1]\n"},
    {"UnknownKey", RecordKind::Printer, "[P1]\ncolour=blue\n"},
    {"KeyOfAnotherKind", RecordKind::Monitor, "[M1]\nport=LPT1:\n"},
    {"KeyTwice", RecordKind::Printer, "[P1]\nport=LPT1:\nport=LPT2:\n"},
    {"SameNameOtherCase", RecordKind::Driver, "[KWVD]\n[kwvd]\n"},
    {"VersionNoNumber", RecordKind::Driver, "[KWVD]\nversion=two\n"},
    {"FaultCodeNoNumber", RecordKind::Fault, "[AddPrinter]\ncode=\n"},
    {"EmptyRecordName", RecordKind::Printer, "[]\n"},
    {"LineOfNothing", RecordKind::Printer, "[P1]\njust words\n"},
    {"ControlCharacterInValue", RecordKind::Printer, "[P1]\nport=LP\tT1:\n"},
    {"EmptyFile", RecordKind::Printer, ""},
    {"CutAfterTheFirstName", RecordKind::Printer, "[P1]\n"},
    {"CutInsideTheName", RecordKind::Printer, "[P1]\nport=a\ndriver=b\nprocessor=c\ndatatype=d\n\n[P"},
    {"CutInsideAValue", RecordKind::Printer, "[P1]\nport=a\ndriver=b\nprocessor=c\ndatatype=RA"},
    {"CutAfterAValueCarriageReturn", RecordKind::Printer, "[P1]\nport=a\ndriver=b\nprocessor=c\ndatatype=d\r"},
    {"FirstRecordWithoutAKey", RecordKind::Printer,
     "[P1]\nport=a\n\n[P2]\nport=a\ndriver=b\nprocessor=c\ndatatype=d\n"},
    {"DriverWithoutItsVersion", RecordKind::Driver,
     "[KWVD]\nenvironment=Windows 4.0\ndriver=a\ndata=a\nconfig=a\nhelp=\ndependent=\nmonitor=\ndatatype=\n"},
    {"MonitorWithoutItsLibrary", RecordKind::Monitor, "[M1]\nenvironment=Windows 4.0\n"},
    {"FaultWithoutItsCode", RecordKind::Fault, "[AddPrinter]\n"},
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedStoreFile : public ::testing::TestWithParam<DamagedCase>
{};

} // namespace

TEST_P(DamagedStoreFile, IsRefusedWithItsLine)
{
    QString error;
    EXPECT_FALSE(ParseRecords(GetParam().bytes, GetParam().kind, &error).has_value());
    EXPECT_TRUE(error.startsWith(QStringLiteral("line "))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedStoreFile, ::testing::ValuesIn(kDamaged), NamedByRow);

TEST(StoreFormat, ReadsRecordsWithCommentsBlankLinesAndCarriageReturns)
{
    const auto records = ParseRecords("# printers\r\n\r\n[P=1]\r\nport=a=b\r\ndriver=\r\nprocessor=\r\n"
                                      "datatype=\r\n[P2]\ndatatype=RAW\nprocessor=\ndriver=\nport=\n",
                                      RecordKind::Printer, nullptr);
    ASSERT_TRUE(records.has_value());
    const std::vector<Record> expected{{"P=1", {{"port", "a=b"}, {"driver", ""}, {"processor", ""}, {"datatype", ""}}},
                                       {"P2", {{"datatype", "RAW"}, {"processor", ""}, {"driver", ""}, {"port", ""}}}};
    EXPECT_EQ(*records, expected);
    EXPECT_EQ(FormatRecords(expected), "[P=1]\nport=a=b\ndriver=\nprocessor=\ndatatype=\n\n"
                                       "[P2]\ndatatype=RAW\nprocessor=\ndriver=\nport=\n");
}

TEST(StoreFormat, DriverFieldsSurviveTheirRecord)
{
    DriverInfo driver{3, "KWVD", "Windows 4.0", "RASDD.DLL", "KWVD.PPD", "RASDDUI.DLL", "RASDDUI.HLP", "", "", "RAW"};
    const auto records = ParseRecords(FormatRecords({RecordOfDriver(driver)}), RecordKind::Driver, nullptr);
    ASSERT_TRUE(records && records->size() == 1);
    EXPECT_EQ(DriverOfRecord(records->front()), driver);
}
