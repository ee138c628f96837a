// Side-by-side runs that a shared, noisy machine cannot skew: within every iteration our
// operation, each of its peers and the memcpy floor run one after the other, in an order that
// turns over every iteration, each timed by the processor time of this thread. A change of load
// therefore falls on both sides of a pair alike, and every repetition yields its own ratios; the
// report takes their median and spread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "bench_picture.h"
#include "bench_registry.h"

namespace spotwise::bench {
namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time of one call, its preparation not counted.
double timed(const Side& side) {
    if (side.prepare) side.prepare();
    const double start = threadSeconds();
    side.run();
    return threadSeconds() - start;
}

struct Tally {
    double seconds = 0;

    void add(double s) { seconds += s; }
    double msPerCall(std::int64_t calls) const {
        return calls == 0 ? 0 : seconds * 1e3 / static_cast<double>(calls);
    }
};

void runPair(benchmark::State& state, const OurOperation* operation) {
    const Side ours = operation->side(kWidth, kHeight);
    const std::vector<Side> peers = peersOf(operation->name);
    const Side copy = copyPixels(kWidth, kHeight);
    // One untimed call of each first: lazily built tables and first-touch allocations.
    timed(ours);
    for (const Side& peer : peers) timed(peer);
    timed(copy);

    Tally oursTally, copyTally;
    std::vector<Tally> peerTally(peers.size());
    std::int64_t calls = 0;
    for (auto _ : state) {
        double spent = 0;
        auto runOurs = [&] {
            const double s = timed(ours);
            oursTally.add(s);
            spent += s;
        };
        auto runPeers = [&] {
            for (std::size_t k = 0; k < peers.size(); ++k) {
                const double s = timed(peers[k]);
                peerTally[k].add(s);
                spent += s;
            }
        };
        if (calls % 2 == 0) {
            runOurs();
            runPeers();
        } else {
            runPeers();
            runOurs();
        }
        const double s = timed(copy);
        copyTally.add(s);
        spent += s;
        state.SetIterationTime(spent);
        ++calls;
    }
    state.counters["ours_ms"] = oursTally.msPerCall(calls);
    state.counters["memcpy_ms"] = copyTally.msPerCall(calls);
    if (!peers.empty()) {
        // Where the peer has several ways to do the work, the fastest one counts.
        double best = peerTally[0].msPerCall(calls);
        for (const Tally& t : peerTally) best = std::min(best, t.msPerCall(calls));
        state.counters["peer_ms"] = best;
    }
    if (ours.bytes) state.counters["ours_bytes"] = ours.bytes();
    if (!peers.empty() && peers[0].bytes) state.counters["peer_bytes"] = peers[0].bytes();
}

struct PictureSize {
    int w, h;
};

constexpr PictureSize kSizes[] = {{1280, 720}, {1920, 1080}, {3840, 2160}};

std::string sizeName(PictureSize s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// The cost per pixel of one operation at every size, the sizes alternated within each iteration
// like the sides of a pair, with the memcpy floor at each size.
void runSizes(benchmark::State& state, const OurOperation* operation) {
    std::vector<Side> ours, copies;
    for (PictureSize s : kSizes) {
        ours.push_back(operation->side(s.w, s.h));
        copies.push_back(copyPixels(s.w, s.h));
        timed(ours.back());
        timed(copies.back());
    }
    const std::size_t n = ours.size();
    std::vector<Tally> oursTally(n), copyTally(n);
    std::int64_t calls = 0;
    for (auto _ : state) {
        double spent = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = calls % 2 == 0 ? k : n - 1 - k;
            const double o = timed(ours[i]), c = timed(copies[i]);
            oursTally[i].add(o);
            copyTally[i].add(c);
            spent += o + c;
        }
        state.SetIterationTime(spent);
        ++calls;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double pixels = static_cast<double>(kSizes[i].w) * kSizes[i].h;
        state.counters["ns_per_px_" + sizeName(kSizes[i])] =
            oursTally[i].msPerCall(calls) * 1e6 / pixels;
        state.counters["memcpy_ns_per_px_" + sizeName(kSizes[i])] =
            copyTally[i].msPerCall(calls) * 1e6 / pixels;
    }
}

// Benchmarks are named pair/FAMILY/OPERATION and sizes/FAMILY/OPERATION; the report groups
// its tables by family.
std::string familyName(Family family) {
    switch (family) {
        case Family::Point:
            return "point";
        case Family::Geometry:
            return "geometry";
        case Family::Window:
            return "window";
        case Family::Effect:
            return "effect";
        case Family::Codec:
            return "codec";
    }
    return "other";
}

bool followedOverSizes(const OurOperation& operation) {
    return operation.family == Family::Window || operation.name == "rotateClockwise" ||
           operation.name == "rotateCounterClockwise" || operation.name == "rotateHalfTurn";
}

}  // namespace

void registerInterleavedPairs() {
    for (const OurOperation& operation : ourOperations()) {
        benchmark::RegisterBenchmark(
            ("pair/" + familyName(operation.family) + "/" + operation.name).c_str(), runPair,
            &operation)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const OurOperation& operation : ourOperations()) {
        if (!followedOverSizes(operation) || operation.name == "blur") continue;
        benchmark::RegisterBenchmark(
            ("sizes/" + familyName(operation.family) + "/" + operation.name).c_str(), runSizes,
            &operation)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace spotwise::bench
