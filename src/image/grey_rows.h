// The two grey weightings for a whole row of pixels at once, identical to the per-pixel formulas.
#pragma once

#include <cstdint>

namespace spotwise {

// grey[x] = luminance L of pixel x (first byte weighted 0.299), for `width` pixels at `pixels`.
void luminanceRow(const std::uint8_t* pixels, std::uint8_t* grey, int width);

// grey[x] = brightness G of pixel x (blue weighted 0.11).
void brightnessRow(const std::uint8_t* pixels, std::uint8_t* grey, int width);

// Writes grey[x] into all three bytes of pixel x.
void spreadGreyRow(const std::uint8_t* grey, std::uint8_t* pixels, int width);

}  // namespace spotwise
