// The pair's box as the screen outlines it, where that corrects the box found on content.
#pragma once

#include <optional>

#include "finder/finder.h"
#include "finder/pair_extent.h"

namespace spotwise::finder {

// A pair found on content whose backdrop matches its copy's at the pair's offset (a
// checkerboard of the right period, a plain colour beside pictures side by side) may take in
// some of it, and a band of a streaked picture may pass alone. Where outlines place the pair as
// `found` does, the first that shares two sides or more with found's box (a rectangle inside the
// picture, a sign or a window, shares none) and passes the checks of an outlined box sets the
// box instead, provided what it takes in beyond found's box matches its counterpart. Nothing
// when another outlines found's box itself, or none does.
std::optional<PictureExtent> outlinedExtent(BgrView screen, const ScreenGrey& grey,
                                            const PictureExtent& found, std::int32_t minWidth,
                                            std::int32_t minHeight);

}  // namespace spotwise::finder
