#include "KelpinProcessFixture.h"

#include "platform/registry/IniFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/spooler/Spooler.h"
#include "platform/spooler/SpoolerStore.h"
#include "tests/support/RowNames.h"

#include <QFile>

using namespace kwvd::spooler;

namespace {

constexpr char kOpenFailed[] =
    "Failed to Open Old Printer Driver, try deleting the current printer driver manually and then run this install "
    "program again";
constexpr char kDeleteFailed[] =
    "Failed to Delete Old Printer Driver, try deleting the current printer driver manually and then run this "
    "install program again";
constexpr char kFilesFailed[] =
    "Failed to Delete Old Printer Driver Files, try deleting the current printer driver manually and then run this "
    "install program again";
constexpr char kPrinterOpenFailed[] =
    "Failed to Open Old Printer, try deleting the current printer driver manually and then run this install program "
    "again";
constexpr char kPrinterDeleteFailed[] =
    "Failed to Delete Old Printer, try deleting the current printer driver manually and then run this install "
    "program again";

class PrinterExports : public KelpinProcessTest
{
protected:
    // The driver directory, made by the library's first call, with the
    // installer's driver file copied in.
    QString PrepareDriverDirectory()
    {
        const KelpinCallResult call = Call("GetPDriverDirectory");
        EXPECT_EQ(call.result, 0);
        EXPECT_EQ(call.Value("DLLERROR"), "");
        const QString folder = QString::fromStdString(call.Value("PRINTER_PATH"));
        EXPECT_EQ(folder, DriverDirectory());
        QFile file(folder + QStringLiteral("/KWVD.DRV"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("driver\n");
        return folder;
    }

    KelpinCallResult AddKwvdDriver()
    {
        return Call("AddPDriver",
                    {QStringLiteral("DRIVER_SRCFILE=KWVD.DRV"), QStringLiteral("PRINTER_PATH=") + DriverDirectory(),
                     QStringLiteral("DRIVER_NAME=KWVD Printer")});
    }
};

std::vector<std::string> Names(const std::optional<std::vector<PrinterInfo>>& printers)
{
    std::vector<std::string> names;
    for (const PrinterInfo& p : printers.value_or(std::vector<PrinterInfo>{}))
        names.push_back(p.printerName);
    return names;
}

} // namespace

TEST_F(PrinterExports, AddPDriverTwiceLeavesOneDriverOnePrinterAndTheHostPort)
{
    const QString folder = PrepareDriverDirectory();
    for (int run = 1; run <= 2; ++run) {
        const KelpinCallResult call = AddKwvdDriver();
        EXPECT_EQ(call.result, 0) << "run " << run;
        EXPECT_EQ(call.Value("DLLERROR"), "") << "run " << run;
    }
    const std::string driverFile = (folder + QStringLiteral("/KWVD.DRV")).toStdString();
    DriverInfo driver{1, "KWVD Printer", kDefaultEnvironment, driverFile, driverFile, driverFile, "", "", "", ""};
    EXPECT_EQ(InstalledDrivers(), std::vector<DriverInfo>{driver});
    const PrinterInfo printer{"KWVD Printer", "IBM_AS400:", "KWVD Printer", "WinPrint", "RAW"};
    EXPECT_EQ(InstalledPrinters(), std::vector<PrinterInfo>{printer});

    kwvd::IniFile winIni;
    ASSERT_TRUE(winIni.Load(kwvd::WinIniPath()));
    EXPECT_TRUE(winIni.HasValue("Ports", "IBM_AS400:"));
    EXPECT_EQ(winIni.Value("Ports", "IBM_AS400:", "missing"), "");
    EXPECT_TRUE(kwvd::RegistryStore::Instance().KeyExists(
        HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Print\\Ports\\IBM_AS400:"));
    std::vector<std::string> ports;
    ASSERT_TRUE(EnumPorts(1, &ports));
    EXPECT_EQ(ports, std::vector<std::string>{"IBM_AS400:"});
}

// The previous version left keys with empty values out of its store: its
// drivers and printers stay, and the new driver joins them.
TEST_F(PrinterExports, AddPDriverOverAStoreThePreviousVersionWrote)
{
    const QString folder = PrepareDriverDirectory();
    const std::string oldFile = (folder + QStringLiteral("/OLD.DRV")).toStdString();
    for (const auto& [file, bytes] :
         {std::pair{"drivers.txt", "[Old Printer]\nenvironment=Windows 4.0\nversion=1\ndriver=" + oldFile + "\n"},
          std::pair{"printers.txt", std::string("[Old Printer]\nport=LPT1:\ndriver=Old Printer\n")}}) {
        QFile store(SpoolerRoot() + u'/' + QLatin1StringView(file));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(bytes.c_str());
    }

    const KelpinCallResult call = AddKwvdDriver();
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("DLLERROR"), "");
    const auto drivers = InstalledDrivers();
    ASSERT_TRUE(drivers.has_value());
    ASSERT_EQ(drivers->size(), 2u);
    EXPECT_EQ(drivers->front().name, "Old Printer");
    EXPECT_EQ(drivers->front().driverPath, oldFile);
    EXPECT_EQ(drivers->front().helpFile, "");
    EXPECT_EQ(Names(InstalledPrinters()), (std::vector<std::string>{"Old Printer", "KWVD Printer"}));
}

// A printers file of the previous version cut right after a record's name
// line: the printer named there and every one after it are gone from it. A
// call that needs the printers refuses in its own words and leaves the
// files as they are, instead of taking the cut for the whole list.
TEST_F(PrinterExports, APrintersFileCutAtARecordsEndIsRefusedNotTakenAsWhole)
{
    const QString folder = PrepareDriverDirectory();
    const std::string driverFile = (folder + QStringLiteral("/KWVD.DRV")).toStdString();
    const std::string drivers = "[KWVD Printer]\nenvironment=Windows 4.0\nversion=1\ndriver=" + driverFile
                                + "\n\n[Second]\nenvironment=Windows 4.0\nversion=1\ndriver=" + driverFile + "\n";
    const QByteArray cutPrinters("[KWVD Printer]\n");
    for (const auto& [file, bytes] :
         {std::pair{"drivers.txt", QByteArray::fromStdString(drivers)}, std::pair{"printers.txt", cutPrinters}}) {
        QFile store(SpoolerRoot() + u'/' + QLatin1StringView(file));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(bytes);
    }
    const struct
    {
        const char* name;
        const char* call;
        QStringList variables;
        const char* error;
    } kCalls[] = {
        {"DeletePDriver2 of the printer past the cut",
         "DeletePDriver2",
         {QStringLiteral("DRIVER_NAME=Second")},
         kOpenFailed},
        {"DeletePDriver3 of the printer past the cut",
         "DeletePDriver3",
         {QStringLiteral("DRIVER_NAME=Second"), QStringLiteral("PRINTER_NAME=Second")},
         kPrinterOpenFailed},
    };
    for (const auto& c : kCalls) {
        SCOPED_TRACE(c.name);
        const KelpinCallResult call = Call(c.call, c.variables);
        EXPECT_EQ(call.result, 1);
        EXPECT_EQ(call.Value("DLLERROR"), c.error);
        QFile printers(SpoolerRoot() + QStringLiteral("/printers.txt"));
        ASSERT_TRUE(printers.open(QIODevice::ReadOnly));
        EXPECT_EQ(printers.readAll(), cutPrinters);
        QFile installed(SpoolerRoot() + QStringLiteral("/drivers.txt"));
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
        EXPECT_EQ(installed.readAll().toStdString(), drivers);
    }
}

TEST_F(PrinterExports, AddPDriverWithoutItsDriverFileFails)
{
    PrepareDriverDirectory();
    const KelpinCallResult call = Call("AddPDriver", {QStringLiteral("DRIVER_SRCFILE=MISSING.DRV"),
                                                      QStringLiteral("PRINTER_PATH=") + DriverDirectory(),
                                                      QStringLiteral("DRIVER_NAME=KWVD Printer")});
    EXPECT_EQ(call.result, 1);
    EXPECT_EQ(call.Value("DLLERROR"), "AddPrinterDriver: Failed to Add Printer Driver");
    EXPECT_EQ(InstalledDrivers(), std::vector<DriverInfo>{});
}

TEST_F(PrinterExports, AddPDriver2LeavesALevel3RasterDriverAndAPrinterOnThePortGiven)
{
    PrepareDriverDirectory();
    RegisterPort("KWVDMON:");
    const KelpinCallResult call =
        Call("AddPDriver2", {QStringLiteral("DRIVER_SRCFILE=KWVD.DRV"), QStringLiteral("DRIVER_NAME=KWVD Raster"),
                             QStringLiteral("PRINT_PORT=KWVDMON:")});
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("DLLERROR"), "");
    const DriverInfo driver{
        2, "KWVD Raster", kDefaultEnvironment, "RASDD.DLL", "KWVD.DRV", "RASDDUI.DLL", "RASDDUI.HLP", "", "", "RAW"};
    EXPECT_EQ(InstalledDrivers(), std::vector<DriverInfo>{driver});
    const PrinterInfo printer{"KWVD Raster", "KWVDMON:", "KWVD Raster", "WinPrint", "RAW"};
    EXPECT_EQ(InstalledPrinters(), std::vector<PrinterInfo>{printer});
}

TEST_F(PrinterExports, DeletePDriver2OfADriverNeverInstalledSucceeds)
{
    const KelpinCallResult call = Call("DeletePDriver2", {QStringLiteral("DRIVER_NAME=KWVD Printer")});
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("DLLERROR"), "");
}

TEST_F(PrinterExports, DeletePDriver2RemovesPrinterAndDriver)
{
    PrepareDriverDirectory();
    ASSERT_EQ(AddKwvdDriver().result, 0);
    const KelpinCallResult call = Call("DeletePDriver2", {QStringLiteral("DRIVER_NAME=KWVD Printer")});
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("DLLERROR"), "");
    EXPECT_EQ(InstalledPrinters(), std::vector<PrinterInfo>{});
    EXPECT_EQ(InstalledDrivers(), std::vector<DriverInfo>{});
}

TEST_F(PrinterExports, DeletePDriver3RemovesTheDriverAlsoWithoutItsPrinter)
{
    PrepareDriverDirectory();
    ASSERT_TRUE(AddPrinterDriver(2, {1, "KWVD Printer", "", "KWVD.DRV", "KWVD.DRV", "KWVD.DRV", "", "", "", ""}));
    const KelpinCallResult call = Call("DeletePDriver3", {QStringLiteral("DRIVER_NAME=KWVD Printer"),
                                                          QStringLiteral("PRINTER_NAME=Nobody's Printer")});
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("DLLERROR"), "");
    EXPECT_EQ(InstalledDrivers(), std::vector<DriverInfo>{});
}

TEST_F(PrinterExports, DeletePDriver3FailsWhileAnotherPrinterUsesTheDriver)
{
    PrepareDriverDirectory();
    ASSERT_EQ(AddKwvdDriver().result, 0);
    RegisterPort("LPT1:");
    ASSERT_TRUE(ClosePrinter(AddPrinter(2, {"Second", "LPT1:", "KWVD Printer", "WinPrint", "RAW"})));
    const KelpinCallResult call = Call(
        "DeletePDriver3", {QStringLiteral("DRIVER_NAME=KWVD Printer"), QStringLiteral("PRINTER_NAME=KWVD Printer")});
    EXPECT_EQ(call.result, 1);
    EXPECT_EQ(call.Value("DLLERROR"), kFilesFailed);
    EXPECT_EQ(Names(InstalledPrinters()), std::vector<std::string>{"Second"});
    EXPECT_EQ(InstalledDrivers()->size(), 1u);
}

TEST_F(PrinterExports, AddPMonitorTwiceAndDeletePMonitorOfAnUnknownMonitorSucceed)
{
    PutInDriverDirectory("KWVDMON.DLL");
    const QStringList monitor{QStringLiteral("MON_NAME=KWVD Monitor"), QStringLiteral("MON_SRCFILE=KWVDMON.DLL")};
    for (int run = 1; run <= 2; ++run) {
        const KelpinCallResult call = Call("AddPMonitor", monitor);
        EXPECT_EQ(call.result, 0) << "run " << run;
        EXPECT_EQ(call.Value("DLLERROR"), "") << "run " << run;
    }
    EXPECT_EQ(InstalledMonitors(), (std::vector<MonitorInfo>{{"KWVD Monitor", kDefaultEnvironment, "KWVDMON.DLL"}}));
    const KelpinCallResult unknown = Call("DeletePMonitor", {QStringLiteral("MON_NAME=Other Monitor")});
    EXPECT_EQ(unknown.result, 0);
    EXPECT_EQ(unknown.Value("DLLERROR"), "");
    const KelpinCallResult known = Call("DeletePMonitor", {QStringLiteral("MON_NAME=kwvd monitor")});
    EXPECT_EQ(known.result, 0);
    EXPECT_EQ(InstalledMonitors(), std::vector<MonitorInfo>{});
}

namespace {

// What the spooler itself refuses, met through the export as an installer
// meets it: no fault injected.
struct RefusalCase
{
    const char* name;
    const char* exportName;
    const char* variable; // the one input that is refused
    const char* error;
};

const RefusalCase kRefusals[] = {
    {"PrinterOnAPortNobodyRegistered", "AddPDriver2",
     "PRINT_PORT=NOPORT:", "AddPrinterDriver: Failed to Connect Printer Driver to port monitor"},
    {"MonitorWhoseLibraryIsNotInstalled", "AddPMonitor", "MON_SRCFILE=NOSUCH.DLL",
     "AddPMonitor: Failed to Add Print Monitor"},
    {"MonitorWhoseLibraryPathIsAbsent", "AddPMonitor", "MON_SRCFILE=/nowhere/KWVDMON.DLL",
     "AddPMonitor: Failed to Add Print Monitor"},
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpoolerRefusal : public PrinterExports, public ::testing::WithParamInterface<RefusalCase>
{};

} // namespace

TEST_P(SpoolerRefusal, GivesTheExportsText)
{
    const RefusalCase& c = GetParam();
    PrepareDriverDirectory();
    PutInDriverDirectory("KWVDMON.DLL");
    RegisterPort("KWVDMON:");
    // Inputs that pass, but for the row's.
    QStringList variables{QStringLiteral("DRIVER_SRCFILE=KWVD.DRV"), QStringLiteral("DRIVER_NAME=KWVD Raster"),
                          QStringLiteral("PRINT_PORT=KWVDMON:"), QStringLiteral("MON_NAME=KWVD Monitor"),
                          QStringLiteral("MON_SRCFILE=KWVDMON.DLL")};
    const QString refused = QString::fromLatin1(c.variable);
    for (QString& variable : variables) {
        if (variable.section(u'=', 0, 0) == refused.section(u'=', 0, 0))
            variable = refused;
    }
    const KelpinCallResult call = Call(c.exportName, variables);
    EXPECT_EQ(call.result, 1) << c.name;
    EXPECT_EQ(call.Value("DLLERROR"), c.error) << c.name;
    EXPECT_EQ(InstalledPrinters(), std::vector<PrinterInfo>{}) << c.name;
    EXPECT_EQ(InstalledMonitors(), std::vector<MonitorInfo>{}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SpoolerRefusal, ::testing::ValuesIn(kRefusals), NamedByRow);

namespace {

// A spooler call set to fail once with a code, then one export and what it
// must answer; withDriver first installs the driver and its printer.
struct InjectedCase
{
    const char* name;
    bool withDriver;
    const char* call;
    unsigned code;
    const char* exportName;
    int result;
    const char* error;
};

const InjectedCase kInjected[] = {
    {"DriverDirectory", false, "GetPrinterDriverDirectory", 5, "GetPDriverDirectory", 1,
     "Failed to find Printer Driver Directory"},
    {"AddPDriverDriver", false, "AddPrinterDriver", 5, "AddPDriver", 1,
     "AddPrinterDriver: Failed to Add Printer Driver"},
    {"AddPDriverPrinter", false, "AddPrinter", 5, "AddPDriver", 1,
     "AddPrinterDriver: Failed to Connect Printer Driver to port IBM_AS400:"},
    {"AddPDriverPort", false, "EnumPorts", 5, "AddPDriver", 1,
     "AddPrinterDriver: Failed to Connect Printer Driver to port IBM_AS400:"},
    {"AddPDriver2Driver", false, "AddPrinterDriver", 5, "AddPDriver2", 1,
     "AddPrinterDriver: Failed to Add Printer Driver"},
    {"AddPDriver2Printer", false, "AddPrinter", 5, "AddPDriver2", 1,
     "AddPrinterDriver: Failed to Connect Printer Driver to port monitor"},
    {"DeletePDriver2Open", true, "OpenPrinter", 5, "DeletePDriver2", 1, kOpenFailed},
    {"DeletePDriver2OpenNoPrinter87", true, "OpenPrinter", 87, "DeletePDriver2", 0, ""},
    {"DeletePDriver2OpenNoPrinter1200", true, "OpenPrinter", 1200, "DeletePDriver2", 0, ""},
    {"DeletePDriver2OpenNoPrinter1801", true, "OpenPrinter", 1801, "DeletePDriver2", 0, ""},
    {"DeletePDriver2Delete", true, "DeletePrinter", 5, "DeletePDriver2", 1, kDeleteFailed},
    {"DeletePDriver2Files", true, "DeletePrinterDriver", 5, "DeletePDriver2", 1, kFilesFailed},
    {"DeletePDriver3Open", true, "OpenPrinter", 5, "DeletePDriver3", 1, kPrinterOpenFailed},
    {"DeletePDriver3Delete", true, "DeletePrinter", 5, "DeletePDriver3", 1, kPrinterDeleteFailed},
    {"DeletePDriver3Files", true, "DeletePrinterDriver", 5, "DeletePDriver3", 1, kFilesFailed},
    {"AddPMonitor", false, "AddMonitor", 5, "AddPMonitor", 1, "AddPMonitor: Failed to Add Print Monitor"},
    {"DeletePMonitor", false, "DeleteMonitor", 5, "DeletePMonitor", 1,
     "DeletePMonitor: Failed to Delete Print Monitor"},
};

void PrintTo(const InjectedCase& c, std::ostream* os)
{
    *os << c.name;
}

class InjectedSpoolerFailure : public PrinterExports, public ::testing::WithParamInterface<InjectedCase>
{};

} // namespace

TEST_P(InjectedSpoolerFailure, GivesTheExportsText)
{
    const InjectedCase& c = GetParam();
    PrepareDriverDirectory();
    if (c.withDriver) {
        ASSERT_EQ(AddKwvdDriver().result, 0);
    }
    ASSERT_TRUE(SetFailOnce(c.call, c.code));
    const KelpinCallResult call = Call(
        c.exportName, {QStringLiteral("DRIVER_SRCFILE=KWVD.DRV"), QStringLiteral("PRINTER_PATH=") + DriverDirectory(),
                       QStringLiteral("DRIVER_NAME=KWVD Printer"), QStringLiteral("PRINTER_NAME=KWVD Printer"),
                       QStringLiteral("PRINT_PORT=LPT1:"), QStringLiteral("MON_NAME=KWVD Monitor")});
    EXPECT_EQ(call.result, c.result) << c.name;
    EXPECT_EQ(call.Value("DLLERROR"), c.error) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, InjectedSpoolerFailure, ::testing::ValuesIn(kInjected), NamedByRow);
