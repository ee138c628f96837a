// The numeric conventions shared by the pixel operations: the floor with its tolerance, the two
// grey weightings and the storing of an integer into a byte.
#pragma once

#include <cmath>
#include <cstdint>

namespace spotwise {

// A value within 1e-12 below the next integer up counts as that integer, so that positions that
// are whole numbers in exact arithmetic floor to themselves.
inline double floorWithTolerance(double v) {
    const double f = std::floor(v);
    if (v > 0 && f + 1 - v <= 1e-12) return f + 1;
    return f;
}

// Luminance of a pixel's three bytes (first byte weighted 0.299), truncated.
inline int luminance(std::uint8_t first, std::uint8_t second, std::uint8_t third) {
    return static_cast<int>(0.299 * first + 0.587 * second + 0.114 * third);
}

// Brightness of a blue, green, red pixel, truncated.
inline int brightness(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    return static_cast<int>(0.11 * blue + 0.59 * green + 0.3 * red);
}

// The low 8 bits of trunc(v); 0 for a value that is not a number.
inline std::uint8_t lowByteOfTruncated(double v) {
    if (std::fabs(v) < 2147483647.0) {
        return static_cast<std::uint8_t>(static_cast<std::int64_t>(v) & 0xFF);
    }
    if (!std::isfinite(v)) return 0;
    double m = std::fmod(std::trunc(v), 256.0);
    if (m < 0) m += 256.0;
    return static_cast<std::uint8_t>(m);
}

}  // namespace spotwise
