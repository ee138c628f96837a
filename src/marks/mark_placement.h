// Where the marks of the found differences go on the screen, and in which order hint mode shows
// them. Pure geometry on screen rectangles.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

// The two pictures on the screen: equal sizes; `mirrored` when picture 2 shows picture 1 flipped
// left to right.
struct PicturePlaces {
    ScreenRect first;
    ScreenRect second;
    bool mirrored = false;
};

// Each mark (its box in picture-1 pixels) over picture 1 and at the same place over picture 2,
// mirrored with picture 2, both in screen pixels and both carrying the mark's number. Boxes are
// clipped to the picture; one left empty by that is dropped.
std::vector<Mark> marksOnScreen(const PicturePlaces& places, const std::vector<Mark>& inPicture);

// The order in which hint mode reveals the differences: largest area first, so that the hint
// most likely to be right comes first; equal areas keep their given (reading) order.
std::vector<std::size_t> hintOrder(const std::vector<ScreenRect>& differences);

}  // namespace spotwise
