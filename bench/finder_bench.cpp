// spotwise_bench_finder: the finder on generated 1920 x 1080 puzzles, single-threaded, beside the
// classic pipeline with OpenCV (absolute difference, threshold, dilation, contours) on the same
// pairs given by hand, when built with SPOTWISE_BENCH_OPENCV. Each iteration takes the next
// puzzle of a fixed set, so every side sees the same mix. Repetitions of the sides are
// interleaved in one run (random interleaving is on unless the command line says otherwise).
//
//   ours/finder_locate_and_find    what the program does on a key press
//   ours/finder_given_pair         findDifferences alone, on the true pair
//   opencv/finder_given_pair       the classic pipeline on the true pair
//   ours/finder_locate_uniform, ours/finder_locate_icon_grid: screens with no pair
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "finder/finder.h"
#include "puzzle_generator.h"
#ifdef SPOTWISE_WITH_OPENCV
#include <opencv2/core.hpp>

#include "classic_pipeline.h"
#endif

namespace {

using namespace spotwise;
using namespace spotwise::puzzles;

constexpr int kPuzzleCount = 6;

const std::vector<Puzzle>& benchPuzzles() {
    static const std::vector<Puzzle> all = [] {
        PhotoLibrary photos;
        PuzzleGenerator generator(photos);
        std::vector<Puzzle> made;
        for (std::uint64_t seed = 1; seed <= kPuzzleCount; ++seed) {
            made.push_back(generator.make(seed, {1920, 1080}));
        }
        return made;
    }();
    return all;
}

BgrView viewOf(const Canvas& canvas) {
    return {canvas.bgr.data(), canvas.width, canvas.height, canvas.rowStride()};
}

FoundBox boxOf(PuzzleRect r) {
    return {r.left, r.top, r.width, r.height};
}

void locateAndFind(benchmark::State& state) {
    const std::vector<Puzzle>& all = benchPuzzles();
    std::size_t next = 0, differences = 0;
    for (auto _ : state) {
        const Puzzle& p = all[next++ % all.size()];
        const BgrView screen = viewOf(p.screen);
        const std::optional<PicturePair> pair = locatePicturePair(screen);
        if (pair) {
            differences += findDifferences(subView(screen, pair->first),
                                           subView(screen, pair->second), pair->mirrored)
                               .size();
        }
    }
    benchmark::DoNotOptimize(differences);
}

void findOnGivenPair(benchmark::State& state) {
    const std::vector<Puzzle>& all = benchPuzzles();
    std::size_t next = 0, differences = 0;
    for (auto _ : state) {
        const Puzzle& p = all[next++ % all.size()];
        const BgrView screen = viewOf(p.screen);
        const FoundBox first = boxOf(p.picture1);
        const FoundBox second{p.picture2.left, p.picture2.top, first.width, first.height};
        differences +=
            findDifferences(subView(screen, first), subView(screen, second), p.conditions.mirrored)
                .size();
    }
    benchmark::DoNotOptimize(differences);
}

#ifdef SPOTWISE_WITH_OPENCV
void classicOnGivenPairBench(benchmark::State& state) {
    cv::setNumThreads(1);
    const std::vector<Puzzle>& all = benchPuzzles();
    std::size_t next = 0, differences = 0;
    for (auto _ : state) differences += classicOnGivenPair(all[next++ % all.size()]).size();
    benchmark::DoNotOptimize(differences);
}
#endif

void locateOn(benchmark::State& state, const Canvas& screen) {
    bool found = false;
    for (auto _ : state) found |= locatePicturePair(viewOf(screen)).has_value();
    state.counters["pair_found"] = found ? 1 : 0;
}

Canvas uniformScreen() {
    Canvas screen(1920, 1080);
    fillRect(screen, {0, 0, 1920, 1080}, Colour{128, 128, 128});
    return screen;
}

// One 80 x 60 icon over the whole screen, 8 px apart: many identical copies, none a picture.
Canvas iconGridScreen() {
    Canvas icon(80, 60);
    fillRect(icon, {0, 0, 80, 60}, Colour{40, 90, 200});
    paintCoverage(icon, {10, 8, 60, 44}, Colour{240, 220, 30}, [](double x, double y) {
        const double dx = (x - 30) / 30, dy = (y - 22) / 22;
        return dx * dx + dy * dy <= 1 ? 1.0 : 0.0;
    });
    Canvas screen(1920, 1080);
    fillRect(screen, {0, 0, 1920, 1080}, Colour{20, 20, 20});
    for (std::int32_t y = 4; y + 60 <= 1080; y += 68) {
        for (std::int32_t x = 4; x + 80 <= 1920; x += 88) blit(screen, icon, x, y);
    }
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    for (const auto& path : PhotoLibrary().missing()) {
        std::fprintf(stderr, "photograph missing: %s (scripts/setup-debian.sh installs it)\n",
                     path.c_str());
        return 1;
    }
    using spotwise::bench::tuned;
    tuned(benchmark::RegisterBenchmark("ours/finder_locate_and_find", locateAndFind));
    tuned(benchmark::RegisterBenchmark("ours/finder_given_pair", findOnGivenPair));
#ifdef SPOTWISE_WITH_OPENCV
    tuned(benchmark::RegisterBenchmark("opencv/finder_given_pair", classicOnGivenPairBench));
#endif
    static const Canvas uniform = uniformScreen();
    static const Canvas icons = iconGridScreen();
    tuned(benchmark::RegisterBenchmark("ours/finder_locate_uniform",
                                       [](benchmark::State& s) { locateOn(s, uniform); }));
    tuned(benchmark::RegisterBenchmark("ours/finder_locate_icon_grid",
                                       [](benchmark::State& s) { locateOn(s, icons); }));

    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i) {
        chosen |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    }
    if (!chosen) arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    benchPuzzles();  // made before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
