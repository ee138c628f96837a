// How the program's marks show on a grab of the screen: a red outline around each difference,
// just outside it, that was not there before, with the difference's own pixels left as they were.
#pragma once

#include <compare>
#include <optional>
#include <vector>

#include "find_puzzle.h"
#include "x_session.h"

namespace desktop_test {

inline constexpr std::uint32_t kMarkRed = 0xFF0000;

struct PixelPoint {
    int x = 0, y = 0;
    friend auto operator<=>(const PixelPoint&, const PixelPoint&) = default;
};

// `differences` in the grab's pixels. Where a new red outline crosses the middle lines of every
// difference (left, right, top, bottom for each), or nothing when one is unmarked or covered.
std::optional<std::vector<PixelPoint>> outlineCrossings(const Pixels& shown, const Pixels& unmarked,
                                                        const std::vector<PuzzleBox>& differences);

// Pixels that changed away from every difference and the place of its outline and number.
int strayPixels(const Pixels& shown, const Pixels& unmarked,
                const std::vector<PuzzleBox>& differences);

// Every pixel that turned red: the marks' outlines and number tags.
std::vector<PixelPoint> newRedPixels(const Pixels& shown, const Pixels& unmarked);

}  // namespace desktop_test
