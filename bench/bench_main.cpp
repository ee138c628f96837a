/*
 * Registers the pairs before the library parses its flags, then runs them; unrecognized arguments
 * exit with 1.
 */
#include <benchmark/benchmark.h>

#include "bench_registry.h"

int main(int argc, char** argv) {
    spotwise::bench::registerInterleavedPairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
