// spotwise_bench_finder: the finder on generated 1920 x 1080 puzzles, single-threaded, beside the
// classic pipeline with OpenCV (absolute difference, threshold, dilation, contours) on the same
// pairs given by hand, when OpenCV is there. Every call is timed by this thread's processor time,
// which other work on a shared machine disturbs far less than the wall clock; each iteration
// takes the next puzzle of a fixed set, so that every side sees the same mix.
//
//   pair/finder_given_pair         ours (findDifferences) and the classic pipeline on the true
//                                  pair, alternated within every iteration: counters ours_ms,
//                                  opencv_ms and their ratio
//   ours/finder_locate_and_find    what the program does on a key press
//   ours/finder_locate_and_find_40 the same over the 40 puzzles of seeds 1-40, all of them in
//                                  every iteration (the time is theirs together): counters
//                                  mean_ms, median_ms, p90_ms and slowest_ms per puzzle show the
//                                  spread (a screen where the pair is found late tries many
//                                  placements)
//   ours/finder_locate_uniform, ours/finder_locate_icon_grid, ours/finder_locate_noise: screens
//                                  with no pair
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <span>
#include <vector>

#include "finder/finder.h"
#include "puzzle_generator.h"
#include "puzzle_random.h"
#ifdef SPOTWISE_WITH_OPENCV
#include <opencv2/core.hpp>

#include "classic_pipeline.h"
#endif

namespace {

using namespace spotwise;
using namespace spotwise::puzzles;

constexpr int kPuzzleCount = 6;
constexpr int kSpreadCount = 40;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double timed(const std::function<void()>& call) {
    const double start = threadSeconds();
    call();
    return threadSeconds() - start;
}

// Seeds 1 to kSpreadCount; the first kPuzzleCount of them are the benchmark's usual set.
const std::vector<Puzzle>& spreadPuzzles() {
    static const std::vector<Puzzle> all = [] {
        PhotoLibrary photos;
        PuzzleGenerator generator(photos);
        std::vector<Puzzle> made;
        for (std::uint64_t seed = 1; seed <= kSpreadCount; ++seed) {
            made.push_back(generator.make(seed, {1920, 1080}));
        }
        return made;
    }();
    return all;
}

std::span<const Puzzle> benchPuzzles() {
    return std::span<const Puzzle>(spreadPuzzles()).first(kPuzzleCount);
}

BgrView viewOf(const Canvas& canvas) {
    return {canvas.bgr.data(), canvas.width, canvas.height, canvas.rowStride()};
}

std::size_t oursOnGivenPair(const Puzzle& p) {
    const BgrView screen = viewOf(p.screen);
    const FoundBox first{p.picture1.left, p.picture1.top, p.picture1.width, p.picture1.height};
    const FoundBox second{p.picture2.left, p.picture2.top, first.width, first.height};
    return findDifferences(subView(screen, first), subView(screen, second), p.conditions.mirrored)
        .size();
}

void givenPair(benchmark::State& state) {
#ifdef SPOTWISE_WITH_OPENCV
    cv::setNumThreads(1);
#endif
    const std::span<const Puzzle> all = benchPuzzles();
    std::size_t next = 0, found = 0;
    double ours = 0, peer = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        const Puzzle& p = all[next++ % all.size()];
        const auto runOurs = [&] { ours += timed([&] { found += oursOnGivenPair(p); }); };
        const auto runPeer = [&] {
#ifdef SPOTWISE_WITH_OPENCV
            peer += timed([&] { found += classicOnGivenPair(p).size(); });
#endif
        };
        const double before = ours + peer;
        if (calls % 2 == 0) {
            runOurs();
            runPeer();
        } else {
            runPeer();
            runOurs();
        }
        state.SetIterationTime(ours + peer - before);
        ++calls;
    }
    benchmark::DoNotOptimize(found);
    const double n = static_cast<double>(calls ? calls : 1);
    state.counters["ours_ms"] = 1e3 * ours / n;
#ifdef SPOTWISE_WITH_OPENCV
    state.counters["opencv_ms"] = 1e3 * peer / n;
    state.counters["ours_over_opencv"] = peer > 0 ? ours / peer : 0;
#endif
}

// What a key press costs on the puzzle's screen: locating, then finding; the differences found.
std::size_t locateAndFindOn(const Puzzle& p) {
    const BgrView screen = viewOf(p.screen);
    const std::optional<PicturePair> pair = locatePicturePair(screen);
    if (!pair) return 0;
    return findDifferences(subView(screen, pair->first), subView(screen, pair->second),
                           pair->mirrored)
        .size();
}

void locateAndFind(benchmark::State& state) {
    const std::span<const Puzzle> all = benchPuzzles();
    std::size_t next = 0, found = 0;
    for (auto _ : state) {
        const Puzzle& p = all[next++ % all.size()];
        state.SetIterationTime(timed([&] { found += locateAndFindOn(p); }));
    }
    benchmark::DoNotOptimize(found);
}

void locateAndFindSpread(benchmark::State& state) {
    const std::vector<Puzzle>& all = spreadPuzzles();
    std::size_t found = 0;
    // Each puzzle's fastest time over the iterations: the spread is the puzzles', not the
    // machine's.
    std::vector<double> fastest(all.size(), 1e9);
    double seconds = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        double total = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const double took = timed([&] { found += locateAndFindOn(all[i]); });
            fastest[i] = std::min(fastest[i], took);
            total += took;
        }
        state.SetIterationTime(total);
        seconds += total;
        ++rounds;
    }
    benchmark::DoNotOptimize(found);
    std::sort(fastest.begin(), fastest.end());
    const auto at = [&](double share) {
        return 1e3 *
               fastest[static_cast<std::size_t>(share * static_cast<double>(fastest.size() - 1))];
    };
    state.counters["mean_ms"] =
        rounds > 0
            ? 1e3 * seconds / static_cast<double>(rounds * static_cast<std::int64_t>(all.size()))
            : 0;
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["slowest_ms"] = at(1.0);
}

void locateOn(benchmark::State& state, const Canvas& screen) {
    bool found = false;
    for (auto _ : state) {
        state.SetIterationTime(
            timed([&] { found |= locatePicturePair(viewOf(screen)).has_value(); }));
    }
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

// Every pixel's channels drawn at random: texture everywhere, and every place matches every other
// about as well, so no placement stands out.
Canvas noiseScreen() {
    Canvas screen(1920, 1080);
    PuzzleRandom random(1);
    for (auto& value : screen.bgr) value = static_cast<std::uint8_t>(random.next() >> 56);
    return screen;
}

benchmark::internal::Benchmark* tuned(benchmark::internal::Benchmark* b) {
    return b->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    for (const auto& path : PhotoLibrary().missing()) {
        std::fprintf(stderr, "photograph missing: %s (scripts/setup-debian.sh installs it)\n",
                     path.c_str());
        return 1;
    }
    static const Canvas uniform = uniformScreen();
    static const Canvas icons = iconGridScreen();
    static const Canvas noise = noiseScreen();
    tuned(benchmark::RegisterBenchmark("pair/finder_given_pair", givenPair));
    tuned(benchmark::RegisterBenchmark("ours/finder_locate_and_find", locateAndFind));
    tuned(benchmark::RegisterBenchmark("ours/finder_locate_and_find_40", locateAndFindSpread));
    tuned(benchmark::RegisterBenchmark("ours/finder_locate_uniform",
                                       [](benchmark::State& s) { locateOn(s, uniform); }));
    tuned(benchmark::RegisterBenchmark("ours/finder_locate_icon_grid",
                                       [](benchmark::State& s) { locateOn(s, icons); }));
    tuned(benchmark::RegisterBenchmark("ours/finder_locate_noise",
                                       [](benchmark::State& s) { locateOn(s, noise); }));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    spreadPuzzles();  // made before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
