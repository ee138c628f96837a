// The classic pipeline that players' solvers use, with OpenCV, as the peer the finder is
// measured against: absolute difference, grey, a fixed threshold, dilation, outer contours and
// their bounding boxes, on two pictures of the same size marked by hand.
#pragma once

#include <vector>

#include "puzzle.h"

namespace spotwise::puzzles {

struct ClassicSettings {
    double threshold = 30;  // on the grey absolute difference
    int dilations = 2;      // 3 x 3 dilations before the contours
    int minimumArea = 16;   // bounding boxes smaller than this are dropped (px)
};

// `first` and `second` are the two pictures' top-left corners on `screen`, `width` x `height`
// their common size. Boxes in picture-1 coordinates.
std::vector<PuzzleRect> classicDifferences(const Canvas& screen, PuzzleRect first,
                                           PuzzleRect second, const ClassicSettings& settings = {});

// The classic pipeline on the puzzle's true pair, picture 2 taken at picture 1's size as a
// player marks it.
std::vector<PuzzleRect> classicOnGivenPair(const Puzzle& puzzle);

}  // namespace spotwise::puzzles
