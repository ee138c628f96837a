// The busy screen around a game's pictures: a background, and small things repeated as games
// repeat them (icons, buttons, lines of text), which a locator must not take for the pictures.
#pragma once

#include <vector>

#include "puzzle_canvas.h"
#include "puzzle_random.h"

namespace spotwise::puzzles {

// Fills the whole screen. `backdrop`, when given, is a photograph the background may be cut from.
void paintBackground(Canvas& screen, const Canvas* backdrop, PuzzleRandom& random);

// Icons (up to 90 x 64 px), buttons and lines of text, several identical copies of each, none
// within 6 px of an area in `keepClear`.
void scatterDistractors(Canvas& screen, const std::vector<PuzzleRect>& keepClear,
                        PuzzleRandom& random);

}  // namespace spotwise::puzzles
