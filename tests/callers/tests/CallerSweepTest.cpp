// Every entry of Darvel_Send, Merrow2 and Kelpin called first, and again,
// by a C program whose other threads are busy with their own variables,
// signal handlers, file mode mask, locale and open files before and during
// each call (tests/callers/LibraryCallerSweep.c). After every call all of
// theirs must hold, and the caller must survive its own signals.
//
// Each row runs once with a seed of its own in a normal run;
// KWVD_CALLER_SWEEP_RUNS=N runs every row N times with further seeds, and
// KWVD_CALLER_SWEEP_SEED=S replays one seed.

#include "tests/support/CallerProcess.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>

namespace {

struct SweepRow
{
    const char* name;
    const char* library;
    const char* entry; // "all": every entry in turn
};

void PrintTo(const SweepRow& row, std::ostream* out)
{
    *out << row.name;
}

const SweepRow kRows[] = {
    {"darvel GetFaxAddress", "darvel", "GetFaxAddress"},
    {"merrow CreateSpooledFileList", "merrow", "CreateSpooledFileList"},
    {"merrow CreateSpooledFileList2", "merrow", "CreateSpooledFileList2"},
    {"merrow DestroySpooledFileList", "merrow", "DestroySpooledFileList"},
    {"merrow ExportSpooledFile", "merrow", "ExportSpooledFile"},
    {"merrow CallRemoteProgram", "merrow", "CallRemoteProgram"},
    {"merrow CallCRTWVD", "merrow", "CallCRTWVD"},
    {"merrow CreateTranslator", "merrow", "CreateTranslator"},
    {"merrow every entry", "merrow", "all"},
    {"kelpin GetPDriverDirectory", "kelpin", "GetPDriverDirectory"},
    {"kelpin AddPDriver", "kelpin", "AddPDriver"},
    {"kelpin AddPDriver2", "kelpin", "AddPDriver2"},
    {"kelpin DeletePDriver2", "kelpin", "DeletePDriver2"},
    {"kelpin AddPMonitor", "kelpin", "AddPMonitor"},
    {"kelpin DeletePMonitor", "kelpin", "DeletePMonitor"},
    {"kelpin GetAS400Info", "kelpin", "GetAS400Info"},
    {"kelpin GetPrimarySystemName", "kelpin", "GetPrimarySystemName"},
    {"kelpin CheckLibrary", "kelpin", "CheckLibrary"},
    {"kelpin SplitPath", "kelpin", "SplitPath"},
    {"kelpin GetOSVersion", "kelpin", "GetOSVersion"},
    {"kelpin DeletePDriver3", "kelpin", "DeletePDriver3"},
    {"kelpin GetSpecialFolder", "kelpin", "GetSpecialFolder"},
    {"kelpin every entry", "kelpin", "all"},
};

constexpr int kCallsPerEntry = 3;

unsigned long SeedOf(int run, std::size_t row)
{
    if (const char* given = std::getenv("KWVD_CALLER_SWEEP_SEED"); given && *given)
        return std::strtoul(given, nullptr, 10);
    return 7919ul * static_cast<unsigned long>(run + 1) + 104729ul * row;
}

int Runs()
{
    const char* given = std::getenv("KWVD_CALLER_SWEEP_RUNS");
    const int runs = given ? std::atoi(given) : 1;
    return runs > 0 ? runs : 1;
}

class CallerSweep : public ::testing::TestWithParam<SweepRow>
{};

TEST_P(CallerSweep, EveryCallLeavesTheCallersThreadsTheirs)
{
    const SweepRow& row = GetParam();
    std::size_t index = 0;
    while (index < std::size(kRows) && std::strcmp(kRows[index].name, row.name) != 0)
        ++index;
    for (int run = 0; run < Runs(); ++run) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("files"));
        const unsigned long seed = SeedOf(run, index);
        // Everything the libraries keep goes below the case's own folder.
        const CallerProcessRun result = RunCallerProcess(
            QStringLiteral(LIBRARY_CALLER_SWEEP_PROGRAM),
            {QString::fromLatin1(row.library), QString::fromLatin1(row.entry), QString::number(kCallsPerEntry),
             home.filePath(QStringLiteral("files"))},
            nullptr, [&](QProcessEnvironment& environment) {
                environment.insert(QStringLiteral("HOME"), home.path());
                environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
                environment.remove(QStringLiteral("XDG_DATA_HOME"));
                // Qt's start sets every locale category from these; the
                // caller's thread sets others, so that each is told apart.
                for (const QString& name : environment.keys()) {
                    if (name.startsWith(QLatin1String("LC_")))
                        environment.remove(name);
                }
                environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
                environment.insert(QStringLiteral("KWVD_REGISTRY_DIR"), home.filePath(QStringLiteral("registry")));
                environment.insert(QStringLiteral("KWVD_SPOOLER"), home.filePath(QStringLiteral("spooler")));
                environment.insert(QStringLiteral("KWVD_EMUHOST"), home.filePath(QStringLiteral("emuhost")));
                environment.insert(QStringLiteral("KWVD_CALLER_SWEEP_SEED"), QString::number(seed));
            });
        const std::string replay = "replay: KWVD_CALLER_SWEEP_SEED=" + std::to_string(seed) + " --gtest_filter=*"
                                   + TestNameOf(row.name) + "\n" + result.output.toStdString() + "standard error:\n"
                                   + result.errors.toStdString();
        ASSERT_TRUE(result.finished) << "a call or a check did not end\n" << replay;
        EXPECT_EQ(result.exitCode, 0) << (result.exitCode == -1 ? "killed (by its own signal?)\n" : "") << replay;
        EXPECT_TRUE(result.output.contains("survived\n")) << replay;
        EXPECT_FALSE(result.output.contains(" lost ")) << replay;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CallerSweep, ::testing::ValuesIn(kRows), NamedByRow);

} // namespace
