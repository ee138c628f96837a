// Pieces of one object that picture 2 shows mirrored. Such an object differs least along its own
// axis, where it meets its mirror image, and so its difference falls apart into two pieces, one on
// either side. The pictures themselves tell these from two separate differences: over both pieces
// and the gap between them, picture 2 is picture 1 mirrored about the middle.
#pragma once

#include <array>
#include <vector>

#include "finder/finder.h"
#include "finder/plane.h"

namespace spotwise::finder {

// `boxes` (in the planes' pixels) with every two pieces of one mirrored object gathered into one,
// ordered as they were. Pieces are at most `maxGap` pixels apart and face each other across it.
// `one` and `two` are the pictures' channels with picture 2 aligned to picture 1; only pixels of
// `valid` are compared.
std::vector<FoundBox> joinMirroredPieces(std::vector<FoundBox> boxes,
                                         const std::array<Plane, 3>& one,
                                         const std::array<Plane, 3>& two, const Plane& valid,
                                         int maxGap);

}  // namespace spotwise::finder
