// A write and a take on the emulated host's data queue, 10,000 entries deep,
// beside the same on a queue 10 entries deep: each round writes one entry
// to each queue and takes one from it, so both stay as deep as they were.
// "ratio" is deep over shallow, pair by pair (see PairedRuns.h): 1 when the
// cost of an entry does not grow with the queue. Once with the queues
// forced to disk, as the fax client makes them (each write waits for the
// disk, whose pace on a shared machine makes the spread wide), once not.
// The queues live in an emulated host of the benchmark's own (HostRoad.h).

#include "bench/HostRoad.h"
#include "bench/PairedRuns.h"

#include "platform/clientaccess/DataQueueStore.h"
#include "platform/clientaccess/HostStore.h"
#include "platform/clientaccess/ResultCodes.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

using namespace kwvd::clientaccess;

constexpr int kRoundsPerTime = 20;

QByteArray Entry(int number)
{
    return QByteArray::number(number).rightJustified(40, '0');
}

// A queue of the fax client's attributes holding depth entries; empty info
// when it cannot be made.
bool MakeQueue(const QString& name, int depth, bool forced, DataQueueInfo* info)
{
    DataQueueAttributes attributes;
    attributes.forceToDisk = forced;
    attributes.description = QStringLiteral("Benchmark queue");
    if (CreateDataQueue(bench::kHostSystem, bench::kHostLibrary, name, attributes, nullptr) != kCwbOk
        || FindDataQueue(bench::kHostSystem, bench::kHostLibrary, name, info, nullptr) != kCwbOk)
        return false;
    for (int i = 0; i < depth; ++i)
        if (WriteDataQueueEntry(*info, Entry(i), nullptr) != kCwbOk)
            return false;
    return true;
}

// Writes one entry and takes the oldest, rounds times; false when a call
// fails or an entry comes out of order.
bool WriteAndTake(const DataQueueInfo& queue, int* written, int* expected)
{
    for (int i = 0; i < kRoundsPerTime; ++i) {
        bool taken = false;
        QByteArray got;
        if (WriteDataQueueEntry(queue, Entry((*written)++), nullptr) != kCwbOk
            || TakeDataQueueEntry(
                   queue, 0,
                   [&got](const QByteArray& entry) {
                       got = entry;
                       return true;
                   },
                   &taken, nullptr)
                   != kCwbOk
            || !taken || got != Entry((*expected)++))
            return false;
    }
    return true;
}

void BM_WriteAndTakeDeepAgainstShallow(benchmark::State& state)
{
    bench::BenchHost host;
    const int deepDepth = static_cast<int>(state.range(0));
    const bool forced = state.range(1) != 0;
    DataQueueInfo deep;
    DataQueueInfo shallow;
    if (!host.Ready() || !MakeQueue(QStringLiteral("DEEP"), deepDepth, forced, &deep)
        || !MakeQueue(QStringLiteral("SHALLOW"), 10, forced, &shallow)) {
        state.SkipWithError("cannot set the queues up");
        return;
    }
    int deepWritten = deepDepth;
    int deepExpected = 0;
    int shallowWritten = 10;
    int shallowExpected = 0;
    bench::RunPaired(
        state, [&] { return WriteAndTake(deep, &deepWritten, &deepExpected); },
        [&] { return WriteAndTake(shallow, &shallowWritten, &shallowExpected); });
}

} // namespace

BENCHMARK(BM_WriteAndTakeDeepAgainstShallow)
    ->ArgNames({"depth", "forced"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
