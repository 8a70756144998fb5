#pragma once
// The main of a benchmark program that needs a Qt application (a
// QApplication unless it asks for another class): offscreen unless the
// environment names a platform; atExit runs before the application goes,
// for what must not outlive it.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

namespace bench {

template <class App = QApplication>
int RunWithQApplication(int argc, char** argv, const std::function<void()>& atExit = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atExit)
        atExit();
    return 0;
}

} // namespace bench
