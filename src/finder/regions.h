// From a difference map to boxes: thresholds taken from the map's own noise, connected regions,
// and the pieces of one object gathered into one box.
#pragma once

#include <vector>

#include "finder/finder.h"
#include "finder/plane.h"

namespace spotwise::finder {

struct Thresholds {
    int seed = 0;  // a region needs a pixel at least this far off
    int grow = 0;  // and takes in its neighbours at least this far off
};

// From the distribution of the map over the valid area: most pixels show only noise, so a high
// quantile tells how loud the noise is in these two pictures.
Thresholds thresholdsFor(const Plane& difference, const Plane& valid);

// Boxes (in the map's pixels) around the regions that reach the seed threshold, with regions
// closer than `mergeGap` pixels gathered into one. Ordered top to bottom, then left to right.
std::vector<FoundBox> regionsOf(const Plane& difference, const Plane& valid, Thresholds t,
                                int mergeGap);

}  // namespace spotwise::finder
