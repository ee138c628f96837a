#include "finder/fine_mapping.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace spotwise::finder {

namespace {

constexpr std::int32_t kReach = 3;
constexpr std::int32_t kSpan = 2 * kReach + 1;

struct Shift {
    double dx = 0, dy = 0;
};

// Cost of every shift of the counterpart of a square patch around (cx, cy), judged by steps
// rather than values so that a brightness change between the copies does not count.
std::optional<Shift> bestShift(const ScreenGrey& s, const PairMapping& m, std::int32_t cx,
                               std::int32_t cy, std::int32_t half) {
    const std::int32_t sign = m.flips() ? -1 : 1;
    // Every point read, for every shift: picture 1's patch and the step right and down from each
    // of its points; picture 2's counterparts within kReach, and theirs. Any of them off the
    // screen and the patch measures nothing.
    const std::int32_t qxA = m.mapX(cx - half), qxB = m.mapX(cx + half);
    const std::int32_t qxLow = std::min(qxA, qxB) - kReach, qxHigh = std::max(qxA, qxB) + kReach;
    const std::int32_t qyLow = m.mapY(cy - half) - kReach, qyHigh = m.mapY(cy + half) + kReach;
    if (!s.inside(cx - half, cy - half) || !s.inside(cx + half + 1, cy + half + 1) ||
        !s.inside(qxLow - 1, qyLow) || !s.inside(qxHigh + 1, qyHigh + 1))
        return std::nullopt;
    // The steps, each worked out once rather than once per shift. Picture 2's are kept by the
    // picture-1 point they face at a shift of nothing: (x, y) meets them at (x + sign da, y + db)
    // under the shift (da, db), as mapX(x) + da = mapX(x + sign da).
    const std::int32_t side = 2 * half + 1, wide = side + 2 * kReach;
    std::vector<int> ownX(static_cast<std::size_t>(side * side)),
        ownY(static_cast<std::size_t>(side * side));
    std::vector<int> theirX(static_cast<std::size_t>(wide * wide)),
        theirY(static_cast<std::size_t>(wide * wide));
    for (std::int32_t j = 0; j < side; ++j)
        for (std::int32_t i = 0; i < side; ++i) {
            const std::int32_t x = cx - half + i, y = cy - half + j;
            const int p = s.at(x, y);
            const auto k = static_cast<std::size_t>(j) * static_cast<std::size_t>(side) +
                           static_cast<std::size_t>(i);
            ownX[k] = s.at(x + 1, y) - p;
            ownY[k] = s.at(x, y + 1) - p;
        }
    for (std::int32_t j = 0; j < wide; ++j)
        for (std::int32_t i = 0; i < wide; ++i) {
            const std::int32_t qx = m.mapX(cx - half - kReach + i);
            const std::int32_t qy = m.mapY(cy - half - kReach + j);
            const int q = s.at(qx, qy);
            const auto k = static_cast<std::size_t>(j) * static_cast<std::size_t>(wide) +
                           static_cast<std::size_t>(i);
            theirX[k] = s.at(qx + sign, qy) - q;
            theirY[k] = s.at(qx, qy + 1) - q;
        }
    std::array<std::int64_t, kSpan * kSpan> cost{};
    for (std::int32_t db = -kReach; db <= kReach; ++db)
        for (std::int32_t da = -kReach; da <= kReach; ++da) {
            std::int64_t sum = 0;
            for (std::int32_t j = 0; j < side; ++j) {
                const int* ox = ownX.data() + j * side;
                const int* oy = ownY.data() + j * side;
                const std::int32_t from = (j + kReach + db) * wide + kReach + sign * da;
                const int* tx = theirX.data() + from;
                const int* ty = theirY.data() + from;
                int row = 0;
                for (std::int32_t i = 0; i < side; ++i)
                    row += std::abs(ox[i] - tx[i]) + std::abs(oy[i] - ty[i]);
                sum += row;
            }
            const std::int32_t index = (db + kReach) * kSpan + da + kReach;
            cost[static_cast<std::size_t>(index)] = sum;
        }
    auto at = [&](std::int32_t da, std::int32_t db) {
        const std::int32_t index = (db + kReach) * kSpan + da + kReach;
        return static_cast<double>(cost[static_cast<std::size_t>(index)]);
    };
    std::int32_t bestA = 0, bestB = 0;
    for (std::int32_t db = -kReach; db <= kReach; ++db)
        for (std::int32_t da = -kReach; da <= kReach; ++da)
            if (at(da, db) < at(bestA, bestB)) {
                bestA = da;
                bestB = db;
            }
    // A patch without detail, or one whose best fit is hardly better than the rest (a repeated
    // pattern, a difference lying there), measures nothing.
    std::array<double, kSpan * kSpan> sorted{};
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<double>(cost[i]);
    std::nth_element(sorted.begin(), sorted.begin() + kSpan * kSpan / 2, sorted.end());
    const double median = sorted[kSpan * kSpan / 2];
    const double pixels = static_cast<double>((2 * half + 1) * (2 * half + 1));
    if (median < 4 * pixels || at(bestA, bestB) * 2 > median) return std::nullopt;
    // A fraction of a pixel from a parabola through the best and its neighbours.
    auto vertex = [](double before, double best, double after) {
        const double curve = before - 2 * best + after;
        return curve > 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
    };
    Shift shift{static_cast<double>(bestA), static_cast<double>(bestB)};
    if (std::abs(bestA) < kReach)
        shift.dx += vertex(at(bestA - 1, bestB), at(bestA, bestB), at(bestA + 1, bestB));
    if (std::abs(bestB) < kReach)
        shift.dy += vertex(at(bestA, bestB - 1), at(bestA, bestB), at(bestA, bestB + 1));
    return shift;
}

}  // namespace

FineMapping measureFineMapping(const ScreenGrey& s, const PairMapping& coarse, const PairBox& box) {
    FineMapping fine = FineMapping::of(coarse);
    const std::int32_t half = std::clamp(std::min(box.width(), box.height()) / 12, 6, 16);
    const std::int32_t midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
    const std::int32_t x1 = box.left + box.width() / 6, x2 = box.right - box.width() / 6;
    const std::int32_t y1 = box.top + box.height() / 6, y2 = box.bottom - box.height() / 6;
    const auto left = bestShift(s, coarse, x1, midY, half);
    const auto right = bestShift(s, coarse, x2, midY, half);
    const auto top = bestShift(s, coarse, midX, y1, half);
    const auto bottom = bestShift(s, coarse, midX, y2, half);
    const double sign = coarse.flips() ? -1.0 : 1.0;
    // Picture 2 is drawn at most a few percent larger or smaller: anything else is a bad reading.
    constexpr double kMostScale = 0.03;
    if (left && right && x2 > x1) {
        const double q1 = coarse.mapX(x1) + left->dx, q2 = coarse.mapX(x2) + right->dx;
        const double k = (q2 - q1) / (x2 - x1);
        if (std::abs(std::abs(k) - 1) <= kMostScale && k * sign > 0) {
            fine.kx = k;
            fine.ox = q1 - k * x1;
        }
    } else if (left || right) {
        fine.ox += (left ? left : right)->dx;
    }
    if (top && bottom && y2 > y1) {
        const double q1 = coarse.mapY(y1) + top->dy, q2 = coarse.mapY(y2) + bottom->dy;
        const double k = (q2 - q1) / (y2 - y1);
        if (std::abs(k - 1) <= kMostScale) {
            fine.ky = k;
            fine.oy = q1 - k * y1;
        }
    } else if (top || bottom) {
        fine.oy += (top ? top : bottom)->dy;
    }
    return fine;
}

}  // namespace spotwise::finder
