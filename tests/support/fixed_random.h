// A random source that gives the same sequence in every run, also after seedFromClock.
#pragma once

#include <random>
#include <utility>

#include "platform/platform.h"

namespace spotwise {

class FixedRandom : public RandomSource {
  public:
    static constexpr unsigned kSeed = 20260101;
    void seedFromClock() override { engine_.seed(kSeed); }
    int uniformInt(int low, int high) override {
        if (low > high) std::swap(low, high);
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }

  private:
    std::mt19937 engine_{kSeed};
};

}  // namespace spotwise
