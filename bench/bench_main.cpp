#include "bench_registry.h"

int main(int argc, char** argv) {
    spotwise::bench::registerOurBenchmarks();
#ifdef SPOTWISE_WITH_OPENCV
    spotwise::bench::registerOpenCvPeers();
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
