#include "platform/spooler/SpoolerStore.h"

#include "platform/framework/UserFolders.h"

#include "platform/spooler/StoreSession.h"

#include "platform/framework/DamagedFileKeeper.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/SafeFileSave.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kwvd::spooler {

namespace {

const char* const kDriverKeys[] = {"environment", "version",   "driver",  "data",    "config",
                                   "help",        "dependent", "monitor", "datatype"};
const char* const kPrinterKeys[] = {"port", "driver", "processor", "datatype"};
const char* const kMonitorKeys[] = {"environment", "library"};
const char* const kFaultKeys[] = {"code"};

// The platform's own files a new driver directory holds, which drivers of
// the raster kind name.
const char* const kPlatformDriverFiles[] = {"RASDD.DLL", "RASDDUI.DLL", "RASDDUI.HLP"};

bool KnownKey(RecordKind kind, const std::string& key)
{
    const auto has = [&](const auto& keys) {
        return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
    };
    switch (kind) {
    case RecordKind::Driver:
        return has(kDriverKeys);
    case RecordKind::Printer:
        return has(kPrinterKeys);
    case RecordKind::Monitor:
        return has(kMonitorKeys);
    case RecordKind::Fault:
        return has(kFaultKeys);
    }
    return false;
}

const char* FileName(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Driver:
        return "drivers.txt";
    case RecordKind::Printer:
        return "printers.txt";
    case RecordKind::Monitor:
        return "monitors.txt";
    case RecordKind::Fault:
        return "faults.txt";
    }
    return "";
}

bool AllDigits(const std::string& text)
{
    return !text.empty() && text.size() <= 9
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every key is written, an empty value too: a record missing one was cut.
void Put(Record& record, const char* key, const std::string& value)
{
    record.values.emplace_back(key, value);
}

// The keys the previous version's writer always wrote, as it never held them
// empty: the numbers, and a printer's driver and port (a printer is added
// only with a known driver and port). A record of that version without one
// was cut short.
bool AlwaysWritten(RecordKind kind, const char* key)
{
    const auto is = [key](const char* name) { return std::strcmp(key, name) == 0; };
    switch (kind) {
    case RecordKind::Driver:
        return is("version");
    case RecordKind::Printer:
        return is("driver") || is("port");
    case RecordKind::Monitor:
        return false;
    case RecordKind::Fault:
        return is("code");
    }
    return false;
}

// The keys a record of the kind has, in the order they are written.
std::vector<const char*> KeysOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Driver:
        return {std::begin(kDriverKeys), std::end(kDriverKeys)};
    case RecordKind::Printer:
        return {std::begin(kPrinterKeys), std::end(kPrinterKeys)};
    case RecordKind::Monitor:
        return {std::begin(kMonitorKeys), std::end(kMonitorKeys)};
    case RecordKind::Fault:
        return {std::begin(kFaultKeys), std::end(kFaultKeys)};
    }
    return {};
}

bool HasKey(const Record& record, const char* key)
{
    return std::any_of(record.values.begin(), record.values.end(), [&](const auto& kv) { return kv.first == key; });
}

// A record of the previous version with the keys it left out, empty, so it
// is written again with every key.
void AddLeftOutKeys(RecordKind kind, Record& record)
{
    for (const char* key : KeysOf(kind)) {
        if (!HasKey(record, key))
            record.values.emplace_back(key, std::string());
    }
}

const char* MissingKey(RecordKind kind, const Record& record, bool everyKeyWritten)
{
    for (const char* key : KeysOf(kind)) {
        if (!HasKey(record, key) && (everyKeyWritten || AlwaysWritten(kind, key)))
            return key;
    }
    return nullptr;
}

template <typename Info>
std::optional<std::vector<Info>> ReadAll(RecordKind kind, Info (*convert)(const Record&))
{
    StoreSession session;
    if (session.Status() != 0)
        return std::nullopt;
    unsigned error = 0;
    const auto records = session.Load(kind, &error);
    if (!records)
        return std::nullopt;
    std::vector<Info> result;
    for (const Record& record : *records)
        result.push_back(convert(record));
    return result;
}

} // namespace

bool SameName(const std::string& a, const std::string& b)
{
    return QByteArray::fromStdString(a).compare(QByteArray::fromStdString(b), Qt::CaseInsensitive) == 0;
}

QString SpoolerRoot()
{
    const QString configured = qEnvironmentVariable("KWVD_SPOOLER");
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    const std::optional<QString> data = kwvd::UserFolder(kwvd::UserFolderKind::Data);
    return data ? *data + QStringLiteral("/kwvd-spooler") : QString();
}

QString DriverDirectory()
{
    const QString root = SpoolerRoot();
    return root.isEmpty() ? QString() : root + QStringLiteral("/drivers/WIN40");
}

// The keys of a section of a profile file, read as the profile functions
// read it.
void AppendIniSectionKeys(const QByteArray& bytes, const QByteArray& section, std::vector<std::string>* keys)
{
    bool inside = false;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inside = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inside && equals > 0 && !line.startsWith(';'))
            keys->push_back(line.left(equals).trimmed().toStdString());
    }
}

std::string Record::Value(const char* key) const
{
    for (const auto& [k, v] : values) {
        if (k == key)
            return v;
    }
    return {};
}

bool StorableValue(const std::string& value)
{
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool StorableName(const std::string& name)
{
    return !name.empty() && StorableValue(name);
}

std::optional<std::vector<Record>> ParseRecords(const QByteArray& bytes, RecordKind kind, QString* error)
{
    std::vector<Record> records;
    // The writer never leaves an empty file (it removes one without
    // records) and ends every line: anything else was cut short.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("line 1: an empty file");
        return std::nullopt;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    const bool everyKeyWritten = lines.size() > 1 && lines[0] == kStoreFormatLine;
    qsizetype recordLine = 0; // where the last record started
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const auto damagedAt = [&](qsizetype at, const QString& why) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(at + 1).arg(why);
            return std::nullopt;
        };
        const auto damaged = [&](const char* why) { return damagedAt(i, QLatin1StringView(why)); };
        const bool last = i == lines.size() - 1;
        if (last && !lines[i].isEmpty())
            return damaged("cut short inside the line");
        const bool recordEnds = last || (line.startsWith('[') && line.endsWith(']') && line.size() > 2);
        if (recordEnds && !records.empty()) {
            if (const char* key = MissingKey(kind, records.back(), everyKeyWritten))
                return damagedAt(recordLine,
                                 QStringLiteral("a record without its key \"%1\"").arg(QLatin1StringView(key)));
            AddLeftOutKeys(kind, records.back());
        }
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']') && line.size() > 2) {
            recordLine = i;
            const std::string name = line.mid(1, line.size() - 2).toStdString();
            if (!StorableName(name))
                return damaged("a name with control characters");
            for (const Record& record : records) {
                if (SameName(record.name, name))
                    return damaged("a second record of the same name");
            }
            records.push_back({name, {}});
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            return damaged("neither a record nor a value");
        if (records.empty())
            return damaged("a value before the first record");
        const std::string key = line.left(equals).toStdString();
        const std::string value = line.mid(equals + 1).toStdString();
        if (!KnownKey(kind, key))
            return damaged("an unknown key");
        if (!StorableValue(value))
            return damaged("a value with control characters");
        if ((key == "version" || key == "code") && !AllDigits(value))
            return damaged("a number that is no number");
        Record& record = records.back();
        if (std::any_of(record.values.begin(), record.values.end(), [&](const auto& kv) { return kv.first == key; }))
            return damaged("a key given twice");
        record.values.emplace_back(key, value);
    }
    // This version removes a file that has no records left.
    if (everyKeyWritten && records.empty()) {
        if (error)
            *error = QStringLiteral("line 2: a file without records");
        return std::nullopt;
    }
    return records;
}

QByteArray FormatRecords(const std::vector<Record>& records)
{
    QByteArray bytes = QByteArray(kStoreFormatLine) + '\n';
    for (const Record& record : records) {
        if (&record != &records.front())
            bytes += '\n';
        bytes += '[' + QByteArray::fromStdString(record.name) + "]\n";
        for (const auto& [key, value] : record.values)
            bytes += QByteArray::fromStdString(key) + '=' + QByteArray::fromStdString(value) + '\n';
    }
    return bytes;
}

DriverInfo DriverOfRecord(const Record& record)
{
    DriverInfo driver;
    driver.name = record.name;
    driver.environment = record.Value("environment");
    driver.version = static_cast<unsigned>(std::stoul("0" + record.Value("version")));
    driver.driverPath = record.Value("driver");
    driver.dataFile = record.Value("data");
    driver.configFile = record.Value("config");
    driver.helpFile = record.Value("help");
    driver.dependentFiles = record.Value("dependent");
    driver.monitorName = record.Value("monitor");
    driver.defaultDataType = record.Value("datatype");
    return driver;
}

Record RecordOfDriver(const DriverInfo& driver)
{
    Record record{driver.name, {}};
    Put(record, "environment", driver.environment);
    Put(record, "version", std::to_string(driver.version));
    Put(record, "driver", driver.driverPath);
    Put(record, "data", driver.dataFile);
    Put(record, "config", driver.configFile);
    Put(record, "help", driver.helpFile);
    Put(record, "dependent", driver.dependentFiles);
    Put(record, "monitor", driver.monitorName);
    Put(record, "datatype", driver.defaultDataType);
    return record;
}

PrinterInfo PrinterOfRecord(const Record& record)
{
    return {record.name, record.Value("port"), record.Value("driver"), record.Value("processor"),
            record.Value("datatype")};
}

Record RecordOfPrinter(const PrinterInfo& printer)
{
    Record record{printer.printerName, {}};
    Put(record, "port", printer.portName);
    Put(record, "driver", printer.driverName);
    Put(record, "processor", printer.printProcessor);
    Put(record, "datatype", printer.dataType);
    return record;
}

MonitorInfo MonitorOfRecord(const Record& record)
{
    return {record.name, record.Value("environment"), record.Value("library")};
}

Record RecordOfMonitor(const MonitorInfo& monitor)
{
    Record record{monitor.name, {}};
    Put(record, "environment", monitor.environment);
    Put(record, "library", monitor.dllName);
    return record;
}

std::optional<std::vector<DriverInfo>> InstalledDrivers()
{
    return ReadAll(RecordKind::Driver, &DriverOfRecord);
}

std::optional<std::vector<PrinterInfo>> InstalledPrinters()
{
    return ReadAll(RecordKind::Printer, &PrinterOfRecord);
}

std::optional<std::vector<MonitorInfo>> InstalledMonitors()
{
    return ReadAll(RecordKind::Monitor, &MonitorOfRecord);
}

bool SetFailOnce(const char* call, unsigned code)
{
    if (!call || !StorableName(call) || code == 0)
        return false;
    StoreSession session;
    if (session.Status() != 0)
        return false;
    unsigned error = 0;
    auto faults = session.Load(RecordKind::Fault, &error);
    if (!faults)
        return false;
    std::erase_if(*faults, [&](const Record& r) { return SameName(r.name, call); });
    faults->push_back({call, {{"code", std::to_string(code)}}});
    return session.Save(RecordKind::Fault, *faults) == 0;
}

namespace {

// A drivers file cut exactly at the end of a record reads as whole. Every
// printer's driver is installed (a driver in use is never deleted), so a
// printer naming a driver the file lacks shows the cut. Empty when none
// does, or the printers file cannot tell.
QString DriverNamedButMissing(const std::vector<Record>& drivers)
{
    QFile file(SpoolerRoot() + u'/' + QLatin1StringView(FileName(RecordKind::Printer)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto printers = ParseRecords(file.readAll(), RecordKind::Printer, nullptr);
    if (!printers)
        return {};
    for (const Record& printer : *printers) {
        const std::string driver = printer.Value("driver");
        if (std::none_of(drivers.begin(), drivers.end(), [&](const Record& r) { return SameName(r.name, driver); }))
            return QStringLiteral("its end: printer \"%1\" names driver \"%2\", which it lacks")
                .arg(QString::fromStdString(printer.name), QString::fromStdString(driver));
    }
    return {};
}

} // namespace

StoreSession::StoreSession()
{
    const QString root = SpoolerRoot();
    const QString drivers = DriverDirectory();
    if (root.isEmpty()) {
        qWarning("Spooler: there is no folder for the spooler: %s",
                 qPrintable(kwvd::WhyNoUserFolder(kwvd::UserFolderKind::Data)));
        m_status = kErrorPathNotFound;
        return;
    }
    if (!QDir().mkpath(root)) {
        m_status = kErrorWriteFault;
        return;
    }
    try {
        m_lock = FileLock::OnLockFile(root + QStringLiteral("/spooler.lock"), FileLock::Mode::Exclusive);
    } catch (const CFileException&) {
        m_status = kErrorWriteFault;
        return;
    }
    if (QDir(drivers).exists())
        return;
    if (!QDir().mkpath(drivers)) {
        m_status = kErrorWriteFault;
        return;
    }
    for (const char* name : kPlatformDriverFiles) {
        QSaveFile file(drivers + u'/' + QLatin1StringView(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("KWVD spooler: ") + name + '\n') < 0
            || !file.commit()) {
            m_status = kErrorWriteFault;
            return;
        }
    }
}

unsigned StoreSession::TakeFault(const char* call)
{
    if (!QFile::exists(SpoolerRoot() + QStringLiteral("/faults.txt")))
        return 0;
    unsigned error = 0;
    auto faults = Load(RecordKind::Fault, &error);
    if (!faults)
        return error;
    const auto it =
        std::find_if(faults->begin(), faults->end(), [&](const Record& r) { return SameName(r.name, call); });
    if (it == faults->end())
        return 0;
    const unsigned code = static_cast<unsigned>(std::stoul(it->Value("code")));
    faults->erase(it);
    if (const unsigned saved = Save(RecordKind::Fault, *faults))
        return saved;
    return code;
}

std::optional<std::vector<Record>> StoreSession::Load(RecordKind kind, unsigned* error)
{
    QFile file(SpoolerRoot() + u'/' + QLatin1StringView(FileName(kind)));
    if (!file.exists())
        return std::vector<Record>{};
    if (!file.open(QIODevice::ReadOnly)) {
        *error = kErrorReadFault;
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = kErrorReadFault;
        return std::nullopt;
    }
    QString why;
    auto records = ParseRecords(bytes, kind, &why);
    if (records && kind == RecordKind::Driver)
        why = DriverNamedButMissing(*records);
    if (records && why.isEmpty())
        return records;
    const QString path = file.fileName();
    file.close();
    // Failures set for tests must not stop every call: the file is kept
    // aside for a look and no failure is set.
    if (kind == RecordKind::Fault) {
        const QString kept = DamagedFileKeeper::KeepAside(path);
        qWarning("Spooler: %s is damaged at %s; it was kept as %s and no failure is set", qPrintable(path),
                 qPrintable(why), qPrintable(kept));
        return std::vector<Record>{};
    }
    // What the file held past the damage is unknown, so no call may write
    // it or act as if it were not there: each is refused until it is mended.
    qWarning("Spooler: %s is damaged at %s; it is left as it is", qPrintable(path), qPrintable(why));
    *error = kErrorFileCorrupt;
    return std::nullopt;
}

unsigned StoreSession::Save(RecordKind kind, const std::vector<Record>& records)
{
    const QByteArray bytes = FormatRecords(records);
    const QString path = SpoolerRoot() + u'/' + QLatin1StringView(FileName(kind));
    // No file holds no records; an empty file is one cut short.
    if (records.empty())
        return QFile::remove(path) || !QFile::exists(path) ? 0u : static_cast<unsigned>(kErrorWriteFault);
    try {
        SaveFileReplacing(path, [&](CFile& file) { file.Write(bytes.constData(), static_cast<UINT>(bytes.size())); });
    } catch (const CException&) {
        return kErrorWriteFault;
    }
    return 0;
}

} // namespace kwvd::spooler
