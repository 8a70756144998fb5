#pragma once
// A caller program of one of our libraries run as a process of its own, as
// a program outside the system runs: with no display at all or on the Qt
// platform named, its environment changed as the case needs, bounded in
// time (a caller still running then is ended and reported unfinished), from
// the folder given.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

struct CallerProcessRun
{
    bool finished = false;
    int exitCode = -1; // -1: ended by a signal
    QByteArray output;
    QByteArray errors;
};

// Whether a caller started by the test has ended, within the bound. While
// the test turns the event loop for something else (waiting on a window to
// go, say), QProcess may already have seen the end; waitForFinished then
// answers false at once.
inline bool CallerEnded(QProcess& caller, int boundMs)
{
    return caller.state() == QProcess::NotRunning || caller.waitForFinished(boundMs);
}

// What a case changes in the caller's environment.
using CallerEnvironmentChange = std::function<void(QProcessEnvironment&)>;

// platform: nullptr runs the caller without any display. workingFolder:
// where it starts, when not the test's own.
inline CallerProcessRun RunCallerProcess(const QString& program, const QStringList& arguments, const char* platform,
                                         const CallerEnvironmentChange& adjust = {}, const QString& workingFolder = {})
{
    QProcess caller;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (platform)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    if (adjust)
        adjust(environment);
    caller.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        caller.setWorkingDirectory(workingFolder);
    caller.start(program, arguments);
    CallerProcessRun run;
    run.finished = caller.waitForFinished(60000);
    if (!run.finished) {
        caller.kill();
        caller.waitForFinished(5000);
    }
    run.exitCode = run.finished && caller.exitStatus() == QProcess::NormalExit ? caller.exitCode() : -1;
    run.output = caller.readAllStandardOutput();
    run.errors = caller.readAllStandardError();
    return run;
}
