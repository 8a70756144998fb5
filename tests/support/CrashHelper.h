#pragma once
// What a crash leaves on disk, tested by crashing: a child process is run to a
// named crash point (platform/framework/CrashPoint.h) with KWVD_CRASH_AT set,
// kills itself there with SIGKILL, and the test then reads the files back.
// The child is a function of the test forked off the test process (file work
// without Qt's GUI), a program by path, or one case of the test program
// itself (RunTestCaseToCrashPoint), for children that need the program's
// windows: the case checks RunsAsCrashChild() and skips in an ordinary run.
//
// The run reports how the child ended, so a test cannot pass by accident: at
// the point (SIGKILL, and the point's own line on standard error), on its own
// without reaching it, still running at the bound (then killed), or of
// something else. What the child wrote to its standard output and error comes
// with the report and is printed with it when a check fails.

#include "platform/framework/CrashPoint.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

enum class ChildEnd {
    KilledAtPoint,     // killed itself at the point asked for
    EndedWithoutPoint, // ended on its own: the point was never passed
    TimedOut,          // still running at the bound; killed by the runner
    Died,              // another signal, or SIGKILL without passing the point
    NotStarted,        // fork or exec failed
};

struct ChildRun
{
    ChildEnd end = ChildEnd::NotStarted;
    int exitCode = -1;  // when it ended on its own
    int signal = 0;     // when a signal ended it
    std::string output; // its standard output and error
};

inline void PrintTo(ChildEnd end, std::ostream* os)
{
    switch (end) {
    case ChildEnd::KilledAtPoint:
        *os << "killed at the point";
        break;
    case ChildEnd::EndedWithoutPoint:
        *os << "ended without reaching the point";
        break;
    case ChildEnd::TimedOut:
        *os << "still running at the bound, killed";
        break;
    case ChildEnd::Died:
        *os << "died otherwise";
        break;
    case ChildEnd::NotStarted:
        *os << "not started";
        break;
    }
}

inline void PrintTo(const ChildRun& run, std::ostream* os)
{
    PrintTo(run.end, os);
    if (run.end == ChildEnd::EndedWithoutPoint)
        *os << " (exit code " << run.exitCode << ")";
    else if (run.signal != 0)
        *os << " (signal " << run.signal << ")";
    // The end of the output holds what went wrong.
    constexpr std::size_t kShown = 6000;
    const std::size_t from = run.output.size() > kShown ? run.output.size() - kShown : 0;
    *os << "; its output:\n" << run.output.substr(from);
}

inline std::ostream& operator<<(std::ostream& os, const ChildRun& run)
{
    PrintTo(run, &os);
    return os;
}

namespace crash_helper_detail {

inline constexpr char kChildVariable[] = "KWVD_CRASH_CHILD";
inline constexpr std::chrono::seconds kDefaultBound{60};

// The line CrashPoint writes for the point asked for: "name" matches any
// detail, "name:detail" that detail; a pass count is not in the line.
inline bool ReportsPoint(const std::string& output, std::string point)
{
    if (const auto hash = point.rfind('#'); hash != std::string::npos)
        point.resize(hash);
    const std::string line = "kwvd: killed at crash point " + point;
    const bool anyDetail = point.find(':') == std::string::npos;
    for (auto at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) {
        const char next = at + line.size() < output.size() ? output[at + line.size()] : '\n';
        if (next == '\n' || (anyDetail && next == ':'))
            return true;
    }
    return false;
}

inline ChildEnd EndOf(int status, const std::string& output, const std::string& point, ChildRun& run)
{
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
        return ChildEnd::EndedWithoutPoint;
    }
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run.signal == SIGKILL && ReportsPoint(output, point) ? ChildEnd::KilledAtPoint : ChildEnd::Died;
}

inline void ReadAvailable(int fd, std::string& output, bool& open)
{
    char buffer[4096];
    while (open) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            // Enough to see why a child failed; a runaway child fills no memory.
            if (output.size() < (1u << 20))
                output.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // The end of its output, or an output that cannot be read.
        if (got == 0 || errno != EAGAIN)
            open = false;
        return;
    }
}

// Waits for the started child with the bound, reading its output.
inline ChildRun Await(pid_t child, int output, const std::string& point, std::chrono::milliseconds bound)
{
    ChildRun run;
    ::fcntl(output, F_SETFL, ::fcntl(output, F_GETFL) | O_NONBLOCK);
    // The child's end as an event to wait on, beside its output.
    const int exited = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool open = true;
    std::optional<int> status;
    for (;;) {
        int code = 0;
        const pid_t done = ::waitpid(child, &code, WNOHANG);
        if (done == child) {
            status = code;
            break;
        }
        // Reaped by someone else: how it ended is not known.
        if (done < 0 && errno != EINTR) {
            run.end = ChildEnd::Died;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &code, 0) < 0 && errno == EINTR) {
            }
            run.end = ChildEnd::TimedOut;
            run.signal = SIGKILL;
            break;
        }
        std::vector<pollfd> watched;
        if (open)
            watched.push_back({output, POLLIN, 0});
        if (exited >= 0)
            watched.push_back({exited, POLLIN, 0});
        // Without a descriptor for the child's end, look again soon.
        const int slice = static_cast<int>(exited >= 0 ? left.count() : std::min<long long>(20, left.count()));
        ::poll(watched.data(), watched.size(), slice);
        ReadAvailable(output, run.output, open);
    }
    // What it wrote last; a grandchild holding the pipe does not hold us up.
    ReadAvailable(output, run.output, open);
    if (exited >= 0)
        ::close(exited);
    ::close(output);
    if (status)
        run.end = EndOf(*status, run.output, point, run);
    return run;
}

// Starts the child with its standard output and error into a new pipe; the
// child runs inChild and never returns. The read end, or -1.
inline pid_t Start(const std::function<void()>& inChild, int& output)
{
    int pipeEnds[2];
    output = -1;
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        inChild();
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return -1;
    }
    output = pipeEnds[0];
    return child;
}

inline ChildRun Run(const std::function<void()>& inChild, const QString& point, std::chrono::milliseconds bound)
{
    int output = -1;
    const pid_t child = Start(inChild, output);
    if (child < 0)
        return {};
    return Await(child, output, point.toStdString(), bound);
}

} // namespace crash_helper_detail

// Forks the test process and runs body in the child with point set; the child
// ends with status 0 after body, 2 when body throws. The body does the work
// only: checks belong to the parent, after the run, on what is on disk (a
// failed check in the child would not reach the test's result).
inline ChildRun RunChildToCrashPoint(const QString& point, const std::function<void()>& body,
                                     std::chrono::milliseconds bound = crash_helper_detail::kDefaultBound)
{
    const QByteArray name = point.toUtf8();
    return crash_helper_detail::Run(
        [&] {
            ::setenv("KWVD_CRASH_AT", name.constData(), 1);
            kwvd::ReloadCrashPoint();
            try {
                body();
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        },
        point, bound);
}

// Runs program with arguments in environment (with point set) and waits for it.
inline ChildRun RunProgramToCrashPoint(const QString& program, const QStringList& arguments, const QString& point,
                                       QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                                       std::chrono::milliseconds bound = crash_helper_detail::kDefaultBound)
{
    environment.insert(QStringLiteral("KWVD_CRASH_AT"), point);
    // Everything the child needs is made before the fork.
    std::vector<std::string> texts{QFile::encodeName(program).toStdString()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    const std::size_t argumentCount = texts.size();
    for (const QString& entry : environment.toStringList())
        texts.push_back(entry.toStdString());
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (std::size_t i = 0; i < texts.size(); ++i)
        (i < argumentCount ? argv : envp).push_back(texts[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    return crash_helper_detail::Run([&] { ::execve(argv[0], argv.data(), envp.data()); }, point, bound);
}

// Runs one case of this test program (its full name, "Suite.Case") as the
// child, with point set; the case does its part when RunsAsCrashChild().
inline ChildRun RunTestCaseToCrashPoint(const QString& testCase, const QString& point,
                                        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                                        std::chrono::milliseconds bound = crash_helper_detail::kDefaultBound)
{
    // The one case runs whatever shard or filter the parent was given.
    for (const char* name : {"GTEST_FILTER", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE",
                             "GTEST_OUTPUT", "GTEST_REPEAT"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QString::fromLatin1(crash_helper_detail::kChildVariable), testCase);
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return RunProgramToCrashPoint(self, {QStringLiteral("--gtest_filter=") + testCase}, point, environment, bound);
}

// Whether the running case is the child RunTestCaseToCrashPoint started for it.
inline bool RunsAsCrashChild()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info != nullptr
           && qEnvironmentVariable(crash_helper_detail::kChildVariable)
                  == QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
}
