// The picture-bytes form shared by every backend: one complete 24-bit BMP file image (14-byte
// file header, 40-byte info header, pixels at offset 54, bottom-up rows padded to 4 bytes, no
// colour table), and the clipping of capture rectangles to the primary screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace spotwise {

constexpr std::size_t kPictureHeaderSize = 54;

// 3 x width made up to the next multiple of 4.
constexpr std::size_t pictureRowStride(std::int32_t width) {
    return (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
}

// A zeroed picture of width x height (both > 0) with its headers filled in.
Bytes makePictureBytes(std::int32_t width, std::int32_t height);

// Pointer to the first byte of screen row `row` (0 = top) inside picture bytes made above.
std::uint8_t* pictureRow(Bytes& picture, std::int32_t row);
const std::uint8_t* pictureRow(const Bytes& picture, std::int32_t row);

// Clips to (0, 0, screen.width, screen.height). Nothing for an empty or wholly off-screen area.
std::optional<ScreenRect> clipToScreen(const ScreenRect& rect, Size screen);
// Clips to `area` (the virtual desktop); nothing for an empty or wholly outside rectangle.
std::optional<ScreenRect> clipToArea(const ScreenRect& rect, const ScreenRect& area);

}  // namespace spotwise
