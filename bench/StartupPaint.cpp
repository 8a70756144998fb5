// Start to first paint, whole processes: the designer (on no document and on
// the sample) and the fax client are started as a user starts them, each
// until its main window has been painted once, beside a bare Qt main window
// with a menu and a status line built in this tree (bench/startup), which
// gets what the programs' mains do before their first paint. The time is
// from just before the start to the mark the program writes at its
// first paint (KWVD_FIRST_PAINT_MARK), so the exit is not part of it. Each
// program runs in a scratch profile and emulated host of its own, and once
// untimed first, so every timed run meets the same warm files. The platform
// is offscreen unless QT_QPA_PLATFORM names another. KWVD_STARTUP_DESIGNER
// and KWVD_STARTUP_CLIENT name another build's programs instead of this
// one's.

#include "bench/PairedRuns.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A folder of its own for the profile, the data folders and the emulated
// host of one program, gone with the object.
class Scratch
{
public:
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "kwvd-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_root = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        if (!m_root.empty())
            fs::remove_all(m_root, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool Valid() const { return !m_root.empty(); }
    fs::path Path(const char* name) const { return m_root / name; }

    // The environment of a child: ours, with the user's folders pointed
    // into the scratch folder.
    std::vector<std::string> Environment() const
    {
        const std::vector<std::pair<std::string, fs::path>> own = {
            {"HOME", Path("home")},
            {"XDG_CONFIG_HOME", Path("config")},
            {"XDG_DATA_HOME", Path("data")},
            {"XDG_CACHE_HOME", Path("cache")},
            {"XDG_RUNTIME_DIR", Path("runtime")},
            {"KWVD_EMUHOST", Path("emuhost")},
            {"KWVD_REGISTRY_DIR", Path("registry")},
            {"KWVD_SPOOLER", Path("spooler")},
        };
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            bool replaced = name == "KWVD_LIBRARY_PATH" || name == "QT_QPA_PLATFORM" || name == "KWVD_FIRST_PAINT_MARK";
            for (const auto& [key, value] : own)
                replaced = replaced || name == key;
            if (!replaced)
                env.push_back(text);
        }
        for (const auto& [key, value] : own) {
            fs::create_directories(value);
            env.push_back(key + "=" + value.string());
        }
        chmod(Path("runtime").c_str(), 0700);
        const char* platform = getenv("QT_QPA_PLATFORM");
        env.push_back(std::string("QT_QPA_PLATFORM=")
                      + (platform != nullptr && *platform != 0 ? platform : "offscreen"));
        env.push_back(std::string("KWVD_LIBRARY_PATH=") + KWVD_LIBRARY_DIR);
        env.push_back("KWVD_FIRST_PAINT_MARK=" + Path("painted").string());
        return env;
    }

private:
    fs::path m_root;
};

// Runs program with arguments in the scratch environment until it ends (at
// most a minute); its output goes to the scratch log. True when it ended
// with status 0; *cpuSeconds, when given, is the processor time it used.
bool RunToEnd(const Scratch& scratch, const std::vector<std::string>& command, double* cpuSeconds = nullptr)
{
    std::vector<std::string> env = scratch.Environment();
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const std::string log = scratch.Path("log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    // The time comes from the child's mark, so this wait costs it nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    rusage used{};
    while (wait4(child, &status, WNOHANG, &used) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (cpuSeconds != nullptr)
        *cpuSeconds = double(used.ru_utime.tv_sec + used.ru_stime.tv_sec)
                      + double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One start of command to its first paint, in seconds; *ok goes false when
// the program ended without painting. *cpuSeconds, when given, is the
// processor time the run used, which a loaded machine disturbs less.
double StartToPaint(const Scratch& scratch, const std::vector<std::string>& command, bool* ok,
                    double* cpuSeconds = nullptr)
{
    const fs::path mark = scratch.Path("painted");
    std::error_code ignored;
    fs::remove(mark, ignored);
    const long long start = MonotonicNs();
    long long painted = 0;
    if (RunToEnd(scratch, command, cpuSeconds)) {
        std::ifstream in(mark);
        in >> painted;
    }
    if (painted <= start) {
        std::ifstream in(scratch.Path("log"));
        std::stringstream text;
        text << in.rdbuf();
        std::cerr << command.front() << " ended without painting:\n" << text.str() << '\n';
        *ok = false;
        return 0;
    }
    return double(painted - start) / 1e9;
}

// Sets the emulated host up as scripts/run-designer does: a first system.
bool InitHost(const Scratch& scratch)
{
    return RunToEnd(scratch, {KWVD_EMUHOST_PROGRAM, "init"});
}

void RunAgainst(benchmark::State& state, const std::vector<std::string>& command, const std::vector<std::string>& bare)
{
    Scratch program;
    Scratch floor;
    if (!program.Valid() || !floor.Valid() || !InitHost(program)) {
        state.SkipWithError("no scratch folder or emulated host");
        return;
    }
    // Untimed first runs: the first start makes the profile and caches.
    bool ok = true;
    StartToPaint(program, command, &ok);
    StartToPaint(floor, bare, &ok);
    if (!ok) {
        state.SkipWithError("a first start did not paint");
        return;
    }
    double seconds = 0;
    std::vector<double> programCpu;
    std::vector<double> floorCpu;
    const bench::Measure byMark = [&seconds](const std::function<bool()>& run, bool* runOk) {
        *runOk = run() && *runOk;
        return seconds;
    };
    bench::RunPaired(
        state,
        [&] {
            bool started = true;
            programCpu.push_back(0);
            seconds = StartToPaint(program, command, &started, &programCpu.back());
            return started;
        },
        [&] {
            bool started = true;
            floorCpu.push_back(0);
            seconds = StartToPaint(floor, bare, &started, &floorCpu.back());
            return started;
        },
        {}, byMark);
    // The same ratio of processor time: "cpu_ratio" the median over the
    // pairs, "cpu_floor_ms" the floor's median.
    std::vector<double> cpuRatios;
    for (std::size_t i = 0; i < programCpu.size() && i < floorCpu.size(); ++i)
        if (floorCpu[i] > 0)
            cpuRatios.push_back(programCpu[i] / floorCpu[i]);
    state.counters["cpu_ratio"] = bench::Median(cpuRatios);
    state.counters["cpu_floor_ms"] = 1e3 * bench::Median(floorCpu);
}

// The program measured: this build's, or another build's named by the
// variable (to hold two builds against the same floor).
std::string Program(const char* variable, const char* built)
{
    const char* other = getenv(variable);
    return other != nullptr && *other != 0 ? other : built;
}

void RunAgainstBareWindow(benchmark::State& state, const std::vector<std::string>& command)
{
    RunAgainst(state, command, {KWVD_BARE_WINDOW});
}

void BM_DesignerToFirstPaint(benchmark::State& state)
{
    RunAgainstBareWindow(state, {Program("KWVD_STARTUP_DESIGNER", KWVD_DESIGNER)});
}
BENCHMARK(BM_DesignerToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_DesignerOnSampleToFirstPaint(benchmark::State& state)
{
    RunAgainstBareWindow(state, {Program("KWVD_STARTUP_DESIGNER", KWVD_DESIGNER), KWVD_SAMPLE_WVD});
}
BENCHMARK(BM_DesignerOnSampleToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_ClientToFirstPaint(benchmark::State& state)
{
    RunAgainstBareWindow(state, {Program("KWVD_STARTUP_CLIENT", KWVD_CLIENT)});
}
BENCHMARK(BM_ClientToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// What the floor's text costs: the window with its menu and status line
// against one that draws nothing (and so never reads a font).
void BM_BareWindowAgainstEmptyWindow(benchmark::State& state)
{
    RunAgainst(state, {KWVD_BARE_WINDOW}, {KWVD_BARE_WINDOW, "--empty"});
}
BENCHMARK(BM_BareWindowAgainstEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

} // namespace

BENCHMARK_MAIN();
