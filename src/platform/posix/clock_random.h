// The pseudo-random source: a Mersenne twister seeded from the clock.
#pragma once

#include <random>

#include "platform/platform.h"

namespace spotwise {

class ClockRandom : public RandomSource {
  public:
    ClockRandom();
    void seedFromClock() override;
    // Uniform in [low, high]; the bounds may come in either order.
    int uniformInt(int low, int high) override;

  private:
    std::mt19937 engine_;
};

}  // namespace spotwise
