// The correspondence between the two copies to a fraction of a pixel, with picture 2's own scale:
// a game may draw picture 2 a little larger or smaller, so a point's counterpart drifts away from
// a plain translation towards the far sides of the picture.
#pragma once

#include <cmath>
#include <cstdint>

#include "finder/pair_mapping.h"

namespace spotwise::finder {

// Whole part of a value well within the range of an int, as std::floor gives it: where a mapped
// place falls, worked out for many points (std::floor is a library call without SSE4.1).
inline std::int32_t floorOf(double v) {
    const auto i = static_cast<std::int32_t>(v);
    return v < i ? i - 1 : i;
}

// x -> ox + kx * x, y -> oy + ky * y; kx is negative under a mirror.
struct FineMapping {
    double ox = 0, kx = 1, oy = 0, ky = 1;

    static FineMapping of(const PairMapping& m) {
        return {static_cast<double>(m.a), m.flips() ? -1.0 : 1.0, static_cast<double>(m.b), 1.0};
    }
    bool flips() const { return kx < 0; }
    double mapX(double x) const { return ox + kx * x; }
    double mapY(double y) const { return oy + ky * y; }
    std::int32_t pixelX(std::int32_t x) const {
        return static_cast<std::int32_t>(std::lround(mapX(x)));
    }
    std::int32_t pixelY(std::int32_t y) const {
        return static_cast<std::int32_t>(std::lround(mapY(y)));
    }
};

// The mapping measured at both ends of `box` (picture 1's area on the screen) along each axis:
// its translation at those places to a fraction of a pixel, and from their distance the scale;
// then fitted to the greys of the whole box, and the fit kept where it explains the pictures
// better. Where a place has too little detail to measure, the coarse mapping's unit scale is kept
// unless the fit finds another.
FineMapping measureFineMapping(const ScreenGrey& s, const PairMapping& coarse, const PairBox& box);

}  // namespace spotwise::finder
