#pragma once
// Counting one side of a timed pair under callgrind: instructions depend on
// no load, so they show what is algorithmic in a step's growth. Run the
// program as
//   KWVD_BENCH_COLLECT=<side> valgrind --tool=callgrind --instr-atstart=no
//       --collect-atstart=no build/bin/bench_X --benchmark_filter=...
// and only the runs of that side are collected; what readies them runs
// uninstrumented, several times faster. Outside callgrind the
// requests cost a few instructions; without valgrind's header they are
// nothing.

#include <QByteArray>
#include <QtGlobal>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KWVD_BENCH_COLLECT_BEGIN()                                                                                     \
    do {                                                                                                               \
        CALLGRIND_START_INSTRUMENTATION;                                                                               \
        CALLGRIND_TOGGLE_COLLECT;                                                                                      \
    } while (0)
#define KWVD_BENCH_COLLECT_END()                                                                                       \
    do {                                                                                                               \
        CALLGRIND_TOGGLE_COLLECT;                                                                                      \
        CALLGRIND_STOP_INSTRUMENTATION;                                                                                \
    } while (0)
#else
#define KWVD_BENCH_COLLECT_BEGIN() ((void)0)
#define KWVD_BENCH_COLLECT_END() ((void)0)
#endif

namespace bench {

// Runs run, collected when side is the one KWVD_BENCH_COLLECT names.
template <class Run>
auto CollectedIf(const char* side, Run&& run)
{
    static const QByteArray wanted = qgetenv("KWVD_BENCH_COLLECT");
    struct Toggle
    {
        bool on;
        explicit Toggle(bool collect) : on(collect)
        {
            if (on)
                KWVD_BENCH_COLLECT_BEGIN();
        }
        ~Toggle()
        {
            if (on)
                KWVD_BENCH_COLLECT_END();
        }
        Toggle(const Toggle&) = delete;
        Toggle& operator=(const Toggle&) = delete;
    } toggle(!wanted.isEmpty() && wanted == side);
    return run();
}

} // namespace bench
