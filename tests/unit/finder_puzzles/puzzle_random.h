// The generator's random source: splitmix64 with its own range functions, so that a seed makes
// the same puzzle with every compiler and standard library (the standard distributions are not
// specified bit for bit).
#pragma once

#include <cstdint>

namespace spotwise::puzzles {

class PuzzleRandom {
  public:
    // Neighbouring seeds start far apart in the sequence, not one step apart.
    explicit PuzzleRandom(std::uint64_t seed) : state_(mix(seed ^ 0x632BE59BD9B4E019ull)) {}

    std::uint64_t next() { return mix(state_ += 0x9E3779B97F4A7C15ull); }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    // Uniform over low..high, both included.
    std::int32_t between(std::int32_t low, std::int32_t high) {
        if (high <= low) return low;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1u;
        return static_cast<std::int32_t>(low + static_cast<std::int64_t>(next() % span));
    }
    bool chance(double probability) { return uniform() < probability; }

  private:
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

}  // namespace spotwise::puzzles
