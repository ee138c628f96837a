// Benchmarks are named SIDE/OPERATION (ours, opencv, memcpy) so that ratio_table.py pairs them.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace spotwise::bench {

void registerOurBenchmarks();
void registerOpenCvPeers();

// Every benchmark here runs single-threaded and is timed by its thread's processor time, which
// other work on a shared machine disturbs far less than the wall clock; in milliseconds.
inline benchmark::internal::Benchmark* tuned(benchmark::internal::Benchmark* b) {
    return b->Unit(benchmark::kMillisecond);
}

}  // namespace spotwise::bench
