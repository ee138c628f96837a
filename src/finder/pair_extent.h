// Where picture 1 begins and ends, given how its points correspond to picture 2's.
#pragma once

#include <optional>
#include <vector>

#include "finder/pair_mapping.h"

namespace spotwise::finder {

struct PairBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive
    std::int32_t width() const { return right - left + 1; }
    std::int32_t height() const { return bottom - top + 1; }
};

// The area around the seeds where the screen's detail matches its counterpart (found on a grid,
// stepping over the differences and plain parts), its sides then set on the exact first and last
// lines of the picture's own content: lines that match and are not plain. Nothing when that area
// is smaller than minWidth x minHeight, overlaps its counterpart or does not hold together.
std::optional<PairBox> pictureExtent(const ScreenGrey& screen, const PairMapping& mapping,
                                     const std::vector<ScreenPoint>& seeds, std::int32_t minWidth,
                                     std::int32_t minHeight);

}  // namespace spotwise::finder
