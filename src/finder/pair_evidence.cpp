#include "finder/pair_evidence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace spotwise::finder {

namespace {

// The counterpart moved on this far, further along the way from picture 1 to picture 2 or back.
constexpr double kShift = 8;
// A point matches within this (JPEG noise in both copies), as the sides are judged.
constexpr double kTolerance = 10;
// Moved on either way, the match loses at least this share of the points with detail. Measured on
// the generated puzzles: the copies of a picture lose 26 % or more; streaks that run the way the
// copies lie apart lose nothing.
constexpr std::int32_t kLostPercent = 10;

// The grey read between pixels where the mapping falls (bilinear).
double greyBetween(const ScreenGrey& s, double fx, double fy) {
    const auto x0 = static_cast<std::int32_t>(std::floor(fx));
    const auto y0 = static_cast<std::int32_t>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    return (1 - ty) * ((1 - tx) * s.at(x0, y0) + tx * s.at(x0 + 1, y0)) +
           ty * ((1 - tx) * s.at(x0, y0 + 1) + tx * s.at(x0 + 1, y0 + 1));
}

// Picture 1's points with detail in the box, on a grid of about 64 x 48, each given with its grey
// and where the mapping takes it; a point is left out unless its neighbours and its counterpart's
// surroundings within `reach` lie on the screen.
template <typename Visit>
void forEachDetailedPoint(const ScreenGrey& s, const FineMapping& m, const PairBox& box,
                          std::int32_t reach, Visit visit) {
    const std::int32_t stepX = std::max(box.width() / 64, 1);
    const std::int32_t stepY = std::max(box.height() / 48, 1);
    for (std::int32_t y = box.top + 1; y < box.bottom; y += stepY)
        for (std::int32_t x = box.left + 1; x < box.right; x += stepX) {
            const double fx = m.mapX(x), fy = m.mapY(y);
            const auto qx = static_cast<std::int32_t>(std::floor(fx));
            const auto qy = static_cast<std::int32_t>(std::floor(fy));
            if (!s.inside(x - 1, y - 1) || !s.inside(x + 1, y + 1) ||
                !s.inside(qx - reach, qy - reach) || !s.inside(qx + reach, qy + reach))
                continue;
            const int detail = std::abs(s.at(x + 1, y) - s.at(x - 1, y)) +
                               std::abs(s.at(x, y + 1) - s.at(x, y - 1));
            if (detail >= 12) visit(s.at(x, y), fx, fy);
        }
}

}  // namespace

bool pinnedDown(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box) {
    // The way from picture 1 to picture 2, at the box's middle.
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double dx = m.mapX(cx) - cx, dy = m.mapY(cy) - cy;
    const double length = std::hypot(dx, dy);
    if (!(length >= 1)) return false;
    const double ux = kShift * dx / length, uy = kShift * dy / length;
    const auto reach = static_cast<std::int32_t>(kShift) + 2;
    std::int32_t points = 0, matchHere = 0, matchOn = 0, matchBack = 0;
    forEachDetailedPoint(s, m, box, reach, [&](int grey, double fx, double fy) {
        const int a = grey + offset;
        ++points;
        if (std::abs(a - greyBetween(s, fx, fy)) <= kTolerance) ++matchHere;
        if (std::abs(a - greyBetween(s, fx + ux, fy + uy)) <= kTolerance) ++matchOn;
        if (std::abs(a - greyBetween(s, fx - ux, fy - uy)) <= kTolerance) ++matchBack;
    });
    if (points == 0) return false;
    const std::int32_t weakest = std::max(matchOn, matchBack);
    return (matchHere - weakest) * 100 >= points * kLostPercent;
}

PixelShift bestShiftNearby(const ScreenGrey& s, const FineMapping& m, int offset,
                           const PairBox& box) {
    constexpr std::int32_t kAlong = 7, kAcross = 3;
    const std::int32_t reach = kAlong + 2;
    constexpr std::int32_t kSpanX = 2 * kAlong + 1, kSpanY = 2 * kAcross + 1;
    std::int32_t counts[kSpanY][kSpanX] = {};
    std::int32_t points = 0;
    forEachDetailedPoint(s, m, box, reach, [&](int grey, double fx, double fy) {
        ++points;
        const int a = grey + offset;
        for (std::int32_t dy = -kAcross; dy <= kAcross; ++dy)
            for (std::int32_t dx = -kAlong; dx <= kAlong; ++dx)
                if (std::abs(a - greyBetween(s, fx + dx, fy + dy)) <= kTolerance)
                    ++counts[dy + kAcross][dx + kAlong];
    });
    PixelShift best;
    std::int32_t bestCount = counts[kAcross][kAlong];
    const std::int32_t margin = points / 20;
    for (std::int32_t dy = -kAcross; dy <= kAcross; ++dy)
        for (std::int32_t dx = -kAlong; dx <= kAlong; ++dx)
            if (counts[dy + kAcross][dx + kAlong] > bestCount + margin) {
                bestCount = counts[dy + kAcross][dx + kAlong];
                best = {dx, dy};
            }
    return best;
}

}  // namespace spotwise::finder
