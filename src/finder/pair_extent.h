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

// Whether the screen around each point of a coarse grid repeats a short way off (tiled
// backgrounds, stripes), worked out where first asked and kept for every placement tried.
class RepeatGrid {
  public:
    explicit RepeatGrid(const ScreenGrey& s);
    bool repeats(std::int32_t i, std::int32_t j);

  private:
    const ScreenGrey& s_;
    std::int32_t w_;
    std::vector<std::uint8_t> state_;
};

// The area around the seeds where the screen's detail matches its counterpart (found on a grid,
// stepping over the differences and plain parts), its sides then set on the exact first and last
// lines of the picture's own content: lines that match and are not plain. Nothing when that area
// is smaller than minWidth x minHeight, overlaps its counterpart or does not hold together.
std::optional<PairBox> pictureExtent(const ScreenGrey& screen, RepeatGrid& repeats,
                                     const PairMapping& mapping,
                                     const std::vector<ScreenPoint>& seeds, std::int32_t minWidth,
                                     std::int32_t minHeight);

}  // namespace spotwise::finder
