// Pictures and plain, pixel-by-pixel versions of the BitmapImage operations, written the way the
// operations are defined, to hold the fast versions to the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "unit/image/image_fixture.h"

namespace spotwise::test {

// A picture of w x h pixels: noise, or (with `levels`) a few grey levels, so that windows hold
// many ties.
inline Bytes randomBmp(int w, int h, unsigned seed, int levels = 0) {
    std::mt19937 random(seed);
    return makeBmp(w, h, [&](int, int) {
        if (levels > 0) {
            const auto v = static_cast<std::uint8_t>(255 * (random() % levels) / (levels - 1));
            const auto tint = static_cast<std::uint8_t>(random() % 2);
            return Bgr{v, v, static_cast<std::uint8_t>(v ^ tint)};
        }
        return Bgr{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                   static_cast<std::uint8_t>(random())};
    });
}

struct PictureCase {
    int w, h, levels;
};

// Odd widths with row padding, single rows and columns, pictures with many equal values, and
// one larger than the 64-pixel blocks that operations work in, both ways.
inline const std::vector<PictureCase>& pictureCases() {
    static const std::vector<PictureCase> cases = {
        {1, 9, 0},   {9, 1, 0},   {2, 2, 0},   {3, 3, 0},  {7, 5, 0},   {13, 11, 0}, {37, 23, 0},
        {64, 20, 0}, {37, 23, 3}, {50, 31, 2}, {5, 40, 0}, {150, 4, 0}, {67, 130, 0}};
    return cases;
}

inline std::string describe(const PictureCase& c) {
    return std::to_string(c.w) + "x" + std::to_string(c.h) + (c.levels ? " levels" : "");
}

// Pixel access on a file with a 54-byte header.
struct Raster {
    Bytes& file;
    int w, h;
    std::size_t stride() const { return (3 * static_cast<std::size_t>(w) + 3) & ~std::size_t{3}; }
    std::uint8_t* at(int x, int y) const { return file.data() + 54 + y * stride() + 3 * x; }
};

inline int widthOf(const Bytes& f) {
    return f[18] | (f[19] << 8);
}
inline int heightOf(const Bytes& f) {
    return f[22] | (f[23] << 8);
}

inline double greyG(const std::uint8_t* p) {
    return std::trunc(0.11 * p[0] + 0.59 * p[1] + 0.3 * p[2]);
}
inline double lumL(const std::uint8_t* p) {
    return std::trunc(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
}

}  // namespace spotwise::test
