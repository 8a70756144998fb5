#include "platform/spooler/Spooler.h"

#include "platform/spooler/SpoolerStore.h"
#include "platform/spooler/StoreSession.h"

#include "platform/registry/IniFile.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <mutex>

namespace kwvd::spooler {

namespace {

thread_local unsigned t_lastError = 0;

bool Fail(unsigned code)
{
    t_lastError = code;
    return false;
}

bool Succeed()
{
    t_lastError = 0;
    return true;
}

bool KnownEnvironment(const char* environment)
{
    return !environment || !*environment || SameName(environment, kDefaultEnvironment);
}

std::vector<Record>::iterator Find(std::vector<Record>& records, const std::string& name)
{
    return std::find_if(records.begin(), records.end(), [&](const Record& r) { return SameName(r.name, name); });
}

// The file name of a driver file, as found in the driver directory; both
// separators count, as a path from an installer may hold either.
bool InDriverDirectory(const std::string& file)
{
    const auto slash = file.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (name.empty())
        return false;
    return QFileInfo(DriverDirectory() + u'/' + QFile::decodeName(QByteArray::fromStdString(name))).isFile();
}

// A monitor's library: a path as it is, a bare name in the driver directory.
bool MonitorLibraryPresent(const std::string& library)
{
    if (library.find('/') != std::string::npos)
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(library))).isFile();
    return InDriverDirectory(library);
}

// The handles of this process's open printers, by number, with their access.
struct OpenPrinters
{
    std::mutex mutex;
    std::map<PrinterHandle, std::pair<std::string, unsigned>> printers;
    PrinterHandle next = 1;

    PrinterHandle Open(const std::string& name, unsigned access)
    {
        std::lock_guard lock(mutex);
        const PrinterHandle handle = next++;
        printers[handle] = {name, access};
        return handle;
    }
};

OpenPrinters& Handles()
{
    static OpenPrinters handles;
    return handles;
}

// One call under the store's lock: a failure set for it comes first.
template <typename Body>
bool Call(const char* name, Body body)
{
    StoreSession session;
    if (session.Status() != 0)
        return Fail(session.Status());
    if (const unsigned fault = session.TakeFault(name))
        return Fail(fault);
    const unsigned code = body(session);
    return code == 0 ? Succeed() : Fail(code);
}

// The ports where an installer registers them: WIN.INI's [Ports] section,
// then the machine's print port keys, each name once.
std::vector<std::string> KnownPorts()
{
    std::vector<std::string> found;
    QFile winIni(WinIniPath());
    if (winIni.open(QIODevice::ReadOnly))
        AppendIniSectionKeys(winIni.readAll(), "Ports", &found);
    RegistryStore& registry = RegistryStore::Instance();
    if (const auto key = registry.OpenKey(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Print\\Ports")) {
        for (const QString& name : registry.EnumSubKeys(*key))
            found.push_back(name.toStdString());
    }
    std::vector<std::string> ports;
    for (const std::string& port : found) {
        if (std::none_of(ports.begin(), ports.end(), [&](const std::string& p) { return SameName(p, port); }))
            ports.push_back(port);
    }
    return ports;
}

} // namespace

unsigned LastError()
{
    return t_lastError;
}

bool GetPrinterDriverDirectory(const char* environment, unsigned level, std::string* path)
{
    if (level != 1)
        return Fail(kErrorInvalidLevel);
    if (!path)
        return Fail(kErrorInvalidParameter);
    if (!KnownEnvironment(environment))
        return Fail(kErrorInvalidEnvironment);
    return Call("GetPrinterDriverDirectory", [&](StoreSession&) {
        *path = QFile::encodeName(DriverDirectory()).toStdString();
        return 0u;
    });
}

bool AddPrinterDriver(unsigned level, const DriverInfo& given)
{
    if (level != 2 && level != 3)
        return Fail(kErrorInvalidLevel);
    DriverInfo driver = given;
    if (level == 2) {
        driver.helpFile.clear();
        driver.dependentFiles.clear();
        driver.monitorName.clear();
        driver.defaultDataType.clear();
    }
    const std::string* fields[] = {&driver.environment, &driver.driverPath,     &driver.dataFile,
                                   &driver.configFile,  &driver.helpFile,       &driver.dependentFiles,
                                   &driver.monitorName, &driver.defaultDataType};
    if (!StorableName(driver.name) || driver.driverPath.empty() || driver.dataFile.empty() || driver.configFile.empty()
        || std::any_of(std::begin(fields), std::end(fields), [](auto* f) { return !StorableValue(*f); }))
        return Fail(kErrorInvalidParameter);
    if (!KnownEnvironment(driver.environment.c_str()))
        return Fail(kErrorInvalidEnvironment);
    if (driver.environment.empty())
        driver.environment = kDefaultEnvironment;
    return Call("AddPrinterDriver", [&](StoreSession& session) {
        unsigned error = 0;
        auto drivers = session.Load(RecordKind::Driver, &error);
        if (!drivers)
            return error;
        if (Find(*drivers, driver.name) != drivers->end())
            return unsigned(kErrorPrinterDriverAlreadyInstalled);
        for (const std::string* file : {&driver.driverPath, &driver.dataFile, &driver.configFile, &driver.helpFile}) {
            if (!file->empty() && !InDriverDirectory(*file))
                return unsigned(kErrorFileNotFound);
        }
        drivers->push_back(RecordOfDriver(driver));
        return session.Save(RecordKind::Driver, *drivers);
    });
}

bool DeletePrinterDriver(const char* environment, const char* driverName)
{
    if (!driverName || !*driverName)
        return Fail(kErrorInvalidParameter);
    if (!KnownEnvironment(environment))
        return Fail(kErrorInvalidEnvironment);
    return Call("DeletePrinterDriver", [&](StoreSession& session) {
        unsigned error = 0;
        auto drivers = session.Load(RecordKind::Driver, &error);
        if (!drivers)
            return error;
        const auto driver = Find(*drivers, driverName);
        if (driver == drivers->end())
            return unsigned(kErrorUnknownPrinterDriver);
        const auto printers = session.Load(RecordKind::Printer, &error);
        if (!printers)
            return error;
        for (const Record& printer : *printers) {
            if (SameName(printer.Value("driver"), driver->name))
                return unsigned(kErrorPrinterDriverInUse);
        }
        drivers->erase(driver);
        return session.Save(RecordKind::Driver, *drivers);
    });
}

PrinterHandle AddPrinter(unsigned level, const PrinterInfo& printer)
{
    if (level != 2)
        return Fail(kErrorInvalidLevel);
    if (!StorableName(printer.printerName) || !StorableName(printer.driverName) || !StorableValue(printer.portName)
        || !StorableValue(printer.printProcessor) || !StorableValue(printer.dataType))
        return Fail(kErrorInvalidParameter);
    const bool added = Call("AddPrinter", [&](StoreSession& session) {
        unsigned error = 0;
        auto printers = session.Load(RecordKind::Printer, &error);
        if (!printers)
            return error;
        if (Find(*printers, printer.printerName) != printers->end())
            return unsigned(kErrorPrinterAlreadyExists);
        auto drivers = session.Load(RecordKind::Driver, &error);
        if (!drivers)
            return error;
        if (Find(*drivers, printer.driverName) == drivers->end())
            return unsigned(kErrorUnknownPrinterDriver);
        const std::vector<std::string> ports = KnownPorts();
        if (std::none_of(ports.begin(), ports.end(),
                         [&](const std::string& p) { return SameName(p, printer.portName); }))
            return unsigned(kErrorUnknownPort);
        printers->push_back(RecordOfPrinter(printer));
        return session.Save(RecordKind::Printer, *printers);
    });
    return added ? Handles().Open(printer.printerName, kPrinterAllAccess) : 0;
}

bool OpenPrinter(const char* printerName, PrinterHandle* printer, unsigned desiredAccess)
{
    if (!printer)
        return Fail(kErrorInvalidParameter);
    *printer = 0;
    if (!printerName || !*printerName)
        return Fail(kErrorInvalidPrinterName);
    std::string name;
    const bool found = Call("OpenPrinter", [&](StoreSession& session) {
        unsigned error = 0;
        auto printers = session.Load(RecordKind::Printer, &error);
        if (!printers)
            return error;
        const auto it = Find(*printers, printerName);
        if (it == printers->end())
            return unsigned(kErrorInvalidPrinterName);
        name = it->name;
        return 0u;
    });
    if (found)
        *printer = Handles().Open(name, desiredAccess);
    return found;
}

bool ClosePrinter(PrinterHandle printer)
{
    OpenPrinters& handles = Handles();
    std::lock_guard lock(handles.mutex);
    return handles.printers.erase(printer) ? Succeed() : Fail(kErrorInvalidHandle);
}

bool DeletePrinter(PrinterHandle printer)
{
    std::pair<std::string, unsigned> open;
    {
        OpenPrinters& handles = Handles();
        std::lock_guard lock(handles.mutex);
        const auto it = handles.printers.find(printer);
        if (it == handles.printers.end())
            return Fail(kErrorInvalidHandle);
        open = it->second;
    }
    if ((open.second & kDeleteAccess) == 0)
        return Fail(kErrorAccessDenied);
    return Call("DeletePrinter", [&](StoreSession& session) {
        unsigned error = 0;
        auto printers = session.Load(RecordKind::Printer, &error);
        if (!printers)
            return error;
        const auto it = Find(*printers, open.first);
        if (it == printers->end())
            return unsigned(kErrorInvalidPrinterName);
        printers->erase(it);
        return session.Save(RecordKind::Printer, *printers);
    });
}

bool AddMonitor(unsigned level, const MonitorInfo& given)
{
    if (level != 2)
        return Fail(kErrorInvalidLevel);
    MonitorInfo monitor = given;
    if (!StorableName(monitor.name) || !StorableValue(monitor.environment) || !StorableValue(monitor.dllName))
        return Fail(kErrorInvalidParameter);
    if (!KnownEnvironment(monitor.environment.c_str()))
        return Fail(kErrorInvalidEnvironment);
    if (monitor.environment.empty())
        monitor.environment = kDefaultEnvironment;
    return Call("AddMonitor", [&](StoreSession& session) {
        unsigned error = 0;
        auto monitors = session.Load(RecordKind::Monitor, &error);
        if (!monitors)
            return error;
        if (Find(*monitors, monitor.name) != monitors->end())
            return unsigned(kErrorPrintMonitorAlreadyInstalled);
        if (!MonitorLibraryPresent(monitor.dllName))
            return unsigned(kErrorModuleNotFound);
        monitors->push_back(RecordOfMonitor(monitor));
        return session.Save(RecordKind::Monitor, *monitors);
    });
}

bool DeleteMonitor(const char* environment, const char* monitorName)
{
    if (!monitorName || !*monitorName)
        return Fail(kErrorInvalidParameter);
    if (!KnownEnvironment(environment))
        return Fail(kErrorInvalidEnvironment);
    return Call("DeleteMonitor", [&](StoreSession& session) {
        unsigned error = 0;
        auto monitors = session.Load(RecordKind::Monitor, &error);
        if (!monitors)
            return error;
        const auto it = Find(*monitors, monitorName);
        if (it == monitors->end())
            return unsigned(kErrorUnknownPrintMonitor);
        monitors->erase(it);
        return session.Save(RecordKind::Monitor, *monitors);
    });
}

bool EnumPorts(unsigned level, std::vector<std::string>* ports)
{
    if (level != 1)
        return Fail(kErrorInvalidLevel);
    if (!ports)
        return Fail(kErrorInvalidParameter);
    return Call("EnumPorts", [&](StoreSession&) {
        *ports = KnownPorts();
        return 0u;
    });
}

} // namespace kwvd::spooler
