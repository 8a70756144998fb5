// Fuzz target for the settings store's write path as the designer uses it:
// each input is the user root's file as a hand edit or another program left
// it. The designer's preferences are loaded from it, changed and saved; the
// store re-reads the file under its lock and writes it whole. What was saved
// must read back, the file written must parse with nothing left out, and a
// file of a format version we do not know must never be written over.
//   preferences_write_fuzz -rss_limit_mb=2048 -malloc_limit_mb=512 <work folder> seeds/preferences_write_fuzz

#include "designer/preferences/Preferences.h"
#include "platform/registry/RegistryFormat.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace kwvd::fuzz;

namespace {

QString g_userFile;

void Fail(const char* what, const QByteArray& file)
{
    std::fprintf(stderr, "%s\n%s\n", what, file.constData());
    std::abort();
}

QByteArray ReadUserFile()
{
    QFile file(g_userFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QDir scratch = ScratchFolder();
    // The preferences make their data and document folders: in the scratch
    // folder, never the user's.
    qputenv("HOME", scratch.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    // Every value written is flushed to disk: in memory where the machine
    // has a memory file system, or a run reaches a few inputs a second.
    static QTemporaryDir inMemory(QStringLiteral("/dev/shm/kwvd-registry-XXXXXX"));
    const QString registry = inMemory.isValid() ? inMemory.path() : scratch.filePath(QStringLiteral("registry"));
    qputenv("KWVD_REGISTRY_DIR", registry.toLocal8Bit());
    QDir().mkpath(registry);
    g_userFile = registry + QStringLiteral("/user.reg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(g_userFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            Fail("cannot write the user file", input);
    }
    const bool supported = kwvd::ParseRegistryText(std::string_view(input.constData(), size)).supported;

    CPreferences prefs;
    prefs.LoadPreferences();
    prefs.StickyTools = !prefs.StickyTools;
    prefs.DefaultJVXVersion = prefs.DefaultJVXVersion == 20 ? 21 : 20;
    prefs.DorrelAddress = QStringLiteral("http://127.0.0.1:6400/%1").arg(size);
    prefs.MaxSpooledFilePages = static_cast<int>(size % 500) + 1;
    prefs.SavePreferences();

    const QByteArray written = ReadUserFile();
    if (!supported) {
        if (written != input)
            Fail("a file of an unknown format was written over", input);
        return 0;
    }
    const kwvd::ParsedRegistry parsed = kwvd::ParseRegistryText(std::string_view(written.constData(), written.size()));
    if (!parsed.supported || !parsed.droppedLines.empty())
        Fail("the file the store wrote does not read whole", written);

    CPreferences again;
    again.LoadPreferences();
    if (again.StickyTools != prefs.StickyTools || again.DefaultJVXVersion != prefs.DefaultJVXVersion
        || again.DorrelAddress != prefs.DorrelAddress || again.MaxSpooledFilePages != prefs.MaxSpooledFilePages)
        Fail("what the preferences saved did not read back", written);
    return 0;
}
