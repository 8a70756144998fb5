#pragma once
// The print spooler as the installer library uses it: printer drivers,
// printers, print monitors and ports, kept in a store of our own (see
// SpoolerStore.h). Each call answers true or false as the system's spooler
// calls do and leaves the reason in LastError(), a per-thread code with the
// system's numbers, so callers branch on the same codes ("already
// installed", "no such printer") they would meet there.
//
// Names of drivers, printers and monitors match without regard to ASCII
// case. An environment of nullptr is the default one.

#include <cstdint>
#include <string>
#include <vector>

namespace kwvd::spooler {

inline constexpr char kDefaultEnvironment[] = "Windows 4.0";

enum : unsigned {
    kErrorSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3, // no folder for the store
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorWriteFault = 29,
    kErrorReadFault = 30,
    kErrorInvalidParameter = 87,
    kErrorModuleNotFound = 126,
    kErrorInvalidLevel = 124,
    kErrorFileCorrupt = 1392,
    kErrorPrinterDriverAlreadyInstalled = 1795,
    kErrorUnknownPort = 1796,
    kErrorUnknownPrinterDriver = 1797,
    kErrorInvalidPrinterName = 1801,
    kErrorPrinterAlreadyExists = 1802,
    kErrorInvalidEnvironment = 1805,
    kErrorUnknownPrintMonitor = 3000,
    kErrorPrinterDriverInUse = 3001,
    kErrorPrintMonitorAlreadyInstalled = 3006,
};

// The access a printer handle is opened with; deleting needs kDeleteAccess.
inline constexpr unsigned kDeleteAccess = 0x10000;
inline constexpr unsigned kPrinterAllAccess = 0xF000C;

// A driver at level 2 (version, name, environment and the three files) or
// level 3 (all fields). File fields name files of the driver directory,
// by their name or a path whose file name is looked up there.
struct DriverInfo
{
    unsigned version = 0;
    std::string name;
    std::string environment; // empty: the default
    std::string driverPath;
    std::string dataFile;
    std::string configFile;
    std::string helpFile;
    std::string dependentFiles;
    std::string monitorName;
    std::string defaultDataType;

    bool operator==(const DriverInfo&) const = default;
};

// A printer at level 2, of which the spooler keeps these fields.
struct PrinterInfo
{
    std::string printerName;
    std::string portName;
    std::string driverName;
    std::string printProcessor;
    std::string dataType;

    bool operator==(const PrinterInfo&) const = default;
};

// A print monitor at level 2: its name, environment and library.
struct MonitorInfo
{
    std::string name;
    std::string environment; // empty: the default
    std::string dllName;

    bool operator==(const MonitorInfo&) const = default;
};

using PrinterHandle = std::uintptr_t; // 0: none

// The code the last failing call of this thread left; 0 after a success.
unsigned LastError();

// The folder the drivers' files are copied into (level 1 only).
bool GetPrinterDriverDirectory(const char* environment, unsigned level, std::string* path);

// 1795 when a driver of that name is installed; 2 when one of the named
// files is not in the driver directory.
bool AddPrinterDriver(unsigned level, const DriverInfo& driver);
// 1797 when no driver of that name is installed; 3001 while a printer uses it.
bool DeletePrinterDriver(const char* environment, const char* driverName);

// A handle with full access on the new printer, 0 on failure: 1802 when a
// printer of that name exists, 1797 for a driver not installed, 1796 for a
// port EnumPorts does not list.
PrinterHandle AddPrinter(unsigned level, const PrinterInfo& printer);
// 1801 for an unknown printer.
bool OpenPrinter(const char* printerName, PrinterHandle* printer, unsigned desiredAccess);
bool ClosePrinter(PrinterHandle printer);
// Deletes the printer; the handle stays open until closed.
bool DeletePrinter(PrinterHandle printer);

// 3006 when a monitor of that name is installed; 126 when its library is
// not there: a path is taken as it is, a file name looked up in the driver
// directory, where an installer copies the files it brings.
bool AddMonitor(unsigned level, const MonitorInfo& monitor);
// 3000 for an unknown monitor.
bool DeleteMonitor(const char* environment, const char* monitorName);

// The ports at level 1: the entries of WIN.INI's [Ports] section, then the
// keys under System\CurrentControlSet\Control\Print\Ports of the machine's
// registry root that WIN.INI does not list.
bool EnumPorts(unsigned level, std::vector<std::string>* ports);

} // namespace kwvd::spooler
