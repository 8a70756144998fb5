#pragma once
// The seeds a seeded sweep runs: KWVD_SWEEP_SEED=N replays seed N alone,
// KWVD_SWEEP_SEEDS=N runs seeds 1 to N, and without either the sweep runs
// seeds 1 to ciSeeds.

#include <QByteArray>
#include <QtGlobal>

#include <vector>

inline std::vector<unsigned> SweepSeeds(unsigned ciSeeds)
{
    const QByteArray one = qgetenv("KWVD_SWEEP_SEED");
    if (!one.isEmpty())
        return {one.toUInt()};
    const QByteArray many = qgetenv("KWVD_SWEEP_SEEDS");
    const unsigned count = many.isEmpty() ? ciSeeds : many.toUInt();
    std::vector<unsigned> seeds;
    for (unsigned seed = 1; seed <= count; ++seed)
        seeds.push_back(seed);
    return seeds;
}
