#include "SpoolerFixture.h"

#include "platform/registry/IniFile.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace kwvd::spooler;

namespace {

// Each case starts from a fresh store, sets it up with `before` (which must
// succeed), then makes one call and checks its result and code.
struct CallCase
{
    const char* name;
    std::function<void()> before;
    std::function<bool()> call;
    unsigned expected; // 0: the call succeeds
};

void PrintTo(const CallCase& c, std::ostream* os)
{
    *os << c.name;
}

void Must(bool done)
{
    ASSERT_TRUE(done) << "set-up call failed with " << LastError();
}

DriverInfo Level2(const char* name, const char* file = "RASDD.DLL")
{
    DriverInfo driver;
    driver.version = 1;
    driver.name = name;
    driver.driverPath = driver.dataFile = driver.configFile = file;
    return driver;
}

PrinterInfo OnDriver(const char* name, const char* driver)
{
    return {name, "IBM_AS400:", driver, "WinPrint", "RAW"};
}

bool DeleteNamedPrinter(const char* name)
{
    PrinterHandle printer = 0;
    if (!OpenPrinter(name, &printer, kPrinterAllAccess))
        return false;
    if (!DeletePrinter(printer))
        return false; // the handle stays open: closing it would clear the code
    return ClosePrinter(printer);
}

const CallCase kCalls[] = {
    {"DriverAdded", [] {}, [] { return AddPrinterDriver(2, Level2("KWVD")); }, 0},
    {"DriverAddedTwice", [] { Must(AddPrinterDriver(2, Level2("KWVD"))); },
     [] { return AddPrinterDriver(2, Level2("kwvd")); }, kErrorPrinterDriverAlreadyInstalled},
    {"DriverFileMissing", [] {}, [] { return AddPrinterDriver(2, Level2("KWVD", "KWVD.DRV")); }, kErrorFileNotFound},
    {"DriverByFullPathInDriverDirectory", [] {},
     [] {
         const std::string path = QFile::encodeName(DriverDirectory()).toStdString() + "/RASDDUI.DLL";
         return AddPrinterDriver(2, Level2("KWVD", path.c_str()));
     },
     0},
    {"DriverLevel3HelpFileMissing", [] {},
     [] {
         DriverInfo driver = Level2("KWVD");
         driver.helpFile = "NOHELP.HLP";
         return AddPrinterDriver(3, driver);
     },
     kErrorFileNotFound},
    {"DriverOfOtherEnvironment", [] {},
     [] {
         DriverInfo driver = Level2("KWVD");
         driver.environment = "Windows IA64";
         return AddPrinterDriver(2, driver);
     },
     kErrorInvalidEnvironment},
    {"DriverAtLevel4", [] {}, [] { return AddPrinterDriver(4, Level2("KWVD")); }, kErrorInvalidLevel},
    {"DriverNameWithLineBreak", [] {}, [] { return AddPrinterDriver(2, Level2("KW\nVD")); }, kErrorInvalidParameter},
    {"DriverDeleted", [] { Must(AddPrinterDriver(2, Level2("KWVD"))); },
     [] { return DeletePrinterDriver(nullptr, "KWVD"); }, 0},
    {"UnknownDriverDeleted", [] {}, [] { return DeletePrinterDriver(nullptr, "KWVD"); }, kErrorUnknownPrinterDriver},
    {"DriverInUseDeleted",
     [] {
         Must(AddPrinterDriver(2, Level2("KWVD")));
         Must(ClosePrinter(AddPrinter(2, OnDriver("P1", "KWVD"))));
     },
     [] { return DeletePrinterDriver(nullptr, "KWVD"); }, kErrorPrinterDriverInUse},
    {"PrinterAdded", [] { Must(AddPrinterDriver(2, Level2("KWVD"))); },
     [] { return ClosePrinter(AddPrinter(2, OnDriver("P1", "KWVD"))); }, 0},
    {"PrinterAddedTwice",
     [] {
         Must(AddPrinterDriver(2, Level2("KWVD")));
         Must(ClosePrinter(AddPrinter(2, OnDriver("P1", "KWVD"))));
     },
     [] { return AddPrinter(2, OnDriver("p1", "KWVD")) != 0; }, kErrorPrinterAlreadyExists},
    {"PrinterOnDriverNotInstalled", [] {}, [] { return AddPrinter(2, OnDriver("P1", "KWVD")) != 0; },
     kErrorUnknownPrinterDriver},
    {"UnknownPrinterOpened", [] {},
     [] {
         PrinterHandle printer = 0;
         return OpenPrinter("P1", &printer, kPrinterAllAccess);
     },
     kErrorInvalidPrinterName},
    {"PrinterDeleted",
     [] {
         Must(AddPrinterDriver(2, Level2("KWVD")));
         Must(ClosePrinter(AddPrinter(2, OnDriver("P1", "KWVD"))));
     },
     [] { return DeleteNamedPrinter("P1"); }, 0},
    {"PrinterDeletedWithoutDeleteAccess",
     [] {
         Must(AddPrinterDriver(2, Level2("KWVD")));
         Must(ClosePrinter(AddPrinter(2, OnDriver("P1", "KWVD"))));
     },
     [] {
         PrinterHandle printer = 0;
         Must(OpenPrinter("P1", &printer, 0x8));
         return DeletePrinter(printer);
     },
     kErrorAccessDenied},
    {"PrinterDeletedTwiceThroughOneHandle",
     [] {
         Must(AddPrinterDriver(2, Level2("KWVD")));
         Must(ClosePrinter(AddPrinter(2, OnDriver("P1", "KWVD"))));
     },
     [] {
         PrinterHandle printer = 0;
         Must(OpenPrinter("P1", &printer, kPrinterAllAccess));
         Must(DeletePrinter(printer));
         return DeletePrinter(printer);
     },
     kErrorInvalidPrinterName},
    {"UnknownHandleClosed", [] {}, [] { return ClosePrinter(12345); }, kErrorInvalidHandle},
    {"MonitorAdded", [] {},
     [] {
         PutMonitorLibrary("KWVDMON.DLL");
         return AddMonitor(2, {"KWVD Monitor", "", "KWVDMON.DLL"});
     },
     0},
    {"MonitorLibraryMissing", [] {},
     [] {
         return AddMonitor(2, {"KWVD Monitor", "", "KWVDMON.DLL"});
     },
     kErrorModuleNotFound},
    {"MonitorLibraryByPathMissing", [] { PutMonitorLibrary("KWVDMON.DLL"); },
     [] {
         return AddMonitor(2, {"KWVD Monitor", "", "/nowhere/KWVDMON.DLL"});
     },
     kErrorModuleNotFound},
    {"MonitorLibraryByPath", [] {},
     [] {
         PutMonitorLibrary("KWVDMON.DLL");
         const std::string path = QFile::encodeName(DriverDirectory()).toStdString() + "/KWVDMON.DLL";
         return AddMonitor(2, {"KWVD Monitor", "", path});
     },
     0},
    {"PrinterOnUnknownPort", [] { Must(AddPrinterDriver(2, Level2("KWVD"))); },
     [] {
         return AddPrinter(2, {"P1", "NOPORT:", "KWVD", "WinPrint", "RAW"}) != 0;
     },
     kErrorUnknownPort},
    {"MonitorAddedTwice",
     [] {
         PutMonitorLibrary("KWVDMON.DLL");
         Must(AddMonitor(2, {"KWVD Monitor", "", "KWVDMON.DLL"}));
     },
     [] {
         return AddMonitor(2, {"KWVD MONITOR", "", "KWVDMON.DLL"});
     },
     kErrorPrintMonitorAlreadyInstalled},
    {"MonitorDeleted",
     [] {
         PutMonitorLibrary("KWVDMON.DLL");
         Must(AddMonitor(2, {"KWVD Monitor", "", "KWVDMON.DLL"}));
     },
     [] { return DeleteMonitor(nullptr, "KWVD Monitor"); }, 0},
    {"UnknownMonitorDeleted", [] {}, [] { return DeleteMonitor(nullptr, "KWVD Monitor"); }, kErrorUnknownPrintMonitor},
    {"DriverDirectoryAtLevel2", [] {},
     [] {
         std::string path;
         return GetPrinterDriverDirectory(nullptr, 2, &path);
     },
     kErrorInvalidLevel},
};

class SpoolerCalls : public SpoolerStoreTest, public ::testing::WithParamInterface<CallCase>
{};

} // namespace

TEST_P(SpoolerCalls, AnswerWithTheSystemsCode)
{
    const CallCase& c = GetParam();
    RegisterHostPort();
    c.before();
    ASSERT_FALSE(HasFatalFailure());
    const bool done = c.call();
    EXPECT_EQ(done, c.expected == 0) << c.name;
    EXPECT_EQ(LastError(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SpoolerCalls, ::testing::ValuesIn(kCalls), NamedByRow);

using SpoolerStore = SpoolerStoreTest;

TEST_F(SpoolerStore, NewStoreHoldsThePlatformDriverFilesInTheDefaultDriverDirectory)
{
    std::string path;
    ASSERT_TRUE(GetPrinterDriverDirectory(nullptr, 1, &path));
    EXPECT_EQ(QString::fromStdString(path), DriverDirectory());
    std::string same;
    ASSERT_TRUE(GetPrinterDriverDirectory(kDefaultEnvironment, 1, &same));
    EXPECT_EQ(same, path);
    for (const char* file : {"RASDD.DLL", "RASDDUI.DLL", "RASDDUI.HLP"})
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path) + u'/' + QLatin1StringView(file))) << file;
}

TEST_F(SpoolerStore, KeepsWhatWasAddedInReadableFiles)
{
    RegisterHostPort();
    DriverInfo driver = Driver("KWVD Printer");
    driver.version = 2;
    driver.configFile = "RASDDUI.DLL";
    driver.helpFile = "RASDDUI.HLP";
    driver.defaultDataType = "RAW";
    ASSERT_TRUE(AddPrinterDriver(3, driver));
    ASSERT_TRUE(ClosePrinter(AddPrinter(2, Printer("KWVD Printer", "KWVD Printer"))));

    EXPECT_EQ(InstalledDrivers(), std::vector<DriverInfo>{driver});
    EXPECT_EQ(InstalledPrinters(), std::vector<PrinterInfo>{Printer("KWVD Printer", "KWVD Printer")});
    QFile file(StorePath("printers.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(kStoreFormatLine)
                                  + "\n[KWVD Printer]\nport=IBM_AS400:\ndriver=KWVD Printer\nprocessor=WinPrint\n"
                                    "datatype=RAW\n");
}

TEST_F(SpoolerStore, Level2DriverKeepsNoLevel3Fields)
{
    DriverInfo driver = Driver("KWVD");
    driver.helpFile = "RASDDUI.HLP";
    driver.monitorName = "KWVD Monitor";
    ASSERT_TRUE(AddPrinterDriver(2, driver));
    const auto drivers = InstalledDrivers();
    ASSERT_TRUE(drivers && drivers->size() == 1);
    EXPECT_TRUE(drivers->front().helpFile.empty());
    EXPECT_TRUE(drivers->front().monitorName.empty());
}

TEST_F(SpoolerStore, DamagedFileIsReportedAndNeverWrittenOver)
{
    ASSERT_TRUE(AddPrinterDriver(2, Driver("KWVD")));
    const QByteArray damaged = "[P1]\nport=IBM_AS400:\nthis line is no record\n";
    {
        QFile file(StorePath("printers.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    EXPECT_EQ(AddPrinter(2, Printer("P2", "KWVD")), 0u);
    EXPECT_EQ(LastError(), kErrorFileCorrupt);
    PrinterHandle printer = 0;
    EXPECT_FALSE(OpenPrinter("P1", &printer, kPrinterAllAccess));
    EXPECT_EQ(LastError(), kErrorFileCorrupt);
    // A driver whose printers cannot be read is not taken from under them.
    EXPECT_FALSE(DeletePrinterDriver(nullptr, "KWVD"));
    EXPECT_EQ(LastError(), kErrorFileCorrupt);
    EXPECT_FALSE(InstalledPrinters().has_value());

    QFile file(StorePath("printers.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

// A file cut anywhere is refused and left as it is, never written again
// without what followed the cut; only a cut right after a record's last
// line leaves a file the writer could have written.
TEST_F(SpoolerStore, EveryCutOfThePrintersFileIsRefusedAndLeftAsItIs)
{
    QFile whole(QStringLiteral(KWVD_TEST_DATA_DIR "/printers-two.txt"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    RegisterHostPort();
    // The drivers the file's printers name are installed.
    for (const char* name : {"KWVD", "KWVD Printer", "Second"})
        ASSERT_TRUE(AddPrinterDriver(2, Driver(name)));
    int accepted = 0;
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        const QByteArray cut = bytes.left(length);
        SCOPED_TRACE(cut.toStdString());
        {
            QFile file(StorePath("printers.txt"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(cut);
        }
        const QByteArray rest = bytes.mid(length);
        // The writer leaves no file without a record: one cut after the
        // format line is damaged too.
        const bool recordBoundary =
            cut.contains('[') && cut.endsWith('\n') && (rest.startsWith('[') || rest.startsWith("\n["));
        const PrinterHandle printer = AddPrinter(2, Printer("P3", "KWVD"));
        if (recordBoundary) {
            ++accepted;
            EXPECT_NE(printer, 0u);
            EXPECT_TRUE(ClosePrinter(printer));
            continue;
        }
        EXPECT_EQ(printer, 0u);
        EXPECT_EQ(LastError(), kErrorFileCorrupt);
        QFile file(StorePath("printers.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), cut);
    }
    EXPECT_EQ(accepted, 2);
}

// A drivers file cut right after a record's last line reads as a file the
// writer could have written; the printer whose driver went with the cut
// shows it, and the file is refused and left as it is.
TEST_F(SpoolerStore, ADriversFileCutAtARecordsEndIsRefusedWhenAPrinterNamesTheLostDriver)
{
    RegisterHostPort();
    for (const char* name : {"First", "Lost"})
        ASSERT_TRUE(AddPrinterDriver(2, Driver(name)));
    ASSERT_TRUE(ClosePrinter(AddPrinter(2, Printer("P1", "Lost"))));
    QFile file(StorePath("drivers.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const qsizetype second = whole.indexOf("\n[");
    ASSERT_GT(second, 0) << whole.toStdString();
    const QByteArray cut = whole.left(second + 1);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(cut);
    file.close();

    EXPECT_FALSE(InstalledDrivers().has_value());
    EXPECT_FALSE(AddPrinterDriver(2, Driver("Third")));
    EXPECT_EQ(LastError(), kErrorFileCorrupt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), cut);
}

TEST_F(SpoolerStore, AStoreWithoutRecordsHasNoFileAndADamagedFaultFileIsKeptAsideAndIgnored)
{
    RegisterHostPort();
    ASSERT_TRUE(AddPrinterDriver(2, Driver("KWVD")));
    ASSERT_TRUE(ClosePrinter(AddPrinter(2, Printer("P1", "KWVD"))));
    PrinterHandle printer = 0;
    ASSERT_TRUE(OpenPrinter("P1", &printer, kPrinterAllAccess));
    ASSERT_TRUE(DeletePrinter(printer));
    ClosePrinter(printer);
    EXPECT_FALSE(QFile::exists(StorePath("printers.txt")));
    EXPECT_EQ(InstalledPrinters(), std::vector<PrinterInfo>{});

    const QByteArray damaged = "[AddPrinter]\ncode=12";
    {
        QFile file(StorePath("faults.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    printer = AddPrinter(2, Printer("P2", "KWVD"));
    EXPECT_NE(printer, 0u);
    ClosePrinter(printer);
    EXPECT_FALSE(QFile::exists(StorePath("faults.txt")));
    QFile kept(StorePath("faults.txt.damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    // Failures can be set again.
    ASSERT_TRUE(SetFailOnce("AddPrinter", 1234));
    EXPECT_EQ(AddPrinter(2, Printer("P3", "KWVD")), 0u);
    EXPECT_EQ(LastError(), 1234u);
}

TEST_F(SpoolerStore, NamedCallFailsOnceWithTheCodeSet)
{
    RegisterHostPort();
    ASSERT_TRUE(AddPrinterDriver(2, Driver("KWVD")));
    ASSERT_TRUE(SetFailOnce("AddPrinter", 1234));
    EXPECT_EQ(AddPrinter(2, Printer("P1", "KWVD")), 0u);
    EXPECT_EQ(LastError(), 1234u);
    EXPECT_EQ(InstalledPrinters(), std::vector<PrinterInfo>{});
    const PrinterHandle printer = AddPrinter(2, Printer("P1", "KWVD"));
    EXPECT_NE(printer, 0u);
    EXPECT_TRUE(ClosePrinter(printer));
}

TEST_F(SpoolerStore, FaultSetInAnotherProcessMeetsThisOne)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(SetFailOnce("DeleteMonitor", 77) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(DeleteMonitor(nullptr, "KWVD Monitor"));
    EXPECT_EQ(LastError(), 77u);
    EXPECT_FALSE(DeleteMonitor(nullptr, "KWVD Monitor"));
    EXPECT_EQ(LastError(), kErrorUnknownPrintMonitor);
}

TEST_F(SpoolerStore, TwoProcessesAddingPrintersAtOnceLoseNone)
{
    RegisterHostPort();
    ASSERT_TRUE(AddPrinterDriver(2, Driver("KWVD")));
    constexpr int kEach = 25;
    const auto addAll = [](char prefix) {
        for (int i = 0; i < kEach; ++i) {
            const std::string name = std::string(1, prefix) + std::to_string(i);
            const PrinterHandle printer = AddPrinter(2, Printer(name.c_str(), "KWVD"));
            if (!printer || !ClosePrinter(printer))
                return false;
        }
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(addAll('C') ? 0 : 1);
    const bool parentDone = addAll('P');
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(parentDone);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto printers = InstalledPrinters();
    ASSERT_TRUE(printers.has_value());
    EXPECT_EQ(printers->size(), 2u * kEach);
    for (const char prefix : {'C', 'P'}) {
        for (int i = 0; i < kEach; ++i) {
            const std::string name = std::string(1, prefix) + std::to_string(i);
            PrinterHandle printer = 0;
            EXPECT_TRUE(OpenPrinter(name.c_str(), &printer, 0)) << name;
            ClosePrinter(printer);
        }
    }
}

TEST_F(SpoolerStore, PortsComeFromWinIniAndTheRegistry)
{
    {
        QFile winIni(kwvd::WinIniPath());
        ASSERT_TRUE(QDir().mkpath(kwvd::RegistryStore::DefaultFolder()));
        ASSERT_TRUE(winIni.open(QIODevice::WriteOnly));
        winIni.write("[windows]\nload=\n[ ports ]\nLPT1:=\nIBM_AS400:=\n; a remark\nFILE:=\n[intl]\nsDate=/\n");
    }
    kwvd::RegistryStore& registry = kwvd::RegistryStore::Instance();
    ASSERT_TRUE(
        registry.CreateKey(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Print\\Ports\\ibm_as400:"));
    ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Print\\Ports\\COM1:"));

    std::vector<std::string> ports;
    ASSERT_TRUE(EnumPorts(1, &ports));
    EXPECT_EQ(ports, (std::vector<std::string>{"LPT1:", "IBM_AS400:", "FILE:", "COM1:"}));
    EXPECT_FALSE(EnumPorts(2, &ports));
    EXPECT_EQ(LastError(), kErrorInvalidLevel);
}

TEST_F(SpoolerStore, NoPortsWithoutWinIniOrRegistryKey)
{
    std::vector<std::string> ports{"stale"};
    ASSERT_TRUE(EnumPorts(1, &ports));
    EXPECT_TRUE(ports.empty());
}
