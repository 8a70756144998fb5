#pragma once
// A program of ours run as a process of its own in the desktop lane and
// asked to end while it shows something: its dialog windows told apart by
// what the window manager is told of them, the requests sent as a session
// or a terminal sends them, and the windows that come up after them.

#include "tests/support/DesktopLane.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <csignal>
#include <ostream>
#include <sys/types.h>
#include <vector>

// Whether the window manager is told that window (an X window id) is a dialog.
inline bool IsDialogWindow(const QString& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_TYPE")});
    if (!xprop.waitForFinished(5000))
        return false;
    return xprop.readAllStandardOutput().contains("_NET_WM_WINDOW_TYPE_DIALOG");
}

inline QString WindowTitle(const QString& window)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
    return xdotool.waitForFinished(5000) ? QString::fromUtf8(xdotool.readAllStandardOutput().trimmed()) : QString();
}

// The ways a table asks a program to end: each signal alone, and both, the
// second sent before the first could have been taken.
struct TerminationSignals
{
    const char* name;
    std::vector<int> sent;
};

inline void PrintTo(const TerminationSignals& requested, std::ostream* os)
{
    *os << requested.name;
}

inline const TerminationSignals kTerminationSignals[] = {
    {"SIGTERM", {SIGTERM}},
    {"SIGHUP", {SIGHUP}},
    {"SIGTERMThenSIGHUP", {SIGTERM, SIGHUP}},
};

// Sends the signals to pid; more than one go to a stopped process, so that
// the later ones come before the first could have been taken.
inline void SendRequests(qint64 pid, const std::vector<int>& sent)
{
    const auto process = static_cast<pid_t>(pid);
    if (sent.size() > 1)
        ::kill(process, SIGSTOP);
    for (const int signal : sent)
        ::kill(process, signal);
    if (sent.size() > 1)
        ::kill(process, SIGCONT);
}

// Waits, with a bound, for program to end; the windows of it that came up
// meanwhile and are not among before.
inline QSet<QString> WindowsUntilItEnds(QProcess& program, const QStringList& before, int boundMs = 20000)
{
    QSet<QString> cameUp;
    QElapsedTimer waited;
    waited.start();
    const qint64 pid = program.processId();
    while (program.state() != QProcess::NotRunning && waited.elapsed() < boundMs) {
        for (const QString& window : VisibleWindowsOf(pid, QStringLiteral(".")))
            if (!before.contains(window))
                cameUp.insert(window);
        program.waitForFinished(20);
    }
    return cameUp;
}
