// The test game's find puzzle: a busy, photograph-like picture of the game's picture size and a
// copy of it with differences planted at known places, so that the desktop suite knows where the
// program's marks belong. Deterministic: the same round always gives the same pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace desktop_test {

// A box in picture pixels: left, top, width, height.
struct PuzzleBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The planted differences, the same in every round: a pasted patch, a recoloured area (one
// channel), an erased detail and a tiny one. They lie at least 20 px apart and from the edges.
inline constexpr std::array<PuzzleBox, 4> kPlantedDifferences{{
    {24, 26, 18, 14},
    {150, 34, 20, 16},
    {88, 108, 12, 12},
    {196, 140, 6, 6},
}};

struct PuzzlePair {
    // 0x00RRGGBB, row by row.
    std::vector<std::uint32_t> first, second;
};

// Both pictures of one round (each round is another scene with the same planted differences).
PuzzlePair findPuzzle(int width, int height, int round);

}  // namespace desktop_test
