// How much each pixel of picture 1 differs from the aligned picture 2, beyond what compression
// noise, resampling and a fraction of a pixel of misalignment explain.
#pragma once

#include <array>

#include "finder/plane.h"

namespace spotwise::finder {

// Undoes a uniform brightness change between the pictures' channels: the gain and offset that
// best map one onto the other over the valid area, fitted again without the pixels that disagree,
// applied to whichever picture was not clipped by the change.
void matchBrightness(Plane& channel1, Plane& channel2, const Plane& valid);

// Per pixel the largest over the channels of |smoothed 1 - smoothed 2| less a share of the local
// range (max - min over 3 x 3) that both pictures show there: where both have an edge, a small
// misalignment or ringing from compression changes values a lot; where one is flat, it does not.
Plane differenceMap(const std::array<Plane, 3>& channels1, const std::array<Plane, 3>& channels2);

}  // namespace spotwise::finder
