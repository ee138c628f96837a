// The placements of a second copy that explain most of the screen's detail: a search over
// side-by-side, stacked and mirrored placements on a coarse grey, refined on the screen itself.
#pragma once

#include <vector>

#include "finder/pair_mapping.h"

namespace spotwise::finder {

struct PairCandidate {
    PairMapping mapping;
    std::vector<ScreenPoint> seeds;  // screen points of picture 1 that match under the mapping
};

// Best first; a few per mode. Empty when the screen has too little detail to hold a picture.
std::vector<PairCandidate> pairCandidates(BgrView screen, std::int32_t minWidth,
                                          std::int32_t minHeight);

}  // namespace spotwise::finder
