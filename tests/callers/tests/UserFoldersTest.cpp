// Each library run by an outside caller whose environment does not say
// where the user's folders are: no HOME, an empty one, a relative one, or
// only relative XDG folders. The call refuses in words and nothing is
// written, neither where the caller stands nor at the filesystem root. With
// absolute XDG folders and no HOME, what it keeps goes there, and only
// there.

#include "tests/support/CallerProcess.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

enum class Home {
    Missing,     // no HOME, no XDG folders
    Empty,       // HOME=""
    Relative,    // HOME=home
    RelativeXdg, // no HOME, XDG folders relative
    AbsoluteXdg, // no HOME, XDG folders absolute
};

struct HomeRow
{
    const char* name;
    Home home;
};

void PrintTo(const HomeRow& row, std::ostream* out)
{
    *out << row.name;
}

const HomeRow kHomes[] = {
    {"no HOME", Home::Missing},
    {"empty HOME", Home::Empty},
    {"relative HOME", Home::Relative},
    {"relative XDG folders and no HOME", Home::RelativeXdg},
    {"absolute XDG folders and no HOME", Home::AbsoluteXdg},
};

// What a library falls back on at the root without HOME. Only these are
// looked at: other programs may make what they like there meanwhile.
const char* const kRootFallbacks[] = {".config", ".local", "Documents"};

QSet<QString> RootEntries()
{
    QSet<QString> present;
    for (const char* name : kRootFallbacks) {
        if (QFileInfo::exists(QStringLiteral("/") + QLatin1String(name)))
            present.insert(QLatin1String(name));
    }
    return present;
}

QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

class UserFolders : public ::testing::TestWithParam<HomeRow>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        ASSERT_TRUE(QDir(m_scratch.path()).mkpath(QStringLiteral("caller")));
        m_root = RootEntries();
    }

    void TearDown() override
    {
        // Anything a call made at the root fails the case, and goes again.
        const QSet<QString> made = RootEntries() - m_root;
        for (const QString& name : made) {
            ADD_FAILURE() << "made at the filesystem root: /" << name.toStdString();
            QDir(QStringLiteral("/") + name).removeRecursively();
        }
        EXPECT_EQ(FilesBelow(Caller()), QStringList()) << "made where the caller stands";
    }

    QString Caller() const { return m_scratch.filePath(QStringLiteral("caller")); }
    QString Xdg(const char* name) const { return m_scratch.filePath(QString::fromLatin1(name)); }
    bool Refused() const { return GetParam().home != Home::AbsoluteXdg; }

    CallerProcessRun Run(const char* program, const QStringList& arguments)
    {
        const Home home = GetParam().home;
        return RunCallerProcess(
            QString::fromLocal8Bit(program), arguments, nullptr,
            [&](QProcessEnvironment& environment) {
                for (const char* name :
                     {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "KWVD_REGISTRY_DIR", "KWVD_SPOOLER", "KWVD_EMUHOST"})
                    environment.remove(QString::fromLatin1(name));
                switch (home) {
                case Home::Missing:
                    break;
                case Home::Empty:
                    environment.insert(QStringLiteral("HOME"), QString());
                    break;
                case Home::Relative:
                    environment.insert(QStringLiteral("HOME"), QStringLiteral("home"));
                    break;
                case Home::RelativeXdg:
                    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config"));
                    environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("data"));
                    break;
                case Home::AbsoluteXdg:
                    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Xdg("config"));
                    environment.insert(QStringLiteral("XDG_DATA_HOME"), Xdg("data"));
                    break;
                }
            },
            Caller());
    }

    QTemporaryDir m_scratch;
    QSet<QString> m_root;
};

std::string Shown(const CallerProcessRun& run)
{
    return "output:\n" + run.output.toStdString() + "errors:\n" + run.errors.toStdString();
}

TEST_P(UserFolders, KelpinRefusesTheUsersFoldersInItsOwnWords)
{
    const struct
    {
        const char* folder;
        bool needsHome;
    } kSpecial[] = {{"AppData", false}, {"MyDocuments", true}};
    for (const auto& special : kSpecial) {
        SCOPED_TRACE(special.folder);
        const CallerProcessRun run =
            Run(KELPIN_EXAMPLE_PROGRAM,
                {QStringLiteral("GetSpecialFolder"), QStringLiteral("SPECIALFLR=") + QLatin1String(special.folder)});
        ASSERT_TRUE(run.finished) << Shown(run);
        if (Refused() || special.needsHome) {
            EXPECT_TRUE(run.output.contains("result=0\n")) << Shown(run);
            EXPECT_TRUE(run.output.contains("%SPECIALFLR%=\n")) << Shown(run);
            EXPECT_TRUE(run.output.contains("%DLLERROR%=Error: Failed to retrieve special folder\n")) << Shown(run);
        } else {
            EXPECT_TRUE(run.output.contains("result=1\n")) << Shown(run);
            EXPECT_TRUE(run.output.contains(("%SPECIALFLR%=" + Xdg("data") + "\n").toUtf8())) << Shown(run);
        }
    }
    const CallerProcessRun run = Run(KELPIN_EXAMPLE_PROGRAM, {QStringLiteral("GetPDriverDirectory")});
    ASSERT_TRUE(run.finished) << Shown(run);
    if (Refused()) {
        EXPECT_TRUE(run.output.contains("result=1\n")) << Shown(run);
        EXPECT_TRUE(run.output.contains("%PRINTER_PATH%=\n")) << Shown(run);
        EXPECT_TRUE(run.output.contains("%DLLERROR%=Failed to find Printer Driver Directory\n")) << Shown(run);
    } else {
        EXPECT_TRUE(run.output.contains("result=0\n")) << Shown(run);
        EXPECT_TRUE(run.output.contains(("%PRINTER_PATH%=" + Xdg("data") + "/kwvd-spooler/drivers/WIN40\n").toUtf8()))
            << Shown(run);
    }
}

TEST_P(UserFolders, DarvelSendStoresNoSettingsWithoutAFolderForThem)
{
    const CallerProcessRun run = Run(DARVEL_STATE_CALLER_PROGRAM, {QStringLiteral("NoHomeCaller"), Caller()});
    ASSERT_TRUE(run.finished) << Shown(run);
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    EXPECT_TRUE(run.output.startsWith("result=0\n")) << Shown(run);
    const bool settingsMade = QFileInfo::exists(Xdg("config") + QStringLiteral("/kwvd/registry/machine.reg"));
    if (Refused()) {
        EXPECT_TRUE(run.errors.contains("neither XDG_CONFIG_HOME nor HOME names an absolute folder")) << Shown(run);
        EXPECT_FALSE(settingsMade);
    } else {
        EXPECT_TRUE(settingsMade) << Shown(run);
    }
}

TEST_P(UserFolders, Merrow2KeepsNothingWithoutAFolderForIt)
{
    const CallerProcessRun run = Run(MERROW_C_CALLER_PROGRAM, {QStringLiteral("NOHOMESYS")});
    ASSERT_TRUE(run.finished) << Shown(run);
    EXPECT_EQ(run.exitCode, 0) << Shown(run);
    EXPECT_TRUE(run.output.endsWith("returned\n")) << Shown(run);
}

INSTANTIATE_TEST_SUITE_P(Homes, UserFolders, ::testing::ValuesIn(kHomes), NamedByRow);

} // namespace
