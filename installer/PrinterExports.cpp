// The exports that set printer drivers, printers and print monitors up in
// the spooler.

#include "installer/ExportFrame.h"

#include "platform/registry/IniFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/spooler/Spooler.h"

#include <algorithm>
#include <string>
#include <vector>

#include <strings.h>

using namespace kwvd::installer;
namespace spooler = kwvd::spooler;

namespace {

// Both ways of removing a driver end in the same text when its files stay.
constexpr char kDriverFilesNotDeleted[] = "Failed to Delete Old Printer Driver Files, try deleting the current printer "
                                          "driver manually and then run this install program again";

// The port through which printed output reaches the host.
constexpr char kHostPort[] = "IBM_AS400:";

// Makes the host port known where the spooler looks for ports. A printer
// on a port the spooler does not list would print nowhere: false when a
// step fails or the spooler does not list the port afterwards.
bool RegisterHostPort()
{
    const bool inWinIni = kwvd::WriteWinIniValue("Ports", kHostPort, "");
    const bool inRegistry =
        kwvd::RegistryStore::Instance()
            .CreateKey(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Print\\Ports\\IBM_AS400:")
            .has_value();
    std::vector<std::string> ports;
    // The spooler lists a port once, in the spelling it met first.
    const bool listed =
        spooler::EnumPorts(1, &ports) && std::any_of(ports.begin(), ports.end(), [](const std::string& port) {
            return ::strcasecmp(port.c_str(), kHostPort) == 0;
        });
    return inWinIni && inRegistry && listed;
}

// A printer on the driver of the same name, its handle closed again.
bool AddPrinterOn(const std::string& driverName, const std::string& port)
{
    const spooler::PrinterHandle printer = spooler::AddPrinter(2, {driverName, port, driverName, "WinPrint", "RAW"});
    if (printer)
        spooler::ClosePrinter(printer);
    return printer || spooler::LastError() == spooler::kErrorPrinterAlreadyExists;
}

bool NoSuchPrinter(unsigned code)
{
    return code == spooler::kErrorInvalidParameter || code == 1200 || code == spooler::kErrorInvalidPrinterName;
}

bool DeleteDriverFiles(const std::string& driverName)
{
    return spooler::DeletePrinterDriver(nullptr, driverName.c_str())
           || spooler::LastError() == spooler::kErrorUnknownPrinterDriver;
}

enum class Opened {
    Deleted,
    NoSuchPrinter,
    OpenFailed,
    DeleteFailed,
};

Opened DeleteNamedPrinter(const std::string& printerName)
{
    spooler::PrinterHandle printer = 0;
    if (!spooler::OpenPrinter(printerName.c_str(), &printer, spooler::kPrinterAllAccess))
        return NoSuchPrinter(spooler::LastError()) ? Opened::NoSuchPrinter : Opened::OpenFailed;
    const bool deleted = spooler::DeletePrinter(printer);
    spooler::ClosePrinter(printer);
    return deleted ? Opened::Deleted : Opened::DeleteFailed;
}

} // namespace

KELPIN_EXPORT int GetPDriverDirectory(InstallerVariableBlock* block)
{
    std::string path;
    if (!spooler::GetPrinterDriverDirectory(nullptr, 1, &path)) {
        SetInstallerVariable(block, "PRINTER_PATH", "");
        return Finish(block, "Failed to find Printer Driver Directory");
    }
    SetInstallerVariable(block, "PRINTER_PATH", path);
    return Finish(block, "");
}

KELPIN_EXPORT int AddPDriver(InstallerVariableBlock* block)
{
    const std::string driverName = GetInstallerVariable(block, "DRIVER_NAME");
    const std::string driverFile =
        GetInstallerVariable(block, "PRINTER_PATH") + '/' + GetInstallerVariable(block, "DRIVER_SRCFILE");
    spooler::DriverInfo driver;
    driver.version = 1;
    driver.name = driverName;
    driver.environment = spooler::kDefaultEnvironment;
    driver.driverPath = driver.dataFile = driver.configFile = driverFile;
    if (!spooler::AddPrinterDriver(2, driver) && spooler::LastError() != spooler::kErrorPrinterDriverAlreadyInstalled)
        return Finish(block, "AddPrinterDriver: Failed to Add Printer Driver");
    if (!RegisterHostPort() || !AddPrinterOn(driverName, kHostPort))
        return Finish(block, "AddPrinterDriver: Failed to Connect Printer Driver to port IBM_AS400:");
    return Finish(block, "");
}

KELPIN_EXPORT int AddPDriver2(InstallerVariableBlock* block)
{
    const std::string driverName = GetInstallerVariable(block, "DRIVER_NAME");
    spooler::DriverInfo driver;
    driver.version = 2;
    driver.name = driverName;
    driver.environment = spooler::kDefaultEnvironment;
    driver.driverPath = "RASDD.DLL";
    driver.dataFile = GetInstallerVariable(block, "DRIVER_SRCFILE");
    driver.configFile = "RASDDUI.DLL";
    driver.helpFile = "RASDDUI.HLP";
    driver.defaultDataType = "RAW";
    if (!spooler::AddPrinterDriver(3, driver) && spooler::LastError() != spooler::kErrorPrinterDriverAlreadyInstalled)
        return Finish(block, "AddPrinterDriver: Failed to Add Printer Driver");
    if (!AddPrinterOn(driverName, GetInstallerVariable(block, "PRINT_PORT")))
        return Finish(block, "AddPrinterDriver: Failed to Connect Printer Driver to port monitor");
    return Finish(block, "");
}

KELPIN_EXPORT int DeletePDriver2(InstallerVariableBlock* block)
{
    const std::string driverName = GetInstallerVariable(block, "DRIVER_NAME");
    switch (DeleteNamedPrinter(driverName)) {
    case Opened::NoSuchPrinter:
        return Finish(block, "");
    case Opened::OpenFailed:
        return Finish(block, "Failed to Open Old Printer Driver, try deleting the current printer driver manually and "
                             "then run this install program again");
    case Opened::DeleteFailed:
        return Finish(block, "Failed to Delete Old Printer Driver, try deleting the current printer driver manually "
                             "and then run this install program again");
    case Opened::Deleted:
        break;
    }
    if (!DeleteDriverFiles(driverName))
        return Finish(block, kDriverFilesNotDeleted);
    return Finish(block, "");
}

KELPIN_EXPORT int DeletePDriver3(InstallerVariableBlock* block)
{
    switch (DeleteNamedPrinter(GetInstallerVariable(block, "PRINTER_NAME"))) {
    case Opened::OpenFailed:
        return Finish(block, "Failed to Open Old Printer, try deleting the current printer driver manually and then "
                             "run this install program again");
    case Opened::DeleteFailed:
        return Finish(block, "Failed to Delete Old Printer, try deleting the current printer driver manually and "
                             "then run this install program again");
    case Opened::NoSuchPrinter:
    case Opened::Deleted:
        break;
    }
    if (!DeleteDriverFiles(GetInstallerVariable(block, "DRIVER_NAME")))
        return Finish(block, kDriverFilesNotDeleted);
    return Finish(block, "");
}

KELPIN_EXPORT int AddPMonitor(InstallerVariableBlock* block)
{
    const spooler::MonitorInfo monitor{GetInstallerVariable(block, "MON_NAME"), spooler::kDefaultEnvironment,
                                       GetInstallerVariable(block, "MON_SRCFILE")};
    if (!spooler::AddMonitor(2, monitor) && spooler::LastError() != spooler::kErrorPrintMonitorAlreadyInstalled)
        return Finish(block, "AddPMonitor: Failed to Add Print Monitor");
    return Finish(block, "");
}

KELPIN_EXPORT int DeletePMonitor(InstallerVariableBlock* block)
{
    const std::string name = GetInstallerVariable(block, "MON_NAME");
    if (!spooler::DeleteMonitor(nullptr, name.c_str()) && spooler::LastError() != spooler::kErrorUnknownPrintMonitor)
        return Finish(block, "DeletePMonitor: Failed to Delete Print Monitor");
    return Finish(block, "");
}
