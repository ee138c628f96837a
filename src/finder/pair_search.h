// The placements of a second copy that explain most of the screen's detail: a search over
// side-by-side, stacked and mirrored placements on a coarse grey, refined on the screen itself.
#pragma once

#include <functional>
#include <vector>

#include "finder/pair_mapping.h"

namespace spotwise::finder {

struct PairCandidate {
    PairMapping mapping;
    std::vector<ScreenPoint> seeds;  // screen points of picture 1 that match under the mapping
};

// Each placement kept (a bounded number per mode), best supported first, until `tryOne` accepts
// one. None when the screen has too little detail to hold a picture.
// `grey` is the screen's.
void forEachPairCandidate(BgrView screen, const ScreenGrey& grey, std::int32_t minWidth,
                          std::int32_t minHeight,
                          const std::function<bool(const PairCandidate&)>& tryOne);

}  // namespace spotwise::finder
