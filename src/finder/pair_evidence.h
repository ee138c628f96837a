// Whether a matching area is evidence of two copies of one picture at all. A smooth background,
// or streaks that run the way the two areas lie apart, matches a copy of itself moved on a little
// further that way just as well; a picture matches only at one place.
#pragma once

#include <vector>

#include "finder/fine_mapping.h"

namespace spotwise::finder {

// Whether picture 1's points with detail inside `box` match their counterparts under `m` (with
// the copies' brightness `offset`) clearly better than the points a few pixels further along,
// or back along, the way from picture 1 to picture 2.
bool pinnedDown(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box);

// The whole-pixel shift of picture 2's counterparts, within a few pixels each way, under which
// most of picture 1's points with detail inside `box` match; {0, 0} unless one matches clearly
// more than `m` itself. A placement a few pixels off along a smooth or streaked picture matches
// most of it too, and can pass every other check.
struct PixelShift {
    std::int32_t dx = 0, dy = 0;
};
PixelShift bestShiftNearby(const ScreenGrey& s, const FineMapping& m, int offset,
                           const PairBox& box);

// The placement `m`, of copies placed across streaks (stacked: along the rows; side by side:
// down the columns), moved along the streaks by up to 8 pixels where picture 2's ends (and its
// frame's) line up with picture 1's clearly better: compared are the profiles of the steps along
// the streaks over the seeds' area and a little beyond. A streaked picture matches its copy moved
// along the streaks just as well; only its ends tell where it lies. Mirrored placements as they
// are.
PairMapping alignedAtEnds(const ScreenGrey& s, const PairMapping& m,
                          const std::vector<ScreenPoint>& seeds);

}  // namespace spotwise::finder
