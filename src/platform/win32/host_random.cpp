/*
 * A Mersenne Twister engine behind the RandomSource interface; its draws repeat from run to run
 * until seedFromClock is called.
 */
#include <chrono>
#include <memory>
#include <random>

#include "platform/host_services.h"

namespace spotwise {
namespace {

class ClockSeededRandom final : public RandomSource {
  public:
    void seedFromClock() override {
        engine_.seed(static_cast<std::mt19937::result_type>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    int uniformInt(int low, int high) override {
        // The distribution requires low <= high, so reversed bounds are swapped; both ends are
        // included, and (6, 1) yields 1 to 6.
        if (high < low) std::swap(low, high);
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }

  private:
    std::mt19937 engine_{5489u};
};

}  // namespace

std::unique_ptr<RandomSource> makeHostRandom() {
    return std::make_unique<ClockSeededRandom>();
}

}  // namespace spotwise
