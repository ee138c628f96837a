/*
 * Picks a monitor by its squared distance to the cursor, which is zero inside it, so the search
 * can stop there.
 */
#include "picker/monitor_choice.h"

#include <algorithm>
#include <cstdint>

namespace spotwise {

namespace {

// How far a point lies outside a rectangle along one axis.
std::int64_t outside(std::int64_t v, std::int64_t low, std::int64_t high) {
    if (v < low) return low - v;
    // The high edge is exclusive: with high at 1920, 1919 is inside and 1920 is 1 away.
    if (v >= high) return v - (high - 1);
    return 0;
}

}  // namespace

std::optional<ScreenRect> monitorUnder(const std::vector<ScreenRect>& monitors, Point cursor) {
    std::optional<ScreenRect> nearest;
    std::int64_t best = 0;
    for (const ScreenRect& m : monitors) {
        if (m.right <= m.left || m.bottom <= m.top) continue;
        const std::int64_t dx = outside(cursor.x, m.left, m.right);
        const std::int64_t dy = outside(cursor.y, m.top, m.bottom);
        const std::int64_t distance = dx * dx + dy * dy;
        // The strict comparison lets the earlier monitor win a tie.
        if (!nearest || distance < best) {
            nearest = m;
            best = distance;
        }
        if (distance == 0) break;
    }
    return nearest;
}

}  // namespace spotwise
