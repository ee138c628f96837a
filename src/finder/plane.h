// One 8-bit channel of a picture, in its own tightly packed buffer: the form every stage of the
// finder works on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "finder/finder.h"

namespace spotwise::finder {

struct Plane {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> data;

    Plane() = default;
    Plane(std::int32_t w, std::int32_t h)
        : width(w), height(h), data(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
    std::uint8_t* row(std::int32_t y) {
        return data.data() + static_cast<std::ptrdiff_t>(y) * width;
    }
    const std::uint8_t* row(std::int32_t y) const {
        return data.data() + static_cast<std::ptrdiff_t>(y) * width;
    }
    std::uint8_t at(std::int32_t x, std::int32_t y) const { return row(y)[x]; }
};

// Luma (0.114 B + 0.587 G + 0.299 R) of the means of `view`'s `factor` x `factor` blocks, read
// flipped left to right when `mirrored`.
Plane greyOf(BgrView view, int factor, bool mirrored);

// The grey and channels 0, 1 and 2 of `view` at once, each as greyOf and channelOf give it: the
// picture is read once rather than four times.
struct Planes {
    Plane grey;
    std::array<Plane, 3> channels;
};
Planes planesOf(BgrView view, int factor, bool mirrored);

// Each pixel the mean of a 2 x 2 block; odd last rows and columns are dropped.
Plane halved(const Plane& p);

}  // namespace spotwise::finder
