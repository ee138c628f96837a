// Whether a matching area is evidence of two copies of one picture at all. A smooth background,
// or streaks that run the way the two areas lie apart, matches a copy of itself moved on a little
// further that way just as well; a picture matches only at one place.
#pragma once

#include "finder/fine_mapping.h"

namespace spotwise::finder {

// Whether picture 1's points with detail inside `box` match their counterparts under `m` (with
// the copies' brightness `offset`) clearly better than the points a few pixels further along,
// or back along, the way from picture 1 to picture 2.
bool pinnedDown(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box);

}  // namespace spotwise::finder
