#pragma once
// A measured operation beside its floor, the least work that reaches the
// same result: each iteration runs both back to back, first one then the
// other in turn, so that a pair meets the same load on a shared machine.
// The iteration's time is the operation's (register the benchmark with
// UseManualTime). "ratio" is the median over the pairs of operation time /
// floor time (1: as fast as the floor), "ratio_low" and "ratio_high" the
// least and greatest pair, "floor_ms" the floor's median time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Seconds the run took; *ok goes false when it fails.
inline double Seconds(const std::function<bool()>& run, bool* ok)
{
    const auto start = std::chrono::steady_clock::now();
    *ok = run() && *ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor seconds the calling thread spent on the run: for work that waits
// on nothing. A loaded machine takes the processor away from a long run more
// often than from a short one, which wall time counts against the long one.
inline double ThreadCpuSeconds(const std::function<bool()>& run, bool* ok)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    };
    const double start = now();
    *ok = run() && *ok;
    return now() - start;
}

// What a run cost, by some clock; *ok goes false when it fails.
using Measure = std::function<double(const std::function<bool()>& run, bool* ok)>;

// Runs operation and floor once per iteration, with between (untimed) after
// each pair, as for the removal of what the pair made; each side costs what
// measure says (wall seconds by default). False, with the benchmark skipped,
// when either side failed.
inline bool RunPaired(benchmark::State& state, const std::function<bool()>& operation,
                      const std::function<bool()>& floor, const std::function<void()>& between = {},
                      const Measure& measure = Seconds)
{
    std::vector<double> ratios;
    std::vector<double> floors;
    bool ok = true;
    for (auto _ : state) {
        double mine = 0;
        double least = 0;
        if (ratios.size() % 2 == 0) {
            mine = measure(operation, &ok);
            least = measure(floor, &ok);
        } else {
            least = measure(floor, &ok);
            mine = measure(operation, &ok);
        }
        if (between)
            between();
        if (!ok) {
            state.SkipWithError("the operation or its floor failed");
            return false;
        }
        state.SetIterationTime(mine);
        ratios.push_back(mine / least);
        floors.push_back(least);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_low"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_high"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["floor_ms"] = 1e3 * Median(floors);
    return true;
}

} // namespace bench
