// Where each pixel of picture 1 lies in picture 2: the game may draw picture 2 a pixel or two
// off, a fraction of a pixel off, or up to about 1 % larger or smaller.
#pragma once

#include "finder/plane.h"

namespace spotwise::finder {

// Picture-2 position of picture-1 pixel (x, y): (scaleX * x + shiftX, scaleY * y + shiftY).
struct Alignment {
    double scaleX = 1, shiftX = 0, scaleY = 1, shiftY = 0;
};

// Estimated from the two greys (picture 2 already the right way round): block matching on a grid,
// coarse on halved greys and then to a fraction of a pixel, and a line fitted through the block
// shifts per axis with the blocks that disagree (the differences themselves) left out.
Alignment estimateAlignment(const Plane& grey1, const Plane& grey2);

// Picture 2's channel resampled (bilinear) onto picture 1's pixel grid; `valid` gets 1 where the
// whole 2 x 2 sample lay inside picture 2.
Plane warped(const Plane& channel2, std::int32_t width, std::int32_t height, const Alignment& a);
Plane validArea(std::int32_t width1, std::int32_t height1, std::int32_t width2,
                std::int32_t height2, const Alignment& a);

}  // namespace spotwise::finder
