// The two grey weightings for a whole row of pixels at once, identical to the per-pixel formulas.
#pragma once

#include <cstdint>
#include <optional>

namespace spotwise {

// grey[x] = luminance L of pixel x (first byte weighted 0.299), for `width` pixels at `pixels`.
void luminanceRow(const std::uint8_t* pixels, std::uint8_t* grey, int width);

// grey[x] = brightness G of pixel x (blue weighted 0.11).
void brightnessRow(const std::uint8_t* pixels, std::uint8_t* grey, int width);

// Writes each pixel's luminance into its three bytes, in place; with `cut` (0..256), 0 where the
// luminance is below it and 255 elsewhere.
void greyPixelRow(std::uint8_t* pixels, int width, std::optional<int> cut = std::nullopt);

// The sum of the brightness G of the row's `width` pixels.
std::uint64_t brightnessRowSum(const std::uint8_t* pixels, int width);

// Writes grey[x] into all three bytes of pixel x.
void spreadGreyRow(const std::uint8_t* grey, std::uint8_t* pixels, int width);

}  // namespace spotwise
