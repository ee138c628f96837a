/*
 * Seeds a Mersenne twister from the clock, once at construction and again on request, and draws
 * bounded integers from that one engine.
 */
#include "platform/posix/clock_random.h"

#include <chrono>
#include <utility>

namespace spotwise {

ClockRandom::ClockRandom() {
    seedFromClock();
}

void ClockRandom::seedFromClock() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folds the upper half of the tick count into the 32 bits that the seed keeps.
    engine_.seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

int ClockRandom::uniformInt(int low, int high) {
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(engine_);
}

}  // namespace spotwise
