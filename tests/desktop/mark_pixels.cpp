/*
 * Compares a grab taken before the marks with one taken after, pixel by pixel. Red counts as a
 * mark only where it is new, so red already in the picture is not mistaken for an outline. Only
 * outlineCrossings compares the grabs' sizes; the other two functions expect both grabs to cover
 * the same area.
 */
#include "mark_pixels.h"

#include <algorithm>
#include <utility>

namespace desktop_test {

namespace {

// The found box may be a few pixels larger than the planted one; the outline lies 1-3 px outside
// the found box.
constexpr int kOutlineReach = 10;
// The tag with the mark's number sits above (or below) the outline.
constexpr int kTagReach = 16;

bool turnedRed(const Pixels& shown, const Pixels& unmarked, int x, int y) {
    return x >= 0 && y >= 0 && x < shown.width && y < shown.height && shown.at(x, y) == kMarkRed &&
           unmarked.at(x, y) != kMarkRed;
}

}  // namespace

std::optional<std::vector<PixelPoint>> outlineCrossings(const Pixels& shown, const Pixels& unmarked,
                                                        const std::vector<PuzzleBox>& differences) {
    // Equal width and equal pixel count together mean equal height.
    if (shown.data.size() != unmarked.data.size() || shown.width != unmarked.width)
        return std::nullopt;
    std::vector<PixelPoint> crossings;
    for (const PuzzleBox& d : differences) {
        for (int y = d.y; y < d.y + d.height; ++y)
            for (int x = d.x; x < d.x + d.width; ++x)
                if (shown.at(x, y) != unmarked.at(x, y)) return std::nullopt;
        const int midX = d.x + d.width / 2, midY = d.y + d.height / 2;
        const std::pair<int, int> sides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& [dx, dy] : sides) {
            // Each walk starts on the first pixel outside the box. For {24, 26, 18, 14} the middle
            // is (33, 33): left starts at x = 23 and may reach 14, right starts at x = 42.
            const int startX = dx < 0 ? d.x - 1 : dx > 0 ? d.x + d.width : midX;
            const int startY = dy < 0 ? d.y - 1 : dy > 0 ? d.y + d.height : midY;
            std::optional<PixelPoint> hit;
            for (int step = 0; step < kOutlineReach && !hit; ++step) {
                const int x = startX + dx * step, y = startY + dy * step;
                if (turnedRed(shown, unmarked, x, y)) hit = PixelPoint{x, y};
            }
            // One side without red rejects the whole result, so a caller that polls does not
            // accept half-drawn marks.
            if (!hit) return std::nullopt;
            crossings.push_back(*hit);
        }
    }
    return crossings;
}

int strayPixels(const Pixels& shown, const Pixels& unmarked,
                const std::vector<PuzzleBox>& differences) {
    int stray = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            if (shown.at(x, y) == unmarked.at(x, y)) continue;
            const bool nearMark =
                std::any_of(differences.begin(), differences.end(), [&](const PuzzleBox& d) {
                    // The tag's reach is added both above and below. For {24, 26, 18, 14} changes
                    // are allowed at x 14 to 51 and y 0 to 65.
                    return x >= d.x - kOutlineReach && x < d.x + d.width + kOutlineReach &&
                           y >= d.y - kOutlineReach - kTagReach &&
                           y < d.y + d.height + kOutlineReach + kTagReach;
                });
            if (!nearMark) ++stray;
        }
    return stray;
}

std::vector<PixelPoint> newRedPixels(const Pixels& shown, const Pixels& unmarked) {
    std::vector<PixelPoint> red;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (turnedRed(shown, unmarked, x, y)) red.push_back({x, y});
    return red;
}

}  // namespace desktop_test
