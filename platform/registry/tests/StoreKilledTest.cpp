// The settings files killed in the middle of a write: a process killed after
// writing the new file but before putting it in place leaves every value as
// it was, and the next write of another process goes through and leaves
// nothing of the killed one behind. The same for the registry's root files
// and for WIN.INI.

#include "platform/framework/CrashPoint.h"
#include "platform/registry/IniFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/tests/RegistryTestSupport.h"
#include "tests/support/CrashHelper.h"
#include "tests/support/RowNames.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using kwvd::RegistryStatus;
using kwvd::RegistryStore;
using kwvd::RegistryValue;

struct StoreCase
{
    const char* name;
    const char* point;
    // One value written; false when the write failed.
    std::function<bool(const char* key, const char* value)> write;
    // One value read by a reader that has seen nothing before.
    std::function<QString(const char* key)> read;
};

void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << c.name;
}

bool WriteRegistryText(const char* key, const char* value)
{
    RegistryStore store;
    const auto opened = store.CreateKey(HKEY_CURRENT_USER, u"Software\\Qorvane\\Darvel Client\\Options");
    return opened
           && store.WriteValue(*opened, QString::fromLatin1(key), RegistryValue::Text(QString::fromLatin1(value)))
                  == RegistryStatus::Ok;
}

QString ReadRegistryText(const char* key)
{
    RegistryStore store;
    const auto opened = store.OpenKey(HKEY_CURRENT_USER, u"Software\\Qorvane\\Darvel Client\\Options");
    return opened ? store.ReadText(*opened, QString::fromLatin1(key)).value_or(QStringLiteral("<none>"))
                  : QStringLiteral("<no key>");
}

bool WriteIniText(const char* key, const char* value)
{
    return kwvd::WriteWinIniValue("Darvel", key, value);
}

QString ReadIniText(const char* key)
{
    return QString::fromLatin1(kwvd::ReadWinIniValue("Darvel", key, "<none>"));
}

class StoreKilled : public RegistryFixture, public ::testing::WithParamInterface<StoreCase>
{
protected:
    // What the killed writes leave beside the files: nothing but the files
    // and their locks.
    QStringList Leftovers() const
    {
        QStringList left;
        for (const QString& entry : QDir(Folder()).entryList(QDir::Files | QDir::Hidden))
            if (!entry.endsWith(QLatin1String(".lock")) && entry != QLatin1String("user.reg")
                && entry != QLatin1String("WIN.INI"))
                left.append(entry);
        return left;
    }
};

TEST_P(StoreKilled, BeforeTheRenameKeepsEveryValue)
{
    const StoreCase& c = GetParam();
    ASSERT_TRUE(c.write("Library", "KWVD"));
    ASSERT_TRUE(c.write("Program", "FAXPGM"));

    const ChildRun run = RunChildToCrashPoint(QString::fromLatin1(c.point), [&] { c.write("Library", "OTHER"); });

    ASSERT_EQ(run.end, ChildEnd::KilledAtPoint) << run;
    EXPECT_EQ(c.read("Library"), QStringLiteral("KWVD"));
    EXPECT_EQ(c.read("Program"), QStringLiteral("FAXPGM"));

    // The next write is not held up by the killed one's lock or its file.
    EXPECT_TRUE(c.write("System", "SYSTEM"));
    EXPECT_EQ(c.read("Library"), QStringLiteral("KWVD"));
    EXPECT_EQ(c.read("Program"), QStringLiteral("FAXPGM"));
    EXPECT_EQ(c.read("System"), QStringLiteral("SYSTEM"));
    EXPECT_EQ(Leftovers(), QStringList()) << Leftovers().join(u' ').toStdString();
}

const StoreCase kStoreCases[] = {
    {"RegistryRootFile", "registry-before-rename:user.reg", WriteRegistryText, ReadRegistryText},
    {"WinIni", "save-before-rename:WIN.INI", WriteIniText, ReadIniText},
};

INSTANTIATE_TEST_SUITE_P(Files, StoreKilled, ::testing::ValuesIn(kStoreCases), NamedByRow);

} // namespace
