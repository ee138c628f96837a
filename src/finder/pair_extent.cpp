#include "finder/pair_extent.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace spotwise::finder {

namespace {
// Grid of screen points looked at for the rough area: one every kStep pixels.
constexpr std::int32_t kStep = 4;
// The flood steps over this many grid points that do not match (a difference, a plain patch).
constexpr std::int32_t kReach = 2;
constexpr int kTolerance = 8;
constexpr int kNearTolerance = 24;
constexpr int kLineTolerance = 4;
constexpr int kMaxSmoothStep = 6;
constexpr std::int32_t kMaxJump = 12;
// How far from the rough side the exact side is looked for.
constexpr std::int32_t kSideSearch = 8;

bool usablePair(const ScreenGrey& s, const PairMapping& m, std::int32_t x, std::int32_t y) {
    const std::int32_t qx = m.mapX(x), qy = m.mapY(y);
    if (x < 2 || y < 2 || x + 2 >= s.width() || y + 2 >= s.height()) return false;
    if (qx < 2 || qy < 2 || qx + 2 >= s.width() || qy + 2 >= s.height()) return false;
    // Under a mirror both copies match each other: picture 1 is the left one.
    return !m.flips() || qx > x;
}

}  // namespace

RepeatGrid::RepeatGrid(const ScreenGrey& s)
    : s_(s),
      w_(s.width() / kStep),
      state_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(s.height() / kStep), 0) {}

bool RepeatGrid::repeats(std::int32_t i, std::int32_t j) {
    std::uint8_t& st = state_[static_cast<std::size_t>(j) * static_cast<std::size_t>(w_) +
                              static_cast<std::size_t>(i)];
    if (st == 0) st = s_.repeatsNearby(i * kStep + kStep / 2, j * kStep + kStep / 2) ? 1 : 2;
    return st == 1;
}

namespace {

// 1 where the grid point has detail and matches its counterpart, 2 where it does not.
class MatchGrid {
  public:
    MatchGrid(const ScreenGrey& s, const PairMapping& m, RepeatGrid& repeats)
        : s_(s),
          m_(m),
          repeats_(repeats),
          w_(s.width() / kStep),
          h_(s.height() / kStep),
          state_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0) {}

    std::int32_t width() const { return w_; }
    std::int32_t height() const { return h_; }

    bool matches(std::int32_t i, std::int32_t j) {
        std::uint8_t& st = state_[static_cast<std::size_t>(j) * static_cast<std::size_t>(w_) +
                                  static_cast<std::size_t>(i)];
        if (st == 0) st = judge(i * kStep + kStep / 2, j * kStep + kStep / 2) ? 1 : 2;
        return st == 1;
    }

  private:
    bool judge(std::int32_t x, std::int32_t y) const {
        if (!usablePair(s_, m_, x, y)) return false;
        const int detail = std::abs(s_.at(x + 1, y) - s_.at(x - 1, y)) +
                           std::abs(s_.at(x, y + 1) - s_.at(x, y - 1));
        // Within the counterpart's range and not far from the counterpart itself: noise lies
        // within the range of almost any neighbourhood.
        const std::int32_t qx = m_.mapX(x), qy = m_.mapY(y);
        return detail >= 8 && std::abs(s_.at(x, y) - s_.at(qx, qy)) <= kNearTolerance &&
               s_.matchesAround(x, y, qx, qy, kTolerance, 1) &&
               !repeats_.repeats(x / kStep, y / kStep);
    }

    const ScreenGrey& s_;
    PairMapping m_;
    RepeatGrid& repeats_;
    std::int32_t w_, h_;
    std::vector<std::uint8_t> state_;
};

struct Region {
    std::int32_t cells = 0;
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;  // grid units, inclusive
};

// The largest area of matching grid points reachable from the seeds.
Region largestRegion(MatchGrid& grid, const std::vector<ScreenPoint>& seeds) {
    const std::int32_t w = grid.width(), h = grid.height();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    auto index = [w](std::int32_t i, std::int32_t j) {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(i);
    };
    Region best;
    std::deque<ScreenPoint> queue;
    for (const ScreenPoint& seed : seeds) {
        const std::int32_t si = seed.x / kStep, sj = seed.y / kStep;
        if (si < 0 || sj < 0 || si >= w || sj >= h || seen[index(si, sj)]) continue;
        seen[index(si, sj)] = 1;
        if (!grid.matches(si, sj)) continue;
        Region r{0, si, sj, si, sj};
        queue.push_back({si, sj});
        // Both copies must fit on the screen: an area over half of it is noise or background,
        // and is left as soon as it gets that large.
        const std::int32_t most = w * h / 2;
        while (!queue.empty() && r.cells <= most) {
            const ScreenPoint c = queue.front();
            queue.pop_front();
            ++r.cells;
            r.left = std::min(r.left, c.x);
            r.right = std::max(r.right, c.x);
            r.top = std::min(r.top, c.y);
            r.bottom = std::max(r.bottom, c.y);
            for (std::int32_t dj = -kReach; dj <= kReach; ++dj)
                for (std::int32_t di = -kReach; di <= kReach; ++di) {
                    const std::int32_t i = c.x + di, j = c.y + dj;
                    if (i < 0 || j < 0 || i >= w || j >= h || seen[index(i, j)]) continue;
                    if (!grid.matches(i, j)) continue;
                    seen[index(i, j)] = 1;
                    queue.push_back({i, j});
                }
        }
        if (r.cells > most) return {};
        if (r.cells > best.cells) best = r;
    }
    return best;
}

// Whether the values repeat almost exactly with a short period, as along a tiled background or
// stripes: such a line matches a copy of itself at many places, so its match says nothing.
bool periodic(const std::vector<int>& v) {
    constexpr std::size_t kLongestPeriod = 100;
    if (v.size() < 2 * kLongestPeriod) return false;
    // A smooth line repeats at any short shift: only a line with detail can be a tiling.
    std::int64_t detail = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) detail += std::abs(v[i] - v[i + 1]);
    const auto n = static_cast<std::int64_t>(v.size());
    if (detail < n) return false;
    for (std::size_t k = 2; k <= kLongestPeriod; ++k) {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i + k < v.size(); ++i) sum += std::abs(v[i] - v[i + k]);
        // Nearly the same values one period on, allowing for a gradient under the tiling.
        const auto m = static_cast<std::int64_t>(v.size() - k);
        if (sum <= 2 * m && sum * n <= detail * m) return true;
    }
    return false;
}

// Picture 1 cannot be wider (side by side) or taller (stacked) than the distance to its copy,
// nor reach the mirror's axis: an area that does has run on into the copy or the background, and
// is cut to the part of that size with the most matching points.
PairBox withinSpan(MatchGrid& grid, const PairMapping& m, PairBox b) {
    const bool across = m.mode != PairMode::stacked && m.mode != PairMode::mirroredStacked;
    std::int32_t limit = 0;
    if (m.mode == PairMode::sideBySide) limit = std::abs(m.a);
    if (m.mode == PairMode::stacked || m.mode == PairMode::mirroredStacked) limit = std::abs(m.b);
    if (m.mode == PairMode::mirrored) {
        b.right = std::min(b.right, (m.a - 1) / 2);
        return b;
    }
    const std::int32_t span = across ? b.width() : b.height();
    if (span <= limit) return b;
    // Matching points per grid column (or row) of the box.
    const std::int32_t from = (across ? b.left : b.top) / kStep;
    const std::int32_t to = (across ? b.right : b.bottom) / kStep;
    std::vector<std::int32_t> counts(static_cast<std::size_t>(to - from + 1), 0);
    for (std::int32_t u = from; u <= to; ++u)
        for (std::int32_t v = (across ? b.top : b.left) / kStep;
             v <= (across ? b.bottom : b.right) / kStep; ++v)
            if (across ? grid.matches(u, v) : grid.matches(v, u))
                ++counts[static_cast<std::size_t>(u - from)];
    const std::int32_t window = std::max(limit / kStep, 1);
    std::int32_t best = 0, bestAt = from, sum = 0;
    for (std::int32_t u = from; u <= to; ++u) {
        sum += counts[static_cast<std::size_t>(u - from)];
        if (u - from >= window) sum -= counts[static_cast<std::size_t>(u - from - window)];
        if (sum > best) {
            best = sum;
            bestAt = std::max(u - window + 1, from);
        }
    }
    const std::int32_t start = bestAt * kStep;
    const std::int32_t end = std::min((bestAt + window) * kStep, start + limit) - 1;
    if (across) {
        b.left = std::max(b.left, start);
        b.right = std::min(b.right, end);
    } else {
        b.top = std::max(b.top, start);
        b.bottom = std::min(b.bottom, end);
    }
    return b;
}

// Whether the line is made of flat runs with steps between them, as drawn backgrounds, tiles and
// gradients are; along a photograph's line, compressed, neighbours rarely have the same value.
bool drawn(const std::vector<int>& v, int range) {
    if (range < 20 || v.size() < 16) return false;
    std::size_t same = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        if (v[i] == v[i + 1]) ++same;
    return same * 10 >= (v.size() - 1) * 8;
}

// A line of the box: a column at `at` from `from` to `to` when !horizontal, else a row.
struct LineVerdict {
    bool content = false;  // matches its counterpart and is not plain
    bool smooth = false;   // little change from pixel to pixel along it
};

LineVerdict judgeLine(const ScreenGrey& s, const PairMapping& m, bool horizontal, std::int32_t at,
                      std::int32_t from, std::int32_t to) {
    std::int32_t n = 0, agree = 0;
    int lo = 255, hi = 0;
    std::int64_t detail = 0;
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(std::max(to - from + 1, 0)));
    for (std::int32_t i = from; i <= to; ++i) {
        const std::int32_t x = horizontal ? i : at, y = horizontal ? at : i;
        if (!usablePair(s, m, x, y)) return {};
        const std::int32_t qx = m.mapX(x), qy = m.mapY(y);
        const int a = s.at(x, y);
        if (!values.empty()) detail += std::abs(a - values.back());
        values.push_back(a);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        ++n;
        if (s.matchesAround(x, y, qx, qy, kLineTolerance, 1)) ++agree;
    }
    if (n == 0) return {};
    // A frame line or a plain background is all one value; JPEG noise alone spreads a picture's
    // plainest line wider than this.
    if (hi - lo <= 4 || periodic(values) || drawn(values, hi - lo)) return {};
    // A smooth line (a sky) matches anywhere nearby, so only a close match all along counts.
    if (detail < n) return {agree * 100 >= n * 85, true};
    return {agree * 10 >= n * 8, false};
}

bool apart(const PairMapping& m, const PairBox& b) {
    switch (m.mode) {
        case PairMode::sideBySide:
            return std::abs(m.a) >= b.width();
        case PairMode::stacked:
            return std::abs(m.b) >= b.height();
        case PairMode::mirrored:
            return m.a - b.right - b.left >= b.width();
        case PairMode::mirroredStacked:
            return std::abs(m.b) >= b.height();
    }
    return false;
}

// Side 0 left, 1 top, 2 right, 3 bottom: the line at `at` across the box's middle 80 %.
LineVerdict sideLine(const ScreenGrey& s, const PairMapping& m, const PairBox& b, int side,
                     std::int32_t at) {
    const std::int32_t trimX = b.width() / 10, trimY = b.height() / 10;
    if (side == 0 || side == 2) return judgeLine(s, m, false, at, b.top + trimY, b.bottom - trimY);
    return judgeLine(s, m, true, at, b.left + trimX, b.right - trimX);
}

// Mean absolute difference between two parallel lines across the box's middle 80 %.
int lineStep(const ScreenGrey& s, const PairBox& b, int side, std::int32_t at1, std::int32_t at2) {
    const bool horizontal = side == 1 || side == 3;
    const std::int32_t from = horizontal ? b.left + b.width() / 10 : b.top + b.height() / 10;
    const std::int32_t to = horizontal ? b.right - b.width() / 10 : b.bottom - b.height() / 10;
    std::int64_t sum = 0, n = 0;
    for (std::int32_t i = from; i <= to; ++i) {
        const std::int32_t x1 = horizontal ? i : at1, y1 = horizontal ? at1 : i;
        const std::int32_t x2 = horizontal ? i : at2, y2 = horizontal ? at2 : i;
        if (!s.inside(x1, y1) || !s.inside(x2, y2)) continue;
        sum += std::abs(s.at(x1, y1) - s.at(x2, y2));
        ++n;
    }
    return n > 0 ? static_cast<int>(sum / n) : 255;
}

std::int32_t& sideOf(PairBox& b, int side) {
    return side == 0 ? b.left : side == 1 ? b.top : side == 2 ? b.right : b.bottom;
}

// The side moved onto the outermost line from which on three lines inward are content, looked
// for near the rough side, then out over further content lines while the copies stay apart.
void settleSide(const ScreenGrey& s, const PairMapping& m, PairBox& b, int side) {
    const std::int32_t inward = side < 2 ? 1 : -1;
    const std::int32_t rough = sideOf(b, side);
    std::int32_t found = rough;
    bool any = false;
    for (std::int32_t k = -kSideSearch; k <= kSideSearch && !any; ++k) {
        const std::int32_t at = rough + inward * k;
        bool run = true;
        for (std::int32_t r = 0; r < 3 && run; ++r)
            run = sideLine(s, m, b, side, at + inward * r).content;
        if (run) {
            found = at;
            any = true;
        }
    }
    if (!any) return;
    sideOf(b, side) = found;
    for (int step = 0; step < 1 << 15; ++step) {
        // The next content line within a short jump: a difference lying along the side spoils
        // a few lines without ending the picture.
        bool moved = false;
        for (std::int32_t jump = 1; jump <= kMaxJump && !moved; ++jump) {
            PairBox next = b;
            sideOf(next, side) -= inward * jump;
            if (!apart(m, next)) break;
            const LineVerdict v = sideLine(s, m, b, side, sideOf(next, side));
            if (!v.content) continue;
            // A smooth line (a sky, or a gradient background beside the picture) only continues
            // the picture when it carries on from the line before it without a step.
            if (v.smooth && lineStep(s, b, side, sideOf(next, side) + inward, sideOf(next, side)) >
                                kMaxSmoothStep)
                continue;
            // A jump must land on two content lines in a row.
            if (jump > 1) {
                PairBox after = next;
                sideOf(after, side) -= inward;
                if (!apart(m, after) || !sideLine(s, m, b, side, sideOf(after, side)).content)
                    continue;
            }
            b = next;
            moved = true;
        }
        if (!moved) break;
    }
}

// Most points of the box with detail match their counterpart, spread over most of its rows:
// icons in a grid leave most rows of their common box plain.
bool holdsTogether(const ScreenGrey& s, const PairMapping& m, const PairBox& b) {
    std::int32_t detailed = 0, agree = 0, rowsWithDetail = 0, rows = 0;
    const std::int32_t stepX = std::max(b.width() / 64, 1);
    const std::int32_t stepY = std::max(b.height() / 48, 1);
    for (std::int32_t y = b.top + 2; y < b.bottom - 1; y += stepY) {
        bool detail = false;
        ++rows;
        for (std::int32_t x = b.left + 2; x < b.right - 1; x += stepX) {
            if (!usablePair(s, m, x, y)) return false;
            const int t = std::abs(s.at(x + 1, y) - s.at(x - 1, y)) +
                          std::abs(s.at(x, y + 1) - s.at(x, y - 1));
            if (t < 12) continue;
            detail = true;
            ++detailed;
            if (std::abs(s.at(x, y) - s.at(m.mapX(x), m.mapY(y))) <= kNearTolerance &&
                s.matchesAround(x, y, m.mapX(x), m.mapY(y), kTolerance))
                ++agree;
        }
        if (detail) ++rowsWithDetail;
    }
    return detailed >= 64 && agree * 10 >= detailed * 7 && rowsWithDetail * 2 >= rows;
}

}  // namespace

std::optional<PairBox> pictureExtent(const ScreenGrey& screen, RepeatGrid& repeats,
                                     const PairMapping& mapping,
                                     const std::vector<ScreenPoint>& seeds, std::int32_t minWidth,
                                     std::int32_t minHeight) {
    MatchGrid grid(screen, mapping, repeats);
    const Region r = largestRegion(grid, seeds);
    if (r.cells == 0) return std::nullopt;
    PairBox b{r.left * kStep + kStep / 2, r.top * kStep + kStep / 2, r.right * kStep + kStep / 2,
              r.bottom * kStep + kStep / 2};
    b = withinSpan(grid, mapping, b);
    if (b.width() < minWidth / 2 || b.height() < minHeight / 2) return std::nullopt;
    for (int pass = 0; pass < 2; ++pass)
        for (int side = 0; side < 4; ++side) settleSide(screen, mapping, b, side);
    if (b.width() < minWidth || b.height() < minHeight || !apart(mapping, b) ||
        !holdsTogether(screen, mapping, b))
        return std::nullopt;
    return b;
}

}  // namespace spotwise::finder
