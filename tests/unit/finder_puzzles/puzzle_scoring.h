// How well a finder did on a puzzle.
//
// A found box matches a planted difference when, with both boxes grown by 2 px on every side
// (so that a 5 px difference found as a 9 px box still counts), their intersection is at least a
// quarter of their union. Matching is one to one, best overlap first: a box that covers two
// differences matches only one of them, and a difference split into two boxes leaves one box
// unmatched. Every found box that matches no difference is a false mark.
//
// The pair is located when picture 2's side (mirrored or not) is right and every edge of both
// boxes is within 1 px of the picture's content edge. When the game drew picture 2 larger than
// picture 1, the found boxes (of equal size) cannot follow both, so picture 2's edges may then
// be off by 1 px plus the difference in size.
#pragma once

#include <cstdint>
#include <vector>

#include "puzzle.h"

namespace spotwise::puzzles {

bool boxesMatch(PuzzleRect found, PuzzleRect planted);

struct PuzzleScore {
    std::vector<bool> plantedFound;  // one per planted difference
    std::vector<bool> foundMatched;  // one per found box; false for a false mark
    std::int32_t falseMarks = 0;
    std::int32_t found() const;
};

PuzzleScore scoreDifferences(const std::vector<PlantedDifference>& planted,
                             const std::vector<PuzzleRect>& found);

bool pairLocated(const Puzzle& puzzle, PuzzleRect first, PuzzleRect second, bool mirrored);

}  // namespace spotwise::puzzles
