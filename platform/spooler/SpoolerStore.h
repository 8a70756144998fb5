#pragma once
// Where the spooler keeps its state, and the one text format of its files.
//
// <root>/ is $KWVD_SPOOLER when set, else kwvd-spooler in the user's data
// folder (UserFolder: $XDG_DATA_HOME, else ~/.local/share); with neither
// there is no store, and every call fails with the path not found:
//   drivers/WIN40/   the driver directory of the default environment; a new
//                    store puts the platform's own RASDD.DLL, RASDDUI.DLL and
//                    RASDDUI.HLP there
//   drivers.txt      installed drivers
//   printers.txt     printers
//   monitors.txt     print monitors
//   faults.txt       calls set to fail once (tests, and tools of other
//                    processes)
//   spooler.lock     the advisory lock (flock) every call takes
//
// Each .txt file is a list of records, each "[name]" on a line of its own
// followed by "key=value" lines of every key of that kind (an empty value
// as "key="), each line ended; blank lines and lines starting with "#" are
// skipped. A file without records is removed rather than left empty.
// Anything else (a key that kind does not have or a record without one of
// its keys, a key given twice, two records of one name without regard to
// ASCII case, an empty file or a last line without its end) makes the file
// damaged: it is reported with its line and never written over, every call
// that needs it refused. A damaged faults.txt is kept as
// "faults.txt.damaged" and no failure is set.

#include "platform/spooler/Spooler.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwvd::spooler {

QString SpoolerRoot();

// Appends the keys of a section of a profile file (WIN.INI's [Ports]) as
// the profile functions read them: the section named without regard to
// case, comment lines skipped, each key trimmed.
void AppendIniSectionKeys(const QByteArray& bytes, const QByteArray& section, std::vector<std::string>* keys);
// The driver directory of the default environment.
QString DriverDirectory();

enum class RecordKind {
    Driver,
    Printer,
    Monitor,
    Fault,
};

struct Record
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> values; // in the order written

    std::string Value(const char* key) const;
    bool operator==(const Record&) const = default;
};

// The first line of every file this version writes, which writes every key
// of a record. A file without it comes from the previous version, which left
// a key with an empty value out: its records are read with those keys empty
// (the version of a driver and the code of a fault it always wrote). In a
// file with it, a record missing a key was cut.
inline constexpr char kStoreFormatLine[] = "# kwvd spooler store, every key written";

// Names of records, environments and ports are one without regard to ASCII
// case.
bool SameName(const std::string& a, const std::string& b);

// The records of a file's bytes; empty when the bytes are damaged, with
// *error saying where.
std::optional<std::vector<Record>> ParseRecords(const QByteArray& bytes, RecordKind kind, QString* error);
QByteArray FormatRecords(const std::vector<Record>& records);

// Whether a name or value can be kept in the format: no control characters,
// and a name not empty.
bool StorableName(const std::string& name);
bool StorableValue(const std::string& value);

DriverInfo DriverOfRecord(const Record& record);
Record RecordOfDriver(const DriverInfo& driver);
PrinterInfo PrinterOfRecord(const Record& record);
Record RecordOfPrinter(const PrinterInfo& printer);
MonitorInfo MonitorOfRecord(const Record& record);
Record RecordOfMonitor(const MonitorInfo& monitor);

// What the store holds now, for tools and tests; empty when the file is
// damaged.
std::optional<std::vector<DriverInfo>> InstalledDrivers();
std::optional<std::vector<PrinterInfo>> InstalledPrinters();
std::optional<std::vector<MonitorInfo>> InstalledMonitors();

// Makes the next call of that name ("AddPrinter") fail with code, in this
// or any other process that uses the store. False when the store cannot be
// written.
bool SetFailOnce(const char* call, unsigned code);

} // namespace kwvd::spooler
