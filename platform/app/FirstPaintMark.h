#pragma once
// A measuring hook for the start-up benchmark: with KWVD_FIRST_PAINT_MARK
// naming a file, the program writes the monotonic clock (nanoseconds) to it
// once its main window has been painted for the first time, and ends there
// without its exit steps, so a run leaves no settings behind. Without the
// variable nothing is installed. It waits on the start's one first-paint
// watch (StartupTuning), which the bare window the benchmark holds up as
// floor builds in from its source, so that it loads no library of ours.

#include "platform/app/StartupTuning.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace kwvd {

// Writes the mark and ends the process; status 3 when the mark could not be
// written.
[[noreturn]] inline void WriteFirstPaintMarkAndEnd(const QString& path)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 ns = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && file.write(QByteArray::number(ns) + '\n') > 0 && file.flush();
    std::fflush(nullptr);
    _exit(written ? 0 : 3);
}

// Installs the hook on the application when the variable asks for it. A run
// that paints no main window writes no mark.
inline void InstallFirstPaintMark()
{
    const QString path = qEnvironmentVariable("KWVD_FIRST_PAINT_MARK");
    if (path.isEmpty() || QCoreApplication::instance() == nullptr)
        return;
    AfterFirstPaint([path](bool painted) {
        if (painted)
            WriteFirstPaintMarkAndEnd(path);
    });
}

} // namespace kwvd
