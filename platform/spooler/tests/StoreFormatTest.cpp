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
    // Written by the previous version: no format line, keys with empty
    // values left out.
    bool previousVersion = false;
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
    {"NoRecordAfterTheFormatLine", RecordKind::Printer, ""},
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
    // What the previous writer never left out is still required of its
    // files, and its files are still checked for everything else.
    {"PreviousDriverWithoutItsVersion", RecordKind::Driver, "[KWVD]\nenvironment=Windows 4.0\ndriver=a\n", true},
    {"PreviousFaultWithoutItsCode", RecordKind::Fault, "[AddPrinter]\n", true},
    {"PreviousPrinterCutAfterItsName", RecordKind::Printer, "[KWVD Printer]\n", true},
    {"PreviousPrinterWithoutItsDriver", RecordKind::Printer, "[P1]\nport=LPT1:\nprocessor=WinPrint\n", true},
    {"PreviousPrinterWithoutItsPort", RecordKind::Printer, "[P1]\ndriver=KWVD\n", true},
    {"PreviousSecondPrinterCutAfterItsName", RecordKind::Printer, "[P1]\nport=LPT1:\ndriver=KWVD\n\n[P2]\n", true},
    {"PreviousCutInsideAValue", RecordKind::Printer, "[P1]\nport=a\ndatatype=RA", true},
    {"PreviousEmptyFile", RecordKind::Printer, "", true},
    {"PreviousUnknownKey", RecordKind::Printer, "[P1]\ncolour=blue\n", true},
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedStoreFile : public ::testing::TestWithParam<DamagedCase>
{};

// As this version writes them, with the format's first line.
QByteArray Written(const char* bytes)
{
    return QByteArray(kStoreFormatLine) + '\n' + bytes;
}

} // namespace

TEST_P(DamagedStoreFile, IsRefusedWithItsLine)
{
    QString error;
    const DamagedCase& c = GetParam();
    const QByteArray bytes = c.previousVersion ? QByteArray(c.bytes) : Written(c.bytes);
    EXPECT_FALSE(ParseRecords(bytes, c.kind, &error).has_value());
    EXPECT_TRUE(error.startsWith(QStringLiteral("line "))) << error.toStdString();
}

// The previous version's writer left a key with an empty value out, and
// wrote no format line: such a record is read with the key empty.
TEST(StoreFormat, PreviousVersionsRecordsAreReadWithTheirEmptyKeys)
{
    const auto drivers = ParseRecords("[KWVD]\nenvironment=Windows 4.0\nversion=3\ndriver=RASDD.DLL\n\n"
                                      "[Other]\nversion=2\ndatatype=RAW\n",
                                      RecordKind::Driver, nullptr);
    ASSERT_TRUE(drivers.has_value());
    ASSERT_EQ(drivers->size(), 2u);
    const DriverInfo first = DriverOfRecord(drivers->front());
    EXPECT_EQ(first.driverPath, "RASDD.DLL");
    EXPECT_EQ(first.helpFile, "");
    EXPECT_EQ(first.defaultDataType, "");
    EXPECT_EQ(DriverOfRecord(drivers->back()).defaultDataType, "RAW");
    const auto monitors = ParseRecords("[M1]\nlibrary=KWVDMON.DLL\n", RecordKind::Monitor, nullptr);
    ASSERT_TRUE(monitors.has_value());
    EXPECT_EQ(monitors->front().Value("environment"), "");
    // Written again, the file has every key and the format line.
    const QByteArray written = FormatRecords(*drivers);
    EXPECT_TRUE(written.startsWith(QByteArray(kStoreFormatLine) + "\n[KWVD]\n"));
    EXPECT_TRUE(ParseRecords(written, RecordKind::Driver, nullptr).has_value());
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
    EXPECT_EQ(FormatRecords(expected), Written("[P=1]\nport=a=b\ndriver=\nprocessor=\ndatatype=\n\n"
                                               "[P2]\ndatatype=RAW\nprocessor=\ndriver=\nport=\n"));
}

TEST(StoreFormat, DriverFieldsSurviveTheirRecord)
{
    DriverInfo driver{3, "KWVD", "Windows 4.0", "RASDD.DLL", "KWVD.PPD", "RASDDUI.DLL", "RASDDUI.HLP", "", "", "RAW"};
    const auto records = ParseRecords(FormatRecords({RecordOfDriver(driver)}), RecordKind::Driver, nullptr);
    ASSERT_TRUE(records && records->size() == 1);
    EXPECT_EQ(DriverOfRecord(records->front()), driver);
}
