// Fuzz target for the client's profile values as ClientSettings::Load reads
// them: anyone can edit the profile, so each input gives the rows' values in
// the table's order, one line each (a number row's line as a number, or as
// text when it starts with "#"; a row without a line is missing). Whatever
// they hold, Load keeps what the rest of the client divides by or lays out
// within its range, and what Save writes loads back the same.
//   client_settings_load_fuzz <work folder> seeds/client_settings_load_fuzz

#include "faxclient/ClientSettings.h"
#include "faxclient/ClientStrings.h"
#include "platform/registry/RegistryFormat.h"
#include "platform/registry/RegistryStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QSaveFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The row's value from its line, into the profile's tree.
void AddRow(kwvd::RegistryNode& root, const ClientSettingRow& row, const QByteArray& line)
{
    QStringList path;
    if (!kwvd::RegistryNode::SplitPath(ClientProfileKeyPath() + u'\\' + QLatin1String(row.section), path))
        Fail("the profile's section has no usable path");
    const bool number = row.kind == ClientSettingRow::Kind::Int || row.kind == ClientSettingRow::Kind::Word;
    const kwvd::RegistryValue value = number && !line.startsWith('#')
                                          ? kwvd::RegistryValue::Number(line.trimmed().toUInt())
                                          : kwvd::RegistryValue::Text(QString::fromUtf8(number ? line.mid(1) : line));
    root.FindOrCreate(path).SetValue(QString::fromLatin1(row.key), value);
}

bool SameSaved(const ClientSettings& a, const ClientSettings& b)
{
    if (a.Rect != b.Rect)
        return false;
    for (const ClientSettingRow& row : ClientSettingRows()) {
        if (!row.Saved())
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
    // file system forcing costs nothing.
    const QDir made = kwvd::fuzz::MemoryScratchFolder();
    // The profile and the default data folder of this run only.
    qputenv("KWVD_REGISTRY_DIR", made.filePath(QStringLiteral("registry")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", made.filePath(QStringLiteral("data")).toLocal8Bit());
    if (!made.mkpath(QStringLiteral("registry")))
        Fail("no folder for the profile");
    RegisterClientStrings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Each input is the whole profile, written at once in the store's own
    // text form: the store's writes, each a locked replace, are Save's.
    const QList<QByteArray> lines = input.split('\n');
    kwvd::RegistryNode root;
    qsizetype next = 0;
    for (const ClientSettingRow& row : ClientSettingRows()) {
        if (next >= lines.size())
            break;
        AddRow(root, row, lines[next++]);
    }
    // A new file, as the store's own writes make, so that the store reads it
    // again however soon.
    QSaveFile profile(kwvd::RegistryStore().FilePath(HKEY_CURRENT_USER));
    const std::string text = kwvd::FormatRegistryText(root);
    if (!profile.open(QIODevice::WriteOnly) || profile.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !profile.commit())
        Fail("the profile could not be made");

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
