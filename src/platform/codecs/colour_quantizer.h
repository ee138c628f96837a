// Reduces a picture to at most 256 colours for GIF: exact when it has that few, otherwise a
// median cut over a 15-bit colour histogram with each pixel mapped to the nearest entry.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace spotwise {

struct QuantizedPicture {
    std::vector<std::array<std::uint8_t, 3>> palette;  // blue, green, red
    std::vector<std::uint8_t> indices;                 // one per pixel, in the input's order
};

// `bgr` holds width * height pixels of three bytes each.
QuantizedPicture quantizeColours(const std::vector<std::uint8_t>& bgr);

}  // namespace spotwise
