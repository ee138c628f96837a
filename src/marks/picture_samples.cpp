/*
 * Checks the header of a picture once in the constructor, then reads pixels by plain address
 * arithmetic. The size fields are set only after every check has passed, so a refused picture
 * stays empty. Reads have no bounds checks of their own; callers test empty() and keep their
 * blocks inside.
 */
#include "marks/picture_samples.h"

#include <algorithm>
#include <cstdlib>

#include "platform/little_endian.h"
#include "platform/picture_bytes.h"

namespace spotwise {

// Only a reference is kept, so the picture must outlive the sampler.
PictureSamples::PictureSamples(const Bytes& picture) : bytes_(picture) {
    if (picture.size() < kPictureHeaderSize || picture[0] != 'B' || picture[1] != 'M') return;
    if (le32(picture, 10) != kPictureHeaderSize || le16(picture, 28) != 24 ||
        le32(picture, 30) != 0)
        return;
    const auto width = static_cast<std::int32_t>(le32(picture, 18));
    const auto height = static_cast<std::int32_t>(le32(picture, 22));
    // Bottom-up pictures of a sane size only: that is all the platform ever hands out.
    constexpr std::int32_t kLargest = 1 << 15;
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) return;
    const std::size_t stride = pictureRowStride(width);
    // Dividing the available bytes by the stride avoids a product of sizes taken from the header.
    if ((picture.size() - kPictureHeaderSize) / stride < static_cast<std::size_t>(height)) return;
    width_ = width;
    height_ = height;
    stride_ = stride;
}

const std::uint8_t* PictureSamples::pixel(std::int32_t x, std::int32_t y) const {
    // Rows are stored bottom-up: in a picture 10 high, y = 0 is stored row 9.
    return bytes_.data() + kPictureHeaderSize +
           stride_ * static_cast<std::size_t>(height_ - 1 - y) + static_cast<std::size_t>(x) * 3;
}

Colour PictureSamples::blockMean(std::int32_t x, std::int32_t y, std::int32_t side) const {
    Colour sum{0, 0, 0};
    for (std::int32_t row = y; row < y + side; ++row) {
        const std::uint8_t* p = pixel(x, row);
        for (std::int32_t col = 0; col < side; ++col, p += 3)
            for (std::size_t c = 0; c < 3; ++c) sum[c] += p[c];
    }
    // `side` must be at least 1, or this divides by zero; fractions are dropped.
    const int count = side * side;
    for (int& channel : sum) channel /= count;
    return sum;
}

int colourDistance(const Colour& a, const Colour& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

}  // namespace spotwise
