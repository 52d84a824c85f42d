#pragma once
// Timing of a sheet's RecalculateAll for the "1,000 / 100 sites" figures.
//
// At 100 sites the whole document fits in the processor's caches and at
// 1,000 it does not, so passes run back to back compare a document read from
// the cache with one read from memory: that ratio grows with the cache, not
// with the work. A user's recalculation follows an edit and starts from
// memory, so the figure is the best of five passes that each start with the
// caches swept; the best of five passes back to back is kept beside it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace recalculate_bench {

// Writes a buffer four times the size of the last-level caches seen here.
inline void SweepCaches()
{
    static std::vector<unsigned char> sweep(64u << 20);
    static unsigned char round = 0;
    ++round;
    for (size_t i = 0; i < sweep.size(); i += 64)
        sweep[i] = round;
    benchmark::DoNotOptimize(sweep.data());
    benchmark::ClobberMemory();
}

struct TTimes {
    double fromMemory = 0; // seconds, caches swept before each pass
    double fromCache = 0;  // seconds, passes back to back
};

template <class Recalculate> TTimes Time(Recalculate recalculate)
{
    auto pass = [&recalculate] {
        const auto start = std::chrono::steady_clock::now();
        recalculate();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    TTimes times;
    for (int i = 0; i < 5; ++i) {
        SweepCaches();
        const double elapsed = pass();
        if (i == 0 || elapsed < times.fromMemory)
            times.fromMemory = elapsed;
    }
    for (int i = 0; i < 5; ++i) {
        const double elapsed = pass();
        if (i == 0 || elapsed < times.fromCache)
            times.fromCache = elapsed;
    }
    return times;
}

// Measures the two documents (measure(100), measure(1000)), sets the
// counters and prints the target line for the sheet named.
template <class Measure> void RunSitesRatio(benchmark::State& state, const char* sheet, Measure measure)
{
    double ratio = 0;
    for (auto _ : state) {
        const TTimes small = measure(100);
        const TTimes large = measure(1000);
        ratio = small.fromMemory > 0 ? large.fromMemory / small.fromMemory : 0;
        // The times themselves, to tell a slower machine from a worse ratio,
        // and the ratio of passes back to back.
        state.counters["small_ms"] = small.fromMemory * 1000.0;
        state.counters["large_ms"] = large.fromMemory * 1000.0;
        state.counters["cached_small_ms"] = small.fromCache * 1000.0;
        state.counters["cached_large_ms"] = large.fromCache * 1000.0;
        state.counters["cached_ratio"] = small.fromCache > 0 ? large.fromCache / small.fromCache : 0;
    }
    state.counters["recalculate_all_ratio"] = ratio;
    std::printf("target %s RecalculateAll, 1,000 / 100 sites: %.2f (at most 12.00) %s\n", sheet, ratio,
                ratio <= 12.0 ? "ok" : "over");
}

} // namespace recalculate_bench
