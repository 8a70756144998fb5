#include "KelpinProcessFixture.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/utsname.h>

namespace {

using SystemExports = KelpinProcessTest;

// One export of the small questions, its variables and options, and what it
// must leave: result and every variable in table order.
struct SystemCase
{
    const char* name;
    const char* exportName;
    QStringList variables;
    QStringList options;
    int result;
    std::vector<std::pair<std::string, std::string>> expected;
};

void PrintTo(const SystemCase& c, std::ostream* os)
{
    *os << c.name;
}

const SystemCase kSystemCases[] = {
    {"SplitPathOfAWindowsPath",
     "SplitPath",
     {QStringLiteral("SPLIT_PATH=C:\\Program Files\\X")},
     {},
     0,
     {{"SPLIT_PATH", "\\Program Files\\X"}, {"SPLIT_DRIVE", "C:"}}},
    {"SplitPathOfOneCharacter",
     "SplitPath",
     {QStringLiteral("SPLIT_PATH=X")},
     {},
     0,
     {{"SPLIT_PATH", ""}, {"SPLIT_DRIVE", "X"}}},
    {"SplitPathOfALinuxPath",
     "SplitPath",
     {QStringLiteral("SPLIT_PATH=/opt/kwvd")},
     {},
     0,
     {{"SPLIT_PATH", "pt/kwvd"}, {"SPLIT_DRIVE", "/o"}}},
    {"SplitPathWithoutPath", "SplitPath", {}, {}, 0, {{"SPLIT_DRIVE", ""}, {"SPLIT_PATH", ""}}},
    {"SpecialFolderInLowerCase",
     "GetSpecialFolder",
     {QStringLiteral("SPECIALFLR=mydocuments")},
     {},
     0,
     {{"SPECIALFLR", ""}, {"DLLERROR", "Error: Invalid special folder requested"}}},
    {"ProgramFiles",
     "GetSpecialFolder",
     {QStringLiteral("SPECIALFLR=ProgramFiles")},
     {},
     1,
     {{"SPECIALFLR", "/opt"}, {"DLLERROR", ""}}},
    {"FullTableSucceedsWithoutErrorText",
     "GetSpecialFolder",
     {QStringLiteral("SPECIALFLR=ProgramFiles")},
     {QStringLiteral("--capacity"), QStringLiteral("1")},
     1,
     {{"SPECIALFLR", "/opt"}}},
    {"FullTableStillFails",
     "GetSpecialFolder",
     {QStringLiteral("SPECIALFLR=mydocuments")},
     {QStringLiteral("--capacity"), QStringLiteral("1")},
     0,
     {{"SPECIALFLR", ""}}},
    {"OverlongValueIsCut",
     "GetSpecialFolder",
     {QStringLiteral("SPECIALFLR=mydocuments")},
     {QStringLiteral("--value-width"), QStringLiteral("16")},
     0,
     {{"SPECIALFLR", ""}, {"DLLERROR", "Error: Invalid "}}},
    {"NameTooLongForItsSlotIsNotAdded",
     "SplitPath",
     {QStringLiteral("SPLIT_PATH=C:\\X")},
     {QStringLiteral("--name-width"), QStringLiteral("13")},
     0,
     {{"SPLIT_PATH", "\\X"}}},
};

class SystemExportCases : public KelpinProcessTest, public ::testing::WithParamInterface<SystemCase>
{};

} // namespace

TEST_P(SystemExportCases, LeaveTheirVariables)
{
    const SystemCase& c = GetParam();
    const KelpinCallResult call = Call(c.exportName, c.variables, c.options);
    EXPECT_EQ(call.result, c.result) << c.name;
    EXPECT_EQ(call.variables, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SystemExportCases, ::testing::ValuesIn(kSystemCases), NamedByRow);

TEST_F(SystemExports, SpecialFoldersAreTheDesktopsAndAreMadeWhenMissing)
{
    const QString documents = Folder() + QStringLiteral("/home/Documents");
    const QString data = Folder() + QStringLiteral("/home/.local/share");
    for (const auto& [name, path] : {std::pair{"MyDocuments", documents}, std::pair{"AppData", data}}) {
        ASSERT_FALSE(QFileInfo::exists(path)) << name;
        const KelpinCallResult call =
            Call("GetSpecialFolder", {QStringLiteral("SPECIALFLR=") + QLatin1StringView(name)});
        EXPECT_EQ(call.result, 1) << name;
        EXPECT_EQ(call.Value("SPECIALFLR"), path.toStdString()) << name;
        EXPECT_EQ(call.Value("DLLERROR"), "") << name;
        EXPECT_TRUE(QFileInfo(path).isDir()) << name;
    }
}

TEST_F(SystemExports, SpecialFolderThatCannotBeMadeFails)
{
    // The data folder would lie below a plain file.
    QFile file(Folder() + QStringLiteral("/plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SetEnv("XDG_DATA_HOME", file.fileName() + QStringLiteral("/share"));
    const KelpinCallResult call = Call("GetSpecialFolder", {QStringLiteral("SPECIALFLR=AppData")});
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("SPECIALFLR"), "");
    EXPECT_EQ(call.Value("DLLERROR"), "Error: Failed to retrieve special folder");
}

TEST_F(SystemExports, OsVersionIsTheKernelsRelease)
{
    utsname system{};
    ASSERT_EQ(::uname(&system), 0);
    const QList<QByteArray> numbers = QByteArray(system.release).split('.');
    ASSERT_GE(numbers.size(), 2);
    const KelpinCallResult call = Call("GetOSVersion");
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.Value("OS_VER_MAJ"), numbers[0].toStdString());
    EXPECT_EQ(call.Value("OS_VER_MIN"), std::to_string(numbers[1].toUInt()));
    EXPECT_EQ(call.Value("DLLERROR"), "");
}

TEST_F(SystemExports, FullTableStillInstallsTheMonitor)
{
    PutInDriverDirectory("KWVDMON.DLL");
    const KelpinCallResult call =
        Call("AddPMonitor", {QStringLiteral("MON_NAME=KWVD Monitor"), QStringLiteral("MON_SRCFILE=KWVDMON.DLL")},
             {QStringLiteral("--capacity"), QStringLiteral("2")});
    EXPECT_EQ(call.result, 0);
    EXPECT_FALSE(call.Has("DLLERROR"));
    EXPECT_EQ(Call("AddPMonitor", {QStringLiteral("MON_NAME=KWVD Monitor")}).result, 0);
}
