// Runs a finder on a generated puzzle and scores what it found against the puzzle's truth.
#pragma once

#include <vector>

#include "puzzle.h"
#include "puzzle_scoring.h"

namespace spotwise::puzzles {

struct FinderOutcome {
    bool pairFound = false;    // the locator gave a pair at all
    bool pairLocated = false;  // ... and it is the right one (see puzzle_scoring.h)
    PuzzleRect first, second;  // the pair it gave
    bool mirrored = false;
    std::vector<PuzzleRect> found;  // picture-1 coordinates of the true picture 1
    PuzzleScore score;
};

// Ours, as the program runs it: locate the pair on the screen, then find the differences in it.
FinderOutcome runOurFinder(const Puzzle& puzzle);

// Ours on the pair as it truly is (picture 2 taken at picture 1's size, as a player marks it).
FinderOutcome runOurFinderOnGivenPair(const Puzzle& puzzle);

}  // namespace spotwise::puzzles
