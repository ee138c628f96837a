// The exact sides of picture 1: the outermost lines that are still the picture's own content.
#pragma once

#include <optional>

#include "finder/fine_mapping.h"

namespace spotwise::finder {

// The brightness that picture 2 adds to picture 1 (the median over `box`'s points with detail):
// games sometimes draw the second copy a little lighter or darker.
int brightnessOffset(const ScreenGrey& s, const FineMapping& m, const PairBox& box);

// Each side of `box` moved onto the outermost line of picture content: a line that matches its
// counterpart along most of the box and carries a photograph's detail (frames, plain and drawn
// backgrounds and gradients carry none), looked for inward from the side first when the side is
// not on content, then outward while content continues. Nothing when a side finds no content.
std::optional<PairBox> settleSides(const ScreenGrey& s, const FineMapping& m, int offset,
                                   PairBox box);

// Whether picture 2's box, as the mapping places it, keeps clear of picture 1's.
bool apart(const FineMapping& m, const PairBox& b);

}  // namespace spotwise::finder
