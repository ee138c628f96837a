// The kinds of difference a game plants, each painted into one picture's canvas.
#pragma once

#include <optional>
#include <vector>

#include "puzzle.h"
#include "puzzle_random.h"

namespace spotwise::puzzles {

// Plants one difference of `kind` into `target` (the canvas of one picture, before any other
// change to the pair), somewhere inside `allowed` and at least `spacing` px from every box in
// `taken`. Returns the box of the pixels it changed, or nothing when no place in a few tries
// gave a difference that a player can see (the canvas is then as it was).
std::optional<PuzzleRect> plantDifference(Canvas& target, DifferenceKind kind, PuzzleRect allowed,
                                          const std::vector<PuzzleRect>& taken,
                                          std::int32_t spacing, PuzzleRandom& random);

}  // namespace spotwise::puzzles
