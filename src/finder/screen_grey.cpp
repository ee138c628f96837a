/*
 * Computes a screen's luma once into kept_, packed without row padding, using greyOf's weights and
 * its rounding at factor 1.
 */
#include "finder/pair_mapping.h"

namespace spotwise::finder {

ScreenGrey::ScreenGrey(BgrView v) : v_(v) {
    // Widening before the product keeps it from overflowing. An early return leaves kept_ empty,
    // though v_ is already set.
    if (v.pixels == nullptr || v.width <= 0 || v.height <= 0 ||
        std::int64_t{v.width} * v.height > kMostKept)
        return;
    kept_.resize(static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.height));
    for (std::int32_t y = 0; y < v.height; ++y) {
        const std::uint8_t* p = v.pixels + static_cast<std::ptrdiff_t>(y) * v.rowStride;
        std::uint8_t* out =
            kept_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(v.width);
        for (std::int32_t x = 0; x < v.width; ++x, p += 3)
            out[x] = static_cast<std::uint8_t>((29u * p[0] + 150u * p[1] + 77u * p[2] + 128u) >> 8);
    }
}

}  // namespace spotwise::finder
