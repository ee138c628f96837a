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

namespace {

// A shift along the streaks is taken when it lines the ends up this many times (in halves)
// better than the placement as it is.
constexpr std::int64_t kClearlyBetterHalves = 3;
// Lines summed into a profile, at most: evenly spread over the area.
constexpr std::int32_t kProfileLines = 48;

// Per column `lo`..`hi` (`alongRows`; else per row), the steps from it to the next one, summed
// over at most kProfileLines of the lines `from`..`to` of the other way.
std::vector<std::int64_t> stepProfile(const ScreenGrey& s, bool alongRows, std::int32_t lo,
                                      std::int32_t hi, std::int32_t from, std::int32_t to) {
    std::vector<std::int64_t> profile(static_cast<std::size_t>(std::max(hi - lo + 1, 0)), 0);
    const std::int32_t across = alongRows ? s.width() : s.height();
    const std::int32_t along = alongRows ? s.height() : s.width();
    const std::int32_t first = std::max(lo, 0), last = std::min(hi, across - 2);
    const std::int32_t step = std::max((to - from) / kProfileLines, 1);
    for (std::int32_t j = std::max(from, 0); j <= std::min(to, along - 1); j += step)
        for (std::int32_t i = first; i <= last; ++i) {
            const int here = alongRows ? s.at(i, j) : s.at(j, i);
            const int next = alongRows ? s.at(i + 1, j) : s.at(j, i + 1);
            profile[static_cast<std::size_t>(i - lo)] += std::abs(here - next);
        }
    return profile;
}

}  // namespace

PairMapping alignedAtEnds(const ScreenGrey& s, const PairMapping& m,
                          const std::vector<ScreenPoint>& seeds) {
    if (seeds.empty() || m.flips()) return m;
    constexpr std::int32_t kMost = 8;
    std::int32_t left = s.width(), top = s.height(), right = -1, bottom = -1;
    for (const ScreenPoint& p : seeds) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Copies stacked were placed across streaks along the rows, copies side by side across
    // streaks down the columns. The streaks hardly step along themselves; the picture's ends and
    // its frame step sharply. The profile runs over the seeds' area and a quarter as far again
    // either side, to take the ends in.
    const bool alongRows = m.mode == PairMode::stacked;
    const std::int32_t from = alongRows ? top : left, to = alongRows ? bottom : right;
    const std::int32_t span = alongRows ? right - left : bottom - top;
    const std::int32_t lo = (alongRows ? left : top) - span / 4 - kMost;
    const std::int32_t hi = (alongRows ? right : bottom) + span / 4 + kMost;
    const std::int32_t shiftAlong = alongRows ? m.a : m.b, shiftAcross = alongRows ? m.b : m.a;
    const std::vector<std::int64_t> one = stepProfile(s, alongRows, lo, hi, from, to);
    const std::vector<std::int64_t> two =
        stepProfile(s, alongRows, lo + shiftAlong - kMost, hi + shiftAlong + kMost,
                    from + shiftAcross, to + shiftAcross);
    // How much of picture 1's steps picture 2's, moved on by d, has too.
    std::int64_t shared[2 * kMost + 1] = {};
    for (std::int32_t d = -kMost; d <= kMost; ++d)
        for (std::size_t i = 0; i < one.size(); ++i)
            shared[d + kMost] += std::min(one[i], two[i + static_cast<std::size_t>(kMost + d)]);
    std::int32_t best = 0;
    for (std::int32_t d = -kMost; d <= kMost; ++d)
        if (shared[d + kMost] > shared[best + kMost]) best = d;
    if (best == 0 || 2 * shared[best + kMost] < kClearlyBetterHalves * shared[kMost]) return m;
    PairMapping moved = m;
    (alongRows ? moved.a : moved.b) += best;
    return moved;
}

}  // namespace spotwise::finder
