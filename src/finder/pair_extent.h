// Where picture 1 begins and ends, given how its points correspond to picture 2's.
#pragma once

#include <optional>
#include <vector>

#include "finder/block_evidence.h"
#include "finder/fine_mapping.h"

namespace spotwise::finder {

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
struct PictureExtent {
    PairBox box;
    FineMapping mapping;  // measured over the box
};

std::optional<PictureExtent> pictureExtent(const ScreenGrey& screen, RepeatGrid& repeats,
                                           const PairMapping& mapping,
                                           const std::vector<ScreenPoint>& seeds,
                                           std::int32_t minWidth, std::int32_t minHeight);

// The same from larger shapes, for pictures whose fine texture is too faint, too sparse or too
// alike along streaks for the area above: a flood over 16 x 16 windows whose block means match
// their counterparts', its sides settled as above, judged on the windows and on where the
// picture ends. Nothing where the screen's grey is not kept whole (no block sums).
// `reachEdges`: a side that does not end is first moved out to a clear edge over lines that
// match, whatever their texture (reachClearEdges).
std::optional<PictureExtent> pictureExtentOnBlocks(const ScreenGrey& screen, BlockSums& sums,
                                                   const PairMapping& mapping,
                                                   const std::vector<ScreenPoint>& seeds,
                                                   std::int32_t minWidth, std::int32_t minHeight,
                                                   bool reachEdges);

// The whole picture from the round on larger shapes, where a side of `found` stopped inside it
// (the picture plainly goes on beyond that side, and does not end there): a smooth part of a
// picture, a sky without texture, stops a side. Its box when it holds found's and passes every
// check of that round, else nothing.
std::optional<PictureExtent> wholeOnBlocks(const ScreenGrey& screen, BlockSums& sums,
                                           const PairMapping& mapping,
                                           const std::vector<ScreenPoint>& seeds,
                                           const PictureExtent& found, std::int32_t minWidth,
                                           std::int32_t minHeight);

// The pair when `box` is picture 1's exact area, as an outline on the screen gives it: most lines
// across the box are content that matches its counterpart, each side matches its copy's, and
// the box is not one of a row of tiles (its content repeats neither before picture 1 nor after
// picture 2). Nothing otherwise.
std::optional<PictureExtent> pictureExtentInBox(const ScreenGrey& screen,
                                                const PairMapping& mapping, const PairBox& box,
                                                std::int32_t minWidth, std::int32_t minHeight);

}  // namespace spotwise::finder
