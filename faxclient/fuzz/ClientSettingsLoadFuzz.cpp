// Fuzz target for the client's profile values as ClientSettings::Load reads
// them: anyone can edit the profile, so each input gives the rows' values in
// the table's order, one line each (a number row's line as a number, or as
// text when it starts with "#"; a row without a line is missing). Whatever
// they hold, Load keeps what the rest of the client divides by or lays out
// within its range, and what Save writes loads back the same.
//   client_settings_load_fuzz <work folder> seeds/client_settings_load_fuzz

#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "platform/registry/RegistryStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void WriteRow(const ClientSettingRow& row, const QByteArray& line)
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const auto key = store.CreateKey(HKEY_CURRENT_USER, ClientProfileKeyPath() + u'\\' + QLatin1String(row.section));
    if (!key)
        Fail("the profile's section could not be made");
    const bool number = row.kind == ClientSettingRow::Kind::Int || row.kind == ClientSettingRow::Kind::Word;
    const kwvd::RegistryValue value = number && !line.startsWith('#')
                                          ? kwvd::RegistryValue::Number(line.trimmed().toUInt())
                                          : kwvd::RegistryValue::Text(QString::fromUtf8(number ? line.mid(1) : line));
    store.WriteValue(*key, QString::fromLatin1(row.key), value);
}

bool SameSaved(const ClientSettings& a, const ClientSettings& b)
{
    if (a.Rect != b.Rect)
        return false;
    for (const ClientSettingRow& row : ClientSettingRows()) {
        if (!row.saved)
            continue;
        if ((row.text && a.*row.text != b.*row.text) || (row.number && a.*row.number != b.*row.number)
            || (row.word && a.*row.word != b.*row.word))
            return false;
    }
    return true;
}

void CheckRanges(const ClientSettings& settings)
{
    if (settings.LinesPerInch < 1 || settings.LinesPerInch > 100)
        Fail("lines per inch out of 1..100");
    if (settings.DefaultRotation % 90 != 0 || settings.DefaultRotation < 0 || settings.DefaultRotation > 270)
        Fail("a rotation other than 0, 90, 180 or 270");
    for (const long coordinate :
         {long(settings.Rect.left), long(settings.Rect.top), long(settings.Rect.right), long(settings.Rect.bottom)}) {
        if (coordinate < -999 || coordinate > 9999)
            Fail("a window coordinate its text cannot carry");
    }
    if (settings.ValidFaxChars.size() > 49)
        Fail("more than 49 valid fax characters");
    if (!settings.DataFilePath.endsWith(u'/'))
        Fail("a data folder without its separator");
    for (const ClientSettingRow& row : ClientSettingRows()) {
        if (row.upperCased && settings.*row.text != (settings.*row.text).toUpper())
            Fail("an upper-cased value in lower case");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every input replaces the profile, forced to disk each time: on a memory
    // file system forcing costs nothing, and the fuzzer runs at the reader's
    // pace. A machine without one pays the disk. Removed at exit.
    static const auto folder = [] {
        auto inMemory = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/client_settings_load_fuzz.XXXXXX"));
        return inMemory->isValid() ? std::move(inMemory) : std::make_unique<QTemporaryDir>();
    }();
    if (!folder->isValid())
        std::abort();
    const QDir made(folder->path());
    // The profile and the default data folder of this run only.
    qputenv("KWVD_REGISTRY_DIR", made.filePath(QStringLiteral("registry")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", made.filePath(QStringLiteral("data")).toLocal8Bit());
    RegisterClientStrings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Each input starts from no profile at all.
    QFile::remove(QDir(kwvd::RegistryStore::DefaultFolder()).filePath(QStringLiteral("user.reg")));
    const QList<QByteArray> lines = input.split('\n');
    qsizetype next = 0;
    for (const ClientSettingRow& row : ClientSettingRows()) {
        if (next >= lines.size())
            break;
        WriteRow(row, lines[next++]);
    }

    ClientSettings read;
    read.Load();
    CheckRanges(read);
    if (!read.Save())
        Fail("the profile could not be written");
    ClientSettings again;
    again.Load();
    if (!SameSaved(read, again))
        Fail("what was saved does not load back the same");
    return 0;
}
