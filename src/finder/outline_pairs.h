// Pairs of rectangles of the same size that the screen outlines: a game draws its two pictures
// as rectangles that stand out from the backdrop, with or without a frame, even where their own
// content is too smooth or too streaked for the search on texture and shapes to place them.
#pragma once

#include <cstdint>
#include <vector>

#include "finder/pair_mapping.h"

namespace spotwise::finder {

struct OutlinePair {
    PairMapping mapping;  // picture 2's outline's corner where picture 1's maps
    PairBox box;          // picture 1's outline: the lines inside its steps, frame included
};

// Every pair of outlined rectangles (outlined in colour: a picture may meet a backdrop of its
// own grey in another hue) at least minWidth x minHeight, of the same size (to within
// the scale a game may draw picture 2 at), side by side in the same rows or stacked in the same
// columns, as a translation and as a mirror. Larger rectangles first; each placement once.
std::vector<OutlinePair> outlinePairs(BgrView screen, std::int32_t minWidth,
                                      std::int32_t minHeight);

// The outline's frame taken off: each side moved in over lines of one colour that end on a clear
// step (in any channel) to the picture within a frame's width. A side that meets no such step
// stays.
PairBox withoutFrame(BgrView screen, PairBox box);

}  // namespace spotwise::finder
