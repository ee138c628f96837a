#include "finder/pair_extent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "finder/block_evidence.h"
#include "finder/pair_evidence.h"
#include "finder/picture_sides.h"

namespace spotwise::finder {

namespace {
// Grid of screen points looked at for the rough area: one every kStep pixels.
constexpr std::int32_t kStep = 4;
// The flood steps over this many grid points that do not match (a difference, a plain patch).
constexpr std::int32_t kReach = 2;
constexpr int kTolerance = 8;
constexpr int kNearTolerance = 24;
// Of the lines across an area found on the blocks, at least this share (percent) is content: a
// picture's own measured 97-100 %, backdrops that match a copy of themselves 39-75 %.
constexpr int kContentShare = 85;
// The same over the rough area, before its sides are settled: the pictures found on the blocks
// measured 100 % there (their rough areas lie within a few pixels of the picture's).
constexpr int kRoughContentShare = 90;
// The share of content lines a box given by an outline shows under the placement as given,
// before the placement is measured.
constexpr int kRoughBoxShare = 40;
// The share a box given by an outline shows under the measured placement: the outline bounds
// the picture already, and a dark or pale picture carries plain lines along its smooth parts.
constexpr int kOutlinedContentShare = 80;
// A box whose lines match the box a placement further on this much (percent) repeats there.
constexpr int kNotRepeatedShare = 50;

bool usablePair(const ScreenGrey& s, const PairMapping& m, std::int32_t x, std::int32_t y) {
    const std::int32_t qx = m.mapX(x), qy = m.mapY(y);
    if (x < 2 || y < 2 || x + 2 >= s.width() || y + 2 >= s.height()) return false;
    if (qx < 2 || qy < 2 || qx + 2 >= s.width() || qy + 2 >= s.height()) return false;
    // Under a mirror side by side both copies match each other: picture 1 is the left one.
    return m.mode != PairMode::mirrored || qx > x;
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
    MatchGrid(const ScreenGrey& s, const PairMapping& m, int offset, RepeatGrid& repeats)
        : s_(s),
          m_(m),
          offset_(offset),
          repeats_(repeats),
          w_(s.width() / kStep),
          h_(s.height() / kStep),
          state_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0) {}

    std::int32_t width() const { return w_; }
    std::int32_t height() const { return h_; }
    static constexpr std::int32_t kStride = kStep;
    static ScreenPoint cellOf(const ScreenPoint& p) { return {p.x / kStep, p.y / kStep}; }
    static constexpr bool kEndsInside = false;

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
        if (detail < 8 || !s_.matchesAround(x, y, qx, qy, kTolerance, 1, offset_)) return false;
        // Most of the 3 x 3 neighbourhood near its counterpart too: a single point of noise lies
        // within the range of almost any neighbourhood, nine of them rarely.
        int near = 0;
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const std::int32_t cx = m_.flips() ? qx - dx : qx + dx;
                if (std::abs(s_.at(x + dx, y + dy) + offset_ - s_.at(cx, qy + dy)) <=
                    kNearTolerance)
                    ++near;
            }
        return near >= 7 && !repeats_.repeats(x / kStep, y / kStep);
    }

    const ScreenGrey& s_;
    PairMapping m_;
    int offset_;
    RepeatGrid& repeats_;
    std::int32_t w_, h_;
    std::vector<std::uint8_t> state_;
};

// 1 where the window of 16 x 16 px at a grid point (every 8 px) has shapes of its own and they
// match its counterpart's, 2 where not.
class WindowGrid {
  public:
    WindowGrid(const BlockSums& sums, const PairMapping& m, int offset)
        : sums_(sums),
          m_(FineMapping::of(m)),
          offset_(offset),
          w_(std::max((sums.grey().width() - kWindow) / kStride + 1, 0)),
          h_(std::max((sums.grey().height() - kWindow) / kStride + 1, 0)),
          state_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0) {}

    static constexpr std::int32_t kStride = kWindow / 2;
    std::int32_t width() const { return w_; }
    std::int32_t height() const { return h_; }
    // The window around a screen point: the one whose middle lies nearest.
    static ScreenPoint cellOf(const ScreenPoint& p) {
        return {std::max(p.x / kStride - 1, 0), std::max(p.y / kStride - 1, 0)};
    }

    // A picture ends on all four sides before the screen does: an area that runs to the screen's
    // edge has run on over the backdrop, and is given up there.
    static constexpr bool kEndsInside = true;
    bool onEdge(std::int32_t i, std::int32_t j) const {
        return i == 0 || j == 0 || i == w_ - 1 || j == h_ - 1;
    }

    // A box's sides reach into the windows beyond its last ones: those are outside the grid.
    bool matches(std::int32_t i, std::int32_t j) {
        if (i < 0 || j < 0 || i >= w_ || j >= h_) return false;
        std::uint8_t& st = state_[static_cast<std::size_t>(j) * static_cast<std::size_t>(w_) +
                                  static_cast<std::size_t>(i)];
        if (st == 0) st = shapedAndMatching(sums_, m_, offset_, i * kStride, j * kStride) ? 1 : 2;
        return st == 1;
    }

  private:
    const BlockSums& sums_;
    FineMapping m_;
    int offset_;
    std::int32_t w_, h_;
    std::vector<std::uint8_t> state_;
};

struct Region {
    std::int32_t cells = 0;
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;  // grid units, inclusive
};

// The largest area of matching grid points reachable from the seeds, stepping over up to `reach`
// grid points that do not match.
template <typename Grid>
Region largestRegion(Grid& grid, const std::vector<ScreenPoint>& seeds, std::int32_t reach) {
    const std::int32_t w = grid.width(), h = grid.height();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    auto index = [w](std::int32_t i, std::int32_t j) {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(i);
    };
    Region best;
    std::deque<ScreenPoint> queue;
    for (const ScreenPoint& seed : seeds) {
        const ScreenPoint cell = Grid::cellOf(seed);
        const std::int32_t si = cell.x, sj = cell.y;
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
            // The neighbours on the grid, in the same order as row by row over the whole reach.
            const std::int32_t fromI = std::max(c.x - reach, 0), toI = std::min(c.x + reach, w - 1);
            const std::int32_t fromJ = std::max(c.y - reach, 0), toJ = std::min(c.y + reach, h - 1);
            for (std::int32_t j = fromJ; j <= toJ; ++j) {
                std::uint8_t* seenRow = seen.data() + index(0, j);
                for (std::int32_t i = fromI; i <= toI; ++i) {
                    if (seenRow[i] || !grid.matches(i, j)) continue;
                    if constexpr (Grid::kEndsInside) {
                        if (grid.onEdge(i, j)) return {};
                    }
                    seenRow[i] = 1;
                    queue.push_back({i, j});
                }
            }
        }
        if (r.cells > most) return {};
        if (r.cells > best.cells) best = r;
    }
    return best;
}

// Picture 1 cannot be wider (side by side) or taller (stacked) than the distance to its copy,
// nor reach the mirror's axis: an area that does has run on into the copy or the background, and
// is cut to the part of that size with the most matching points.
template <typename Grid>
PairBox withinSpan(Grid& grid, const PairMapping& m, PairBox b) {
    constexpr std::int32_t kCell = Grid::kStride;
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
    const std::int32_t from = (across ? b.left : b.top) / kCell;
    const std::int32_t to = (across ? b.right : b.bottom) / kCell;
    std::vector<std::int32_t> counts(static_cast<std::size_t>(to - from + 1), 0);
    for (std::int32_t u = from; u <= to; ++u)
        for (std::int32_t v = (across ? b.top : b.left) / kCell;
             v <= (across ? b.bottom : b.right) / kCell; ++v)
            if (across ? grid.matches(u, v) : grid.matches(v, u))
                ++counts[static_cast<std::size_t>(u - from)];
    const std::int32_t window = std::max(limit / kCell, 1);
    std::int32_t best = 0, bestAt = from, sum = 0;
    for (std::int32_t u = from; u <= to; ++u) {
        sum += counts[static_cast<std::size_t>(u - from)];
        if (u - from >= window) sum -= counts[static_cast<std::size_t>(u - from - window)];
        if (sum > best) {
            best = sum;
            bestAt = std::max(u - window + 1, from);
        }
    }
    const std::int32_t start = bestAt * kCell;
    const std::int32_t end = std::min((bestAt + window) * kCell, start + limit) - 1;
    if (across) {
        b.left = std::max(b.left, start);
        b.right = std::min(b.right, end);
    } else {
        b.top = std::max(b.top, start);
        b.bottom = std::min(b.bottom, end);
    }
    return b;
}

// Most points of the box with detail match their counterpart, spread over most of its rows:
// icons in a grid leave most rows of their common box plain.
bool holdsTogether(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& b) {
    std::int32_t detailed = 0, agree = 0, rowsWithDetail = 0, rows = 0;
    const std::int32_t stepX = std::max(b.width() / 64, 1);
    const std::int32_t stepY = std::max(b.height() / 48, 1);
    for (std::int32_t y = b.top + 2; y < b.bottom - 1; y += stepY) {
        bool detail = false;
        ++rows;
        for (std::int32_t x = b.left + 2; x < b.right - 1; x += stepX) {
            const std::int32_t qx = m.pixelX(x), qy = m.pixelY(y);
            if (!s.inside(x - 2, y - 2) || !s.inside(x + 2, y + 2) || !s.inside(qx - 2, qy - 2) ||
                !s.inside(qx + 2, qy + 2))
                return false;
            const int t = std::abs(s.at(x + 1, y) - s.at(x - 1, y)) +
                          std::abs(s.at(x, y + 1) - s.at(x, y - 1));
            if (t < 12) continue;
            detail = true;
            ++detailed;
            if (std::abs(s.at(x, y) + offset - s.at(qx, qy)) <= kNearTolerance &&
                s.matchesAround(x, y, qx, qy, kTolerance, 1, offset))
                ++agree;
        }
        if (detail) ++rowsWithDetail;
    }
    return detailed >= 64 && agree * 10 >= detailed * 7 && rowsWithDetail * 2 >= rows;
}

struct Settled {
    PairBox box;
    int offset = 0;  // the brightness picture 2 adds
};

// The sides settled from `rough` on the picture's exact content lines, under the mapping and
// brightness offset measured there.
struct SettledSides {
    FineMapping fine;
    int offset = 0;
    PairBox box;
};
std::optional<SettledSides> sidesFrom(const ScreenGrey& screen, const PairMapping& mapping,
                                      const PairBox& rough) {
    const FineMapping fine = measureFineMapping(screen, mapping, rough);
    const int offset = brightnessOffset(screen, fine, rough);
    const std::optional<PairBox> b = settleSides(screen, fine, offset, rough);
    if (!b) return std::nullopt;
    return SettledSides{fine, offset, *b};
}

// The sides settled from `rough`, if the box then passes every check of a pair.
std::optional<Settled> settled(const ScreenGrey& screen, const PairMapping& mapping,
                               const PairBox& rough, std::int32_t minWidth,
                               std::int32_t minHeight) {
    const std::optional<SettledSides> sides = sidesFrom(screen, mapping, rough);
    if (!sides) return std::nullopt;
    const FineMapping& fine = sides->fine;
    const int offset = sides->offset;
    const PairBox& b = sides->box;
    auto together = [&](const PairBox& box) {
        return box.width() >= minWidth && box.height() >= minHeight && apart(fine, box) &&
               holdsTogether(screen, fine, offset, box);
    };
    // The sides moved out to where the picture ends. Where the box no longer holds together
    // there, the move ran on over a backdrop that matches its copy's, and the settled sides
    // stand.
    PairBox box = extendToEnds(screen, fine, offset, retractToEdges(screen, fine, offset, b));
    if (!together(box)) box = b;
    if (!together(box) || !pinnedDown(screen, fine, offset, box)) return std::nullopt;
    return Settled{box, offset};
}

// The brightness picture 2 adds, from the seeds: the floods compare values.
int seedsOffset(const ScreenGrey& screen, const PairMapping& mapping,
                const std::vector<ScreenPoint>& seeds) {
    std::vector<int> offsets;
    for (const ScreenPoint& p : seeds) {
        const std::int32_t qx = mapping.mapX(p.x), qy = mapping.mapY(p.y);
        if (screen.inside(p.x, p.y) && screen.inside(qx, qy))
            offsets.push_back(screen.at(qx, qy) - screen.at(p.x, p.y));
    }
    int seedOffset = 0;
    if (!offsets.empty()) {
        const auto middle = offsets.begin() + static_cast<std::ptrdiff_t>(offsets.size() / 2);
        std::nth_element(offsets.begin(), middle, offsets.end());
        seedOffset = std::clamp(*middle, -32, 32);
    }
    return seedOffset;
}

// Settled from the rough area of the blocks' flood, and judged on the blocks: the picture's
// points with detail are too few or too alike for the checks on single points.
std::optional<PictureExtent> settledOnBlocks(const ScreenGrey& screen, const BlockSums& sums,
                                             const PairMapping& mapping, const PairBox& rough,
                                             std::int32_t minWidth, std::int32_t minHeight,
                                             bool reachEdges) {
    const std::optional<SettledSides> sides = sidesFrom(screen, mapping, rough);
    if (!sides) return std::nullopt;
    const FineMapping& fine = sides->fine;
    const int offset = sides->offset;
    const PairBox b = reachEdges ? reachClearEdges(screen, fine, offset, sides->box) : sides->box;
    if (b.width() < minWidth || b.height() < minHeight || !apart(fine, b)) return std::nullopt;
    const BlockTally t = tallyWindows(sums, fine, offset, b);
    if (!windowsMatch(t)) return std::nullopt;
    // A backdrop that matches a copy of itself (a gradient, stripes, tiles) runs on to the
    // screen's edge or into its copy; a picture ends on all four sides. Streaks running the way
    // the copies lie apart match a copy moved on too, so those ends are all that pins them down.
    if (!endsAllRound(screen, fine, offset, b)) return std::nullopt;
    if (contentShare(screen, fine, offset, b) < kContentShare) return std::nullopt;
    return PictureExtent{b, measureFineMapping(screen, mapping, b)};
}

}  // namespace

std::optional<PictureExtent> pictureExtent(const ScreenGrey& screen, RepeatGrid& repeats,
                                           const PairMapping& mapping,
                                           const std::vector<ScreenPoint>& seeds,
                                           std::int32_t minWidth, std::int32_t minHeight) {
    const int seedOffset = seedsOffset(screen, mapping, seeds);
    MatchGrid grid(screen, mapping, seedOffset, repeats);
    const Region r = largestRegion(grid, seeds, kReach);
    if (r.cells == 0) return std::nullopt;
    PairBox b{r.left * kStep + kStep / 2, r.top * kStep + kStep / 2, r.right * kStep + kStep / 2,
              r.bottom * kStep + kStep / 2};
    b = withinSpan(grid, mapping, b);
    if (b.width() < minWidth / 2 || b.height() < minHeight / 2) return std::nullopt;
    const std::optional<Settled> first = settled(screen, mapping, b, minWidth, minHeight);
    if (!first) return std::nullopt;
    // Measured again over the picture's exact area, whose ends lie further apart than the rough
    // area's: picture 2's corner comes from it.
    const PictureExtent found{first->box, measureFineMapping(screen, mapping, first->box)};
    // A placement a few pixels off along a smooth or streaked picture matches most of it too,
    // and passes every check. When picture 2's points a few pixels on match clearly more of
    // picture 1's, the sides are settled once more from there; where they do not settle, the
    // first placement stands.
    const PixelShift shift = bestShiftNearby(screen, found.mapping, first->offset, found.box);
    if (shift.dx == 0 && shift.dy == 0) return found;
    // The placement that the exact mapping makes at the box's middle, moved by the shift.
    const PairBox& f = found.box;
    const double cx = (f.left + f.right) / 2.0, cy = (f.top + f.bottom) / 2.0;
    PairMapping moved = mapping;
    moved.a = static_cast<std::int32_t>(
        std::lround(found.mapping.mapX(cx) + (moved.flips() ? cx : -cx) + shift.dx));
    moved.b = static_cast<std::int32_t>(std::lround(found.mapping.mapY(cy) - cy + shift.dy));
    const std::optional<Settled> second = settled(screen, moved, f, minWidth, minHeight);
    if (!second) return found;
    return PictureExtent{second->box, measureFineMapping(screen, moved, second->box)};
}

std::optional<PictureExtent> pictureExtentOnBlocks(const ScreenGrey& screen, BlockSums& sums,
                                                   const PairMapping& mapping,
                                                   const std::vector<ScreenPoint>& seeds,
                                                   std::int32_t minWidth, std::int32_t minHeight,
                                                   bool reachEdges) {
    if (!sums.available()) return std::nullopt;
    const int offset = seedsOffset(screen, mapping, seeds);
    WindowGrid grid(sums, mapping, offset);
    // Windows overlap by half: a reach of 3 steps over a plain patch of 24 px.
    const Region r = largestRegion(grid, seeds, 3);
    if (r.cells == 0) return std::nullopt;
    constexpr std::int32_t kStride = WindowGrid::kStride;
    PairBox b{r.left * kStride + kStride / 2, r.top * kStride + kStride / 2,
              r.right * kStride + kWindow - kStride / 2 - 1,
              r.bottom * kStride + kWindow - kStride / 2 - 1};
    b = withinSpan(grid, mapping, b);
    if (b.width() < minWidth / 2 || b.height() < minHeight / 2) return std::nullopt;
    // Settling the sides costs more than judging lines across the rough area, which a backdrop
    // mostly fails already.
    if (contentShare(screen, FineMapping::of(mapping), offset, b) < kRoughContentShare)
        return std::nullopt;
    return settledOnBlocks(screen, sums, mapping, b, minWidth, minHeight, reachEdges);
}

std::optional<PictureExtent> wholeOnBlocks(const ScreenGrey& screen, BlockSums& sums,
                                           const PairMapping& mapping,
                                           const std::vector<ScreenPoint>& seeds,
                                           const PictureExtent& found, std::int32_t minWidth,
                                           std::int32_t minHeight) {
    const FineMapping& fine = found.mapping;
    const PairBox& f = found.box;
    const int offset = brightnessOffset(screen, fine, f);
    bool stoppedInside = false;
    for (int side = 0; side < 4 && !stoppedInside; ++side)
        stoppedInside =
            !endsAt(screen, fine, offset, f, side) && goesOn(screen, fine, offset, f, side);
    if (!stoppedInside) return std::nullopt;
    const auto whole =
        pictureExtentOnBlocks(screen, sums, mapping, seeds, minWidth, minHeight, false);
    if (!whole || whole->box.left > f.left || whole->box.top > f.top ||
        whole->box.right < f.right || whole->box.bottom < f.bottom)
        return std::nullopt;
    return whole;
}

std::optional<PictureExtent> pictureExtentInBox(const ScreenGrey& screen,
                                                const PairMapping& mapping, const PairBox& box,
                                                std::int32_t minWidth, std::int32_t minHeight) {
    if (box.width() < minWidth || box.height() < minHeight) return std::nullopt;
    // Judging lines under the placement as given costs less than measuring it, and most boxes
    // that are no pair (icons, tiles) fail already there; a picture 2 drawn a little larger
    // drifts off it by a few pixels towards its far sides, and passes on the lines near its
    // corner.
    const FineMapping coarse = FineMapping::of(mapping);
    if (contentShare(screen, coarse, brightnessOffset(screen, coarse, box), box) < kRoughBoxShare)
        return std::nullopt;
    const FineMapping fine = measureFineMapping(screen, mapping, box);
    if (!apart(fine, box)) return std::nullopt;
    const int offset = brightnessOffset(screen, fine, box);
    if (contentShare(screen, fine, offset, box) < kOutlinedContentShare ||
        !sidesMatch(screen, fine, offset, box))
        return std::nullopt;
    // Tiles repeat a third time in line with the two; a game's pair does not.
    if (!fine.flips()) {
        const std::int32_t dx = mapping.a, dy = mapping.b;
        const PairBox before{box.left - dx, box.top - dy, box.right - dx, box.bottom - dy};
        const PairBox after{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
        for (const PairBox& other : {before, after})
            if (screen.inside(other.left, other.top) && screen.inside(other.right, other.bottom) &&
                contentShare(screen, fine, offset, other) >= kNotRepeatedShare)
                return std::nullopt;
        // Nor halfway between the two, where a third copy fits there.
        const FineMapping half{fine.ox / 2, 1, fine.oy / 2, 1};
        if (apart(half, box) && contentShare(screen, half, offset, box) >= kNotRepeatedShare)
            return std::nullopt;
    }
    return PictureExtent{box, fine};
}

}  // namespace spotwise::finder
