// Cheap looks at picture bytes (the program's 24-bit bottom-up BMP form): pixels and small block
// means at a grid of points. Bytes that are not such a picture, or are shorter than the size
// they claim, give an empty sampler and nothing is read from them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace spotwise {

using Colour = std::array<int, 3>;  // B, G, R

class PictureSamples {
  public:
    explicit PictureSamples(const Bytes& picture);
    bool empty() const { return width_ == 0; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // The mean colour of the `side` x `side` block whose top-left pixel is (x, y); the block
    // must lie inside the picture.
    Colour blockMean(std::int32_t x, std::int32_t y, std::int32_t side) const;

  private:
    const std::uint8_t* pixel(std::int32_t x, std::int32_t y) const;

    const Bytes& bytes_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::size_t stride_ = 0;
};

// The largest difference of one channel between two colours.
int colourDistance(const Colour& a, const Colour& b);

}  // namespace spotwise
