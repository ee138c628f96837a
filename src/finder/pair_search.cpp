#include "finder/pair_search.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>

#include "finder/pair_evidence.h"
#include "finder/plane.h"

namespace spotwise::finder {

namespace {

// The coarse grey is at most about this large, whatever the screen.
constexpr std::int32_t kCoarseWidth = 240, kCoarseHeight = 135;
constexpr std::size_t kMaxSamples = 700;
// Measured: the real placement is among the best 8 of its mode far more often than the best 3.
constexpr std::size_t kPerMode = 16;
// The search across streaks keeps fewer: its samples agree along the streaks under many nearby
// placements, and each one kept costs a round on larger shapes.
constexpr std::size_t kPerModeAcrossStreaks = 4;
// The search across streaks runs on screens with at least this many times as many samples that
// repeat as samples that do not.
constexpr std::size_t kStreakedShare = 3;
constexpr std::size_t kRefinePoints = 64;
// A probe's cost is capped: where the copies differ (a difference, grain drawn into each copy on
// its own, a point off the picture) it counts as a miss, not as many.
constexpr int kProbeCap = 48;
// A placement is given up once more than this many of its probes, plus half of those compared so
// far, are worth a miss: the pair's own placement has most of its probes in agreement. On a screen
// of noise every placement misses on nearly every probe, and each is dropped after a few.
constexpr int kMissesAllowed = 3;
// The pictures may sit a little higher or lower (side by side) or further left or right
// (stacked) than each other: coarse pixels of slack.
constexpr std::int32_t kSlack = 2;
// Mirrored stacked placements are voted for by coarse pixels within this of a sample's grey.
constexpr int kVoteTolerance = 3;
// Of the best-voted placements, this many are scored: each placement kept costs a refinement on
// the screen whenever the ones before it fail.
constexpr std::size_t kVotedKept = 8;
// A placement whose best cells hold fewer agreeing samples is not refined.
constexpr std::int32_t kLeastInCells = 10;

struct Point {
    std::int32_t x, y;
};

// Agreement is counted per square cell of picture 1's side, and a placement is scored by the
// 2 x 2 cells where most samples agree under it. A picture is one compact area where nearly all
// samples agree; a backdrop that agrees with itself (a checkerboard, a row of icons, a streak)
// spreads its agreeing samples over the screen, and summed over the whole screen they outvoted
// a small or smooth picture's few (a 156 x 110 picture: 340 against the backdrop's 401; in its
// best cells 18 against 19).
constexpr std::int32_t kCell = 16;

struct Window {
    std::int32_t left = 0, top = 0;  // the coarse pixel where its top-left cell starts
};

struct Scored {
    PairMapping mapping;
    std::int32_t score = 0;
    Window window;
};

// Counts of agreeing samples per cell, each cell holding a count for every placement of a mode.
struct CellCounts {
    std::int32_t cellsX = 1, cellsY = 1;
    std::size_t perCell = 0;
    std::vector<std::uint16_t> counts;

    CellCounts(std::int32_t width, std::int32_t height, std::size_t placements)
        : cellsX(std::max(1, (width + kCell - 1) / kCell)),
          cellsY(std::max(1, (height + kCell - 1) / kCell)),
          perCell(placements),
          counts(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsY) * placements,
                 0) {}
    std::size_t cellOf(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y / kCell) * static_cast<std::size_t>(cellsX) +
               static_cast<std::size_t>(x / kCell);
    }
    // Each placement's best 2 x 2 cells (fewer where the screen has fewer): its count there and
    // where they lie. Of windows with the same count, the first in row order.
    void best(std::vector<std::uint16_t>& score, std::vector<Window>& where) const {
        const std::int32_t spanX = std::min(2, cellsX), spanY = std::min(2, cellsY);
        // A window missing a cell (a screen one cell wide or high) adds nothing for it.
        const std::vector<std::uint16_t> none(spanX * spanY < 4 ? perCell : 0, 0);
        score.assign(perCell, 0);
        std::vector<std::uint16_t> bestAt(perCell, 0);
        std::vector<Window> windows;
        for (std::int32_t wy = 0; wy + spanY <= cellsY; ++wy)
            for (std::int32_t wx = 0; wx + spanX <= cellsX; ++wx) {
                const std::uint16_t* cells[4] = {none.data(), none.data(), none.data(),
                                                 none.data()};
                int n = 0;
                for (std::int32_t cy = wy; cy < wy + spanY; ++cy)
                    for (std::int32_t cx = wx; cx < wx + spanX; ++cx) cells[n++] = cell(cx, cy);
                keepBetter(cells, static_cast<std::uint16_t>(windows.size()), score, bestAt);
                windows.push_back({wx * kCell, wy * kCell});
            }
        where.resize(perCell);
        for (std::size_t i = 0; i < perCell; ++i) where[i] = windows[bestAt[i]];
    }

  private:
    const std::uint16_t* cell(std::int32_t cx, std::int32_t cy) const {
        return counts.data() + (static_cast<std::size_t>(cy) * static_cast<std::size_t>(cellsX) +
                                static_cast<std::size_t>(cx)) *
                                   perCell;
    }
    // Window `index` where its four cells' sum beats the best so far. A sample adds at most one
    // to a placement's count in a cell, so the sum of four stays well within 16 bits; all in 16
    // bits, the loop runs many placements at a time.
    void keepBetter(const std::uint16_t* const (&cells)[4], std::uint16_t index,
                    std::vector<std::uint16_t>& score, std::vector<std::uint16_t>& bestAt) const {
        std::uint16_t* const top = score.data();
        std::uint16_t* const at = bestAt.data();
        for (std::size_t i = 0; i < perCell; ++i) {
            const auto sum =
                static_cast<std::uint16_t>(cells[0][i] + cells[1][i] + cells[2][i] + cells[3][i]);
            const bool better = sum > top[i];
            top[i] = better ? sum : top[i];
            at[i] = better ? index : at[i];
        }
    }
};

// The windows of a coarse grey are numbered in 16 bits.
static_assert((kCoarseWidth / kCell + 1) * (kCoarseHeight / kCell + 1) <= 0xffff);
// A cell's count is at most the number of samples, plain and one way: four cells' stay in 16 bits.
static_assert(4 * 2 * kMaxSamples < 0xffff);

// Smallest and largest grey over each pixel and its four neighbours: a picture drawn at another
// phase of the coarse grid gives values between those of its neighbours.
void crossEnvelope(const Plane& g, Plane& lo, Plane& hi) {
    lo = g;
    hi = g;
    for (std::int32_t y = 1; y + 1 < g.height; ++y)
        for (std::int32_t x = 1; x + 1 < g.width; ++x) {
            const std::uint8_t c = g.at(x, y), l = g.at(x - 1, y), r = g.at(x + 1, y),
                               u = g.at(x, y - 1), d = g.at(x, y + 1);
            lo.row(y)[x] = std::min({c, l, r, u, d});
            hi.row(y)[x] = std::max({c, l, r, u, d});
        }
}

// The ways a neighbourhood repeats a short way off: along its row, down its column, slanted.
constexpr unsigned kAlongRow = 1, kDownColumn = 2, kSlanted = 4;
constexpr unsigned kAnyWay = kAlongRow | kDownColumn | kSlanted;

// A sample whose neighbourhood repeats a short way off (a tiled background, a row of the same
// icon, stripes) matches under many placements and so tells nothing about the pair. The ways of
// `ways` it repeats; when asked for any way, the first found.
unsigned repeatsNearby(const Plane& g, Point p, unsigned ways) {
    auto patchSad = [&](std::int32_t dx, std::int32_t dy) {
        int sum = 0;
        for (std::int32_t y = -1; y <= 1; ++y)
            for (std::int32_t x = -1; x <= 1; ++x)
                sum += std::abs(g.at(p.x + x, p.y + y) - g.at(p.x + dx + x, p.y + dy + y));
        return sum;
    };
    constexpr std::int32_t kFar = 8;
    unsigned found = 0;
    for (std::int32_t k = 2; k <= kFar; ++k) {
        const std::int32_t shifts[4][2] = {{k, 0}, {0, k}, {k, k}, {k, -k}};
        constexpr unsigned way[4] = {kAlongRow, kDownColumn, kSlanted, kSlanted};
        for (std::size_t i = 0; i < 4; ++i) {
            if ((ways & ~found & way[i]) == 0) continue;
            const std::int32_t x = p.x + shifts[i][0], y = p.y + shifts[i][1];
            if (x < 1 || y < 1 || x + 1 >= g.width || y + 1 >= g.height) continue;
            if (patchSad(shifts[i][0], shifts[i][1]) <= 3 * 9) {
                if (ways == kAnyWay) return way[i];
                found |= way[i];
            }
        }
    }
    return found;
}

// The same test on the screen itself around the sample's middle, for periods the coarse grid
// blurs: a 7 x 7 patch (every other pixel) against the patch 8 to 64 pixels to the side or below.
// The first of `ways` (along the row, down the column) found, or none.
unsigned tiledAround(const ScreenGrey& s, std::int32_t cx, std::int32_t cy, unsigned ways) {
    int lo = 255, hi = 0;
    for (std::int32_t dy = -3; dy <= 3; dy += 2)
        for (std::int32_t dx = -3; dx <= 3; dx += 2) {
            if (!s.inside(cx + dx, cy + dy)) return 0;
            const int v = s.at(cx + dx, cy + dy);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    // A plain patch says nothing either way.
    if (hi - lo < 12) return 0;
    for (std::int32_t k = 8; k <= 64; ++k) {
        const std::int32_t shifts[2][2] = {{k, 0}, {0, k}};
        constexpr unsigned way[2] = {kAlongRow, kDownColumn};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::int32_t* sh = shifts[i];
            if ((ways & way[i]) == 0) continue;
            if (!s.inside(cx + sh[0] + 3, cy + sh[1] + 3)) continue;
            int sum = 0;
            for (std::int32_t dy = -3; dy <= 3 && sum <= 32; dy += 2)
                for (std::int32_t dx = -3; dx <= 3; dx += 2)
                    sum +=
                        std::abs(s.at(cx + dx, cy + dy) - s.at(cx + sh[0] + dx, cy + sh[1] + dy));
            if (sum <= 32) return way[i];
        }
    }
    return 0;
}

// Textured coarse pixels on a grid, at most kMaxSamples that do not repeat nearby (flat areas
// match anything); and, apart, those that do repeat, for a search across streaks.
struct Samples {
    std::vector<Point> plain, repeating;
};

std::vector<Point> evenlyAtMost(std::vector<Point> points, std::size_t most) {
    if (points.size() <= most) return points;
    std::vector<Point> some;
    const std::size_t every = (points.size() + most - 1) / most;
    for (std::size_t i = 0; i < points.size(); i += every) some.push_back(points[i]);
    return some;
}

Samples distinctiveSamples(const Plane& g, const ScreenGrey& s, int factor) {
    std::vector<Point> all;
    for (std::int32_t y = 2; y + 2 < g.height; y += 2)
        for (std::int32_t x = 2; x + 2 < g.width; x += 2) {
            const int t = std::abs(g.at(x + 1, y) - g.at(x - 1, y)) +
                          std::abs(g.at(x, y + 1) - g.at(x, y - 1));
            if (t >= 6) all.push_back({x, y});
        }
    const std::size_t step = std::max<std::size_t>(1, all.size() / (3 * kMaxSamples));
    Samples kept;
    for (std::size_t i = 0; i < all.size(); i += step)
        if (repeatsNearby(g, all[i], kAnyWay) == 0 &&
            tiledAround(s, all[i].x * factor + factor / 2, all[i].y * factor + factor / 2,
                        kAlongRow | kDownColumn) == 0)
            kept.plain.push_back(all[i]);
        else
            kept.repeating.push_back(all[i]);
    kept.plain = evenlyAtMost(std::move(kept.plain), kMaxSamples);
    return kept;
}

// Of the samples that repeat, those that repeat one way only (along their rows, or down their
// columns), at most half kMaxSamples each. A streak repeats along itself and still pins a
// placement across it: a photograph blurred along its rows places a copy stacked below it.
struct OneWay {
    std::vector<Point> alongRows, downColumns;
};

OneWay oneWaySamples(const Plane& g, const ScreenGrey& s, int factor,
                     const std::vector<Point>& repeating) {
    OneWay kept;
    for (const Point& p : repeating) {
        const std::int32_t cx = p.x * factor + factor / 2, cy = p.y * factor + factor / 2;
        const unsigned coarse = repeatsNearby(g, p, kAnyWay);
        if (coarse == kSlanted) continue;
        const unsigned way = coarse != 0 ? coarse : tiledAround(s, cx, cy, kAlongRow | kDownColumn);
        const unsigned other = way == kAlongRow ? kDownColumn : kAlongRow;
        if (repeatsNearby(g, p, other | kSlanted) != 0 || tiledAround(s, cx, cy, other) != 0)
            continue;
        (way == kAlongRow ? kept.alongRows : kept.downColumns).push_back(p);
    }
    kept.alongRows = evenlyAtMost(std::move(kept.alongRows), kMaxSamples / 2);
    kept.downColumns = evenlyAtMost(std::move(kept.downColumns), kMaxSamples / 2);
    return kept;
}

// The coarse grey with its cross envelope, made once for every pass of the search.
struct EnvelopedGrey {
    Plane g, lo, hi;
    explicit EnvelopedGrey(Plane grey) : g(std::move(grey)) { crossEnvelope(g, lo, hi); }
};

class CoarseMatcher {
  public:
    // `brighter`: the grey that picture 2 is taken to add to picture 1's.
    // `oneWay`: samples that repeat one way only, added for the placements across that way
    // (stacked, and side by side).
    CoarseMatcher(const EnvelopedGrey& grey, const std::vector<Point>& samples, int brighter,
                  const OneWay& oneWay = {})
        : g_(grey.g),
          lo_(grey.lo),
          hi_(grey.hi),
          plain_(samples),
          beside_(joined(samples, oneWay.downColumns)),
          below_(joined(samples, oneWay.alongRows)),
          brighter_(brighter) {}

    // The placement's agreeing samples in its best 2 x 2 cells, one by one.
    Scored score(const PairMapping& m) const {
        CellCounts cells(g_.width, g_.height, 1);
        for (const Point& p : samples(m.mode))
            if (agrees(p, m)) ++cells.counts[cells.cellOf(p.x, p.y)];
        std::vector<std::uint16_t> best;
        std::vector<Window> where;
        cells.best(best, where);
        return {m, best[0], where[0]};
    }

    bool agrees(const Point& p, const PairMapping& m) const {
        const std::int32_t qx = m.mapX(p.x), qy = m.mapY(p.y);
        if (qx < 1 || qy < 1 || qx + 1 >= g_.width || qy + 1 >= g_.height) return false;
        // Under a mirror side by side both copies agree with each other: count picture 1's side
        // only.
        if (m.mode == PairMode::mirrored && qx <= p.x) return false;
        const int a = g_.at(p.x, p.y) + brighter_, b = g_.at(qx, qy);
        return outside(a, lo_.at(qx, qy), hi_.at(qx, qy)) <= kTolerance &&
               outside(b, lo_.at(p.x, p.y) + brighter_, hi_.at(p.x, p.y) + brighter_) <= kTolerance;
    }

    // The samples that tell placements of `mode`.
    const std::vector<Point>& samples(PairMode mode) const {
        switch (mode) {
            case PairMode::sideBySide:
            case PairMode::mirrored:
                return beside_;
            case PairMode::stacked:
                return below_;
            case PairMode::mirroredStacked:
                break;
        }
        return plain_;
    }
    const Plane& grey() const { return g_; }
    int brighter() const { return brighter_; }

    // The scores of every placement of a mode at once, the same as score() gives each. Placements
    // are many (thousands) and samples few (hundreds): each sample is taken once and run along a
    // row of counterparts, which lie next to each other in memory for every placement of the row.
    // Side by side: per cell, counts[(dy + kSlack) * w + dx] for dx >= minDx.
    CellCounts sideBySideScores(std::int32_t minDx, std::int32_t slack) const {
        return translationScores(g_, lo_, hi_, minDx, slack, false);
    }
    // Stacked: per cell, counts[(dx + kSlack) * h + dy] for dy >= minDy.
    CellCounts stackedScores(std::int32_t minDy, std::int32_t slack) const {
        const Plane g = transposed(g_), lo = transposed(lo_), hi = transposed(hi_);
        return translationScores(g, lo, hi, minDy, slack, true);
    }
    // Mirrored side by side: per cell, counts[(dy + kSlack) * 2w + a] for a >= 2 minDx.
    CellCounts mirroredScores(std::int32_t minDx, std::int32_t slack) const {
        const std::int32_t w = g_.width, h = g_.height, span = 2 * w;
        CellCounts counts(w, h, static_cast<std::size_t>((2 * slack + 1) * span));
        for (const Point& p : beside_) {
            const auto cell = static_cast<std::ptrdiff_t>(counts.cellOf(p.x, p.y) * counts.perCell);
            const Range r = rangeAt(p);
            // Picture 1's side only: the counterpart lies to the right (see agrees()).
            const std::int32_t from = std::max({1, p.x + 1, 2 * minDx - p.x});
            const std::int32_t to = std::min(w - 2, span - 1 - p.x);
            for (std::int32_t dy = -slack; dy <= slack; ++dy) {
                const std::int32_t qy = p.y + dy;
                if (qy < 1 || qy + 1 >= h) continue;
                countRow(g_.row(qy), lo_.row(qy), hi_.row(qy), r, from, to, counts.counts,
                         cell + (dy + slack) * span + p.x);
            }
        }
        return counts;
    }

  private:
    static constexpr int kTolerance = 4;
    // What a counterpart must show to agree with a sample: its grey within the sample's envelope,
    // and its envelope around the sample's grey, each within kTolerance.
    struct Range {
        int greyLo, greyHi;       // of the counterpart's grey
        int lowestLo, highestHi;  // of the counterpart's envelope: lo <= lowestLo, hi >= highestHi
    };
    Range rangeAt(const Point& p) const {
        const int a = g_.at(p.x, p.y) + brighter_;
        return {lo_.at(p.x, p.y) + brighter_ - kTolerance,
                hi_.at(p.x, p.y) + brighter_ + kTolerance, a + kTolerance, a - kTolerance};
    }
    // counts[base + q] += whether the counterpart at q agrees, for q in [from, to].
    static void countRow(const std::uint8_t* g, const std::uint8_t* lo, const std::uint8_t* hi,
                         const Range& r, std::int32_t from, std::int32_t to,
                         std::vector<std::uint16_t>& counts, std::ptrdiff_t base) {
        if (from > to) return;
        std::uint16_t* row = counts.data() + (base + from);
        for (std::int32_t q = from; q <= to; ++q, ++row) {
            const int v = g[q];
            *row =
                static_cast<std::uint16_t>(*row + ((v >= r.greyLo) & (v <= r.greyHi) &
                                                   (lo[q] <= r.lowestLo) & (hi[q] >= r.highestHi)));
        }
    }
    static Plane transposed(const Plane& p) {
        Plane t(p.height, p.width);
        for (std::int32_t y = 0; y < p.height; ++y)
            for (std::int32_t x = 0; x < p.width; ++x) t.row(x)[y] = p.at(x, y);
        return t;
    }
    // Translations (x + d, y + e), d >= minD and |e| <= slack, on planes g, lo, hi (transposed:
    // the samples' coordinates swapped). counts[(e + slack) * width + d].
    CellCounts translationScores(const Plane& g, const Plane& lo, const Plane& hi,
                                 std::int32_t minD, std::int32_t slack, bool swap) const {
        const std::int32_t w = g.width, h = g.height;
        CellCounts counts(g_.width, g_.height, static_cast<std::size_t>((2 * slack + 1) * w));
        for (const Point& original : swap ? below_ : beside_) {
            const Range r = rangeAt(original);
            const auto cell =
                static_cast<std::ptrdiff_t>(counts.cellOf(original.x, original.y) * counts.perCell);
            const Point p = swap ? Point{original.y, original.x} : original;
            const std::int32_t from = std::max(1, p.x + minD), to = w - 2;
            for (std::int32_t e = -slack; e <= slack; ++e) {
                const std::int32_t qy = p.y + e;
                if (qy < 1 || qy + 1 >= h) continue;
                countRow(g.row(qy), lo.row(qy), hi.row(qy), r, from, to, counts.counts,
                         cell + (e + slack) * w - p.x);
            }
        }
        return counts;
    }

    static int outside(int v, int lo, int hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0); }
    const Plane &g_, &lo_, &hi_;
    static std::vector<Point> joined(const std::vector<Point>& a, const std::vector<Point>& b) {
        std::vector<Point> both = a;
        both.insert(both.end(), b.begin(), b.end());
        return both;
    }
    const std::vector<Point>& plain_;
    std::vector<Point> beside_, below_;
    int brighter_;
};

// Keeps the best few per mode, each at least 3 coarse pixels from the others kept.
class BestPerMode {
  public:
    explicit BestPerMode(std::size_t perMode) : perMode_(perMode) {}
    void consider(const Scored& c) {
        auto& list = lists_[static_cast<std::size_t>(c.mapping.mode)];
        // No better than the worst kept: it can neither join the list nor improve a neighbour
        // on it. Most placements end here.
        if (list.size() == perMode_ && list.back().score >= c.score) return;
        for (Scored& b : list)
            if (std::abs(b.mapping.a - c.mapping.a) <= 2 &&
                std::abs(b.mapping.b - c.mapping.b) <= 2) {
                if (c.score > b.score) b = c;
                std::sort(list.begin(), list.end(),
                          [](const Scored& x, const Scored& y) { return x.score > y.score; });
                return;
            }
        if (list.size() == perMode_ && list.back().score >= c.score) return;
        list.push_back(c);
        std::sort(list.begin(), list.end(),
                  [](const Scored& x, const Scored& y) { return x.score > y.score; });
        if (list.size() > perMode_) list.pop_back();
    }
    std::vector<Scored> all() const {
        std::vector<Scored> out;
        for (const auto& l : lists_) out.insert(out.end(), l.begin(), l.end());
        return out;
    }

  private:
    std::size_t perMode_;
    std::vector<Scored> lists_[4];
};

// `mirroredStacked`: whether that mode is searched too.
std::vector<Scored> coarseCandidates(const CoarseMatcher& m, std::int32_t minDx, std::int32_t minDy,
                                     std::size_t perMode, bool mirroredStacked) {
    const std::int32_t w = m.grey().width, h = m.grey().height;
    BestPerMode best(perMode);
    std::vector<std::uint16_t> score;
    std::vector<Window> where;
    const auto consider = [&](PairMode mode, std::int32_t a, std::int32_t b,
                              std::int32_t slackIndex, std::int32_t width, std::int32_t along) {
        const std::size_t i =
            static_cast<std::size_t>(slackIndex + kSlack) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(along);
        best.consider({{mode, a, b}, score[i], where[i]});
    };
    m.sideBySideScores(minDx, kSlack).best(score, where);
    for (std::int32_t dx = minDx; dx < w; ++dx)
        for (std::int32_t dy = -kSlack; dy <= kSlack; ++dy)
            consider(PairMode::sideBySide, dx, dy, dy, w, dx);
    m.stackedScores(minDy, kSlack).best(score, where);
    for (std::int32_t dy = minDy; dy < h; ++dy)
        for (std::int32_t dx = -kSlack; dx <= kSlack; ++dx)
            consider(PairMode::stacked, dx, dy, dx, h, dy);
    // Mirrored side by side: picture 1's column x meets picture 2's column a - x.
    m.mirroredScores(minDx, kSlack).best(score, where);
    for (std::int32_t a = 2 * minDx; a < 2 * w; ++a)
        for (std::int32_t dy = -kSlack; dy <= kSlack; ++dy)
            consider(PairMode::mirrored, a, dy, dy, 2 * w, a);
    if (!mirroredStacked) return best.all();
    // Mirrored stacked: picture 1's point (x, y) meets picture 2's (a - x, y + b), two free
    // parameters, too many placements to score one by one. Each sample votes instead for every
    // placement that takes it to a coarse pixel of nearly its grey further down; the real
    // placement gathers the votes of most of the picture's samples, the others a scatter.
    // The best-voted placements are then scored like the rest.
    const std::int32_t aCount = 2 * w, bCount = h;
    std::vector<std::uint16_t> votes(
        static_cast<std::size_t>(aCount) * static_cast<std::size_t>(bCount), 0);
    // Each grey's pixels in row order, as where they lie in the votes' rows: the placement a
    // sample p votes for through the pixel q, (p.x + q.x, q.y - p.y), is at key(q) less p.y
    // rows plus p.x.
    std::array<std::size_t, 257> firstOfGrey{};
    for (std::int32_t y = 1; y + 1 < h; ++y)
        for (std::int32_t x = 1; x + 1 < w; ++x) ++firstOfGrey[m.grey().at(x, y) + 1u];
    for (std::size_t g = 1; g < firstOfGrey.size(); ++g) firstOfGrey[g] += firstOfGrey[g - 1];
    std::vector<std::int32_t> keys(firstOfGrey.back());
    {
        std::array<std::size_t, 256> next;
        std::copy_n(firstOfGrey.begin(), next.size(), next.begin());
        for (std::int32_t y = 1; y + 1 < h; ++y)
            for (std::int32_t x = 1; x + 1 < w; ++x)
                keys[next[m.grey().at(x, y)]++] = y * aCount + x;
    }
    // A sample votes at most once for a placement (the placement fixes the pixel, and so its
    // grey), so no count passes the number of samples.
    static_assert(kMaxSamples < 0xffff);
    // A sample's votes start at the first row far enough below it.
    for (const Point& p : m.samples(PairMode::mirroredStacked)) {
        const int v = m.grey().at(p.x, p.y) + m.brighter();
        const std::int32_t firstKey = (p.y + minDy) * aCount, shift = p.x - p.y * aCount;
        for (int g = std::max(v - kVoteTolerance, 0); g <= std::min(v + kVoteTolerance, 255); ++g) {
            const auto grey = static_cast<std::size_t>(g);
            const auto end = keys.begin() + static_cast<std::ptrdiff_t>(firstOfGrey[grey + 1]);
            for (auto it = std::lower_bound(
                     keys.begin() + static_cast<std::ptrdiff_t>(firstOfGrey[grey]), end, firstKey);
                 it != end; ++it) {
                const std::int32_t placement = *it + shift;
                ++votes[static_cast<std::size_t>(placement)];
            }
        }
    }
    // A placement's votes with its neighbours' (the coarse grid's phase spreads them), the best
    // few kept, each scored.
    BestPerMode voted(kVotedKept);
    for (std::int32_t b = minDy + 1; b + 1 < bCount; ++b)
        for (std::int32_t a = 1; a + 1 < aCount; ++a) {
            std::int32_t sum = 0;
            for (std::int32_t db = -1; db <= 1; ++db)
                for (std::int32_t da = -1; da <= 1; ++da)
                    sum +=
                        votes[static_cast<std::size_t>(b + db) * static_cast<std::size_t>(aCount) +
                              static_cast<std::size_t>(a + da)];
            voted.consider({{PairMode::mirroredStacked, a, b}, sum, {}});
        }
    for (const Scored& c : voted.all())
        for (std::int32_t db = -1; db <= 1; ++db)
            for (std::int32_t da = -1; da <= 1; ++da) {
                const PairMapping mp{PairMode::mirroredStacked, c.mapping.a + da, c.mapping.b + db};
                best.consider(m.score(mp));
            }
    return best.all();
}

// Up to `count` of the indices below n, evenly spread and in an order where every prefix is
// spread too (bit-reversed ranks): the first few probes of the refinement stand for the whole
// picture rather than its top rows.
std::vector<std::size_t> spreadOrder(std::size_t n, std::size_t count) {
    const std::size_t every = std::max<std::size_t>(1, n / count);
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < n; i += every) chosen.push_back(i);
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < chosen.size()) ++bits;
    std::vector<std::size_t> order;
    order.reserve(chosen.size());
    for (std::size_t r = 0; r < (std::size_t{1} << bits); ++r) {
        std::size_t reversed = 0;
        for (std::size_t b = 0; b < bits; ++b)
            if (r & (std::size_t{1} << b)) reversed |= std::size_t{1} << (bits - 1 - b);
        if (reversed < chosen.size()) order.push_back(chosen[reversed]);
    }
    return order;
}

// A 9 x 9 patch around each probe of the refinement, compared every pixel or every other pixel.
constexpr std::int32_t kHalf = 4;

// The values in a patch at `stride` and their count.
constexpr std::size_t patchValues(std::int32_t stride) {
    const std::int32_t perRow = 2 * kHalf / stride + 1;
    return static_cast<std::size_t>(perRow) * static_cast<std::size_t>(perRow);
}

// Picture 1's patch around a probe at one stride, less its mean scaled up by the patch's count
// (n v - sum, kept whole), row by row left to right; and with each row reversed, the order its
// values meet picture 2's under a mirror when picture 2's patch too is read left to right.
template <std::int32_t kStride>
struct OwnPatch {
    static constexpr std::size_t kCount = patchValues(kStride);
    std::array<int, kCount> straight, flipped;
};

// Picture 1's side does not depend on the placement: taken once per probe.
struct RefineProbe {
    std::int32_t x, y;
    OwnPatch<1> every;
    OwnPatch<2> other;
    template <std::int32_t kStride>
    const OwnPatch<kStride>& at() const {
        if constexpr (kStride == 1)
            return every;
        else
            return other;
    }
};

template <std::int32_t kStride>
OwnPatch<kStride> ownPatch(const ScreenGrey& s, std::int32_t x, std::int32_t y) {
    constexpr std::int32_t perRow = 2 * kHalf / kStride + 1;
    OwnPatch<kStride> p;
    int sum = 0;
    std::size_t k = 0;
    for (std::int32_t dy = -kHalf; dy <= kHalf; dy += kStride)
        for (std::int32_t dx = -kHalf; dx <= kHalf; dx += kStride) {
            const int v = s.at(x + dx, y + dy);
            p.straight[k++] = v;
            sum += v;
        }
    constexpr int n = static_cast<int>(OwnPatch<kStride>::kCount);
    for (int& v : p.straight) v = v * n - sum;
    for (std::int32_t r = 0; r < perRow; ++r)
        for (std::int32_t c = 0; c < perRow; ++c) {
            const std::int32_t to = r * perRow + c, from = r * perRow + perRow - 1 - c;
            p.flipped[static_cast<std::size_t>(to)] = p.straight[static_cast<std::size_t>(from)];
        }
    return p;
}

// Picture 2's patch at `stride` around (qx, qy), row by row left to right.
template <std::int32_t kStride>
void readPatch(const ScreenGrey& s, std::int32_t qx, std::int32_t qy,
               std::array<int, patchValues(kStride)>& q) {
    constexpr std::int32_t perRow = 2 * kHalf / kStride + 1;
    std::size_t k = 0;
    if (s.keptRow(0) != nullptr) {
        for (std::int32_t dy = -kHalf; dy <= kHalf; dy += kStride) {
            const std::uint8_t* row = s.keptRow(qy + dy) + (qx - kHalf);
            for (std::int32_t c = 0; c < perRow; ++c) q[k++] = row[c * kStride];
        }
    } else {
        for (std::int32_t dy = -kHalf; dy <= kHalf; dy += kStride)
            for (std::int32_t dx = -kHalf; dx <= kHalf; dx += kStride)
                q[k++] = s.at(qx + dx, qy + dy);
    }
}

// How far picture 2's patch `q`, less its mean, lies from picture 1's `own` (read in the same
// order): the sum of |n q - sum - own| over the patch. A fixed count, which the compiler unrolls
// and runs several values at a time.
template <std::size_t kCount>
int patchDeviation(const std::array<int, kCount>& q, const std::array<int, kCount>& own) {
    constexpr int n = static_cast<int>(kCount);
    int sum = 0;
    for (const int v : q) sum += v;
    int d = 0;
    for (std::size_t j = 0; j < kCount; ++j) d += std::abs((q[j] * n - sum) - own[j]);
    return d;
}

constexpr std::int64_t kHopeless = std::numeric_limits<std::int64_t>::max();

// Sum over the first `count` probes, each patch less its mean, given up as soon as it passes
// `bound`: most placements are far off. `stride` 2 compares every other pixel, a quarter of the
// work, to rank the placements; 1 compares every pixel, to choose among the best (every other
// pixel cannot tell two placements one pixel apart on a picture drawn in pairs of pixels). Each
// probe's share is capped: where the copies differ (a difference, grain drawn into each copy on
// its own, a point off the picture) it counts as one miss, not as many.
template <std::int32_t kStride>
std::int64_t placementCost(const ScreenGrey& s, const std::vector<RefineProbe>& probes,
                           const PairMapping& m, std::size_t count, std::int64_t bound) {
    constexpr std::size_t kCount = patchValues(kStride);
    constexpr std::int64_t cap = std::int64_t{kProbeCap} * kCount * kCount;
    const bool flips = m.flips();
    std::int64_t total = 0;
    std::array<int, kCount> q;
    for (std::size_t i = 0; i < count && total <= bound; ++i) {
        if (total > cap * static_cast<std::int64_t>(kMissesAllowed + i / 2)) return kHopeless;
        const RefineProbe& p = probes[i];
        const std::int32_t qx = m.mapX(p.x), qy = m.mapY(p.y);
        if (!s.inside(qx - kHalf, qy - kHalf) || !s.inside(qx + kHalf, qy + kHalf)) {
            total += cap;
            continue;
        }
        readPatch<kStride>(s, qx, qy, q);
        const OwnPatch<kStride>& own = p.template at<kStride>();
        total += std::min<std::int64_t>(cap, patchDeviation(q, flips ? own.flipped : own.straight));
    }
    return total > cap * static_cast<std::int64_t>(kMissesAllowed + count / 2) ? kHopeless : total;
}

// The coarse mapping on the full screen: every placement within one and a half coarse pixels of
// the coarse one scaled up, judged by patches around an evenly spread share of the points, each
// less its own mean so that a brightness change between the copies does not count. Whole values
// rather than steps: on a smooth picture the steps are nearly equal a few pixels off, the values
// are not.
std::vector<PairMapping> refined(const ScreenGrey& s, const PairMapping& coarse,
                                 const std::vector<Point>& points, int factor) {
    std::vector<RefineProbe> probes;
    for (const std::size_t i : spreadOrder(points.size(), kRefinePoints)) {
        const Point& c = points[i];
        if (!s.inside(c.x - kHalf, c.y - kHalf) || !s.inside(c.x + kHalf, c.y + kHalf)) continue;
        probes.push_back({c.x, c.y, ownPatch<1>(s, c.x, c.y), ownPatch<2>(s, c.x, c.y)});
    }
    PairMapping centre = coarse;
    centre.a = coarse.flips() ? factor * coarse.a + factor - 1 : factor * coarse.a;
    centre.b = factor * coarse.b;
    // Every placement within reach (a grid of every other placement missed the right one on fine
    // repeating detail), first on a few probes, nearest first so that the bound tightens early;
    // then the best few on all of them.
    const std::size_t few = std::min<std::size_t>(probes.size(), 24);
    struct Tried {
        PairMapping m;
        std::int64_t cost;
    };
    std::vector<Tried> bestFew;
    constexpr std::size_t kKeep = 8;
    constexpr std::size_t kAlternatives = 3;
    constexpr std::int32_t kApart = 3;
    std::int64_t bound = std::numeric_limits<std::int64_t>::max();
    // Along the way the copies lie apart, a coarse placement can be pulled a coarse pixel or two
    // off the pair's by a backdrop that repeats that way (its votes add to the picture's): the
    // reach is longer there.
    const std::int32_t radius = factor + factor / 2;
    const std::int32_t along = 2 * factor + factor / 2;
    const bool stacked =
        coarse.mode == PairMode::stacked || coarse.mode == PairMode::mirroredStacked;
    const std::int32_t reachA = stacked ? radius : along, reachB = stacked ? along : radius;
    for (std::int32_t r = 0; r <= along; ++r)
        for (std::int32_t db = -r; db <= r; ++db) {
            // The ring r away: its whole top and bottom rows, its two ends on the others.
            const std::int32_t step = std::abs(db) == r ? 1 : 2 * r;
            for (std::int32_t da = -r; da <= r; da += step) {
                if (std::abs(da) > reachA || std::abs(db) > reachB) continue;
                PairMapping m = centre;
                m.a += da;
                m.b += db;
                const std::int64_t c = placementCost<2>(s, probes, m, few, bound);
                if (c > bound || c == kHopeless) continue;
                bestFew.push_back({m, c});
                // Stable: of placements that cost the same, the nearer (tried first) stays
                // first, the same with every standard library.
                std::stable_sort(bestFew.begin(), bestFew.end(),
                                 [](const Tried& x, const Tried& y) { return x.cost < y.cost; });
                if (bestFew.size() > kKeep) bestFew.pop_back();
                if (bestFew.size() == kKeep) bound = bestFew.back().cost;
            }
        }
    // On all probes, the best first. Where two placements each explain part of the points (the
    // picture one, a tiled backdrop a period off the other) the best is not always the picture's:
    // the runners-up that lie apart from it are kept too, for the caller to try in turn.
    for (Tried& t : bestFew) t.cost = placementCost<1>(s, probes, t.m, probes.size(), kHopeless);
    std::stable_sort(bestFew.begin(), bestFew.end(),
                     [](const Tried& x, const Tried& y) { return x.cost < y.cost; });
    std::vector<PairMapping> found;
    for (const Tried& t : bestFew) {
        if (t.cost == kHopeless) break;
        const bool apart = std::all_of(found.begin(), found.end(), [&](const PairMapping& f) {
            return std::max(std::abs(f.a - t.m.a), std::abs(f.b - t.m.b)) >= kApart;
        });
        if (apart) found.push_back(t.m);
        if (found.size() == kAlternatives) break;
    }
    return found;
}

// The screen's grey averaged over factor x factor blocks, from the screen's kept grey where there
// is one, without working out each pixel's grey a second time; otherwise greyOf's block means.
Plane coarseGrey(BgrView screen, const ScreenGrey& grey, int factor) {
    if (grey.keptRow(0) == nullptr) return greyOf(screen, factor, false);
    const std::int32_t w = screen.width / factor, h = screen.height / factor;
    if (w <= 0 || h <= 0) return {};
    Plane out(w, h);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(w));
    const auto area = static_cast<std::uint32_t>(factor * factor);
    for (std::int32_t y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const std::uint8_t* src = grey.keptRow(y * factor + dy);
            for (std::int32_t x = 0; x < w; ++x) {
                std::uint32_t s = 0;
                for (int dx = 0; dx < factor; ++dx) s += src[x * factor + dx];
                sums[static_cast<std::size_t>(x)] += s;
            }
        }
        std::uint8_t* dst = out.row(y);
        for (std::int32_t x = 0; x < w; ++x)
            dst[x] =
                static_cast<std::uint8_t>((sums[static_cast<std::size_t>(x)] + area / 2) / area);
    }
    return out;
}

// One pass of the search, with picture 2 taken to be the matcher's grey brighter: true once
// `tryOne` has accepted a placement. `asDrawn`, when given, is the search with no grey added: a
// placement is then kept only where the grey added explains clearly more of it (a pass with a
// grey added is made after the one without, which has tried what agrees as drawn; on icons,
// tiles and noise the grey added explains nothing more).
bool candidatesAt(const ScreenGrey& grey, const CoarseMatcher& matcher,
                  const CoarseMatcher* asDrawn, int factor, std::int32_t minDx, std::int32_t minDy,
                  const std::function<bool(const PairCandidate&)>& tryOne,
                  std::size_t perMode = kPerMode, bool alignEnds = false) {
    const Plane& coarse = matcher.grey();
    // Ranked by the samples that agree closely on the coarse grey; each is refined on the screen
    // only when its turn comes, as most screens hold their pair among the first few.
    struct Ranked {
        PairMapping mapping;
        std::vector<Point> points;  // screen points
        std::vector<Point> probes;  // those of the placement's best cells, to refine it on
        std::int32_t score;
    };
    std::vector<Ranked> ranked;
    // A later pass leaves mirrored stacked placements out: their votes are the largest cost of
    // the search (on a screen of noise or icons, about as much as the other three modes
    // together), and a later pass runs only on screens where nothing was found before.
    for (const Scored& c : coarseCandidates(matcher, minDx, minDy, perMode, asDrawn == nullptr)) {
        if (c.score < kLeastInCells) continue;
        if (asDrawn != nullptr && 2 * c.score < 3 * asDrawn->score(c.mapping).score) continue;
        Ranked r{c.mapping, {}, {}, c.score};
        for (const Point& p : matcher.samples(c.mapping.mode)) {
            const std::int32_t qx = c.mapping.mapX(p.x), qy = c.mapping.mapY(p.y);
            if (qx < 0 || qy < 0 || qx >= coarse.width || qy >= coarse.height) continue;
            if (c.mapping.mode == PairMode::mirrored && qx <= p.x) continue;
            if (std::abs(coarse.at(p.x, p.y) + matcher.brighter() - coarse.at(qx, qy)) > 6)
                continue;
            const Point screenPoint{p.x * factor + factor / 2, p.y * factor + factor / 2};
            r.points.push_back(screenPoint);
            if (p.x >= c.window.left && p.x < c.window.left + 2 * kCell && p.y >= c.window.top &&
                p.y < c.window.top + 2 * kCell)
                r.probes.push_back(screenPoint);
        }
        if (r.points.size() < 12) continue;
        // Too few in the cells to refine on alone: the placement's points anywhere.
        if (r.probes.size() < 12) r.probes = r.points;
        ranked.push_back(std::move(r));
    }
    // The placement whose cells hold the most closely agreeing samples first.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& x, const Ranked& y) { return x.score > y.score; });
    for (const Ranked& r : ranked)
        for (const PairMapping& m : refined(grey, r.mapping, r.probes, factor)) {
            const std::vector<Point>& points = r.points;
            // The points that match on the screen itself there: the real pair almost all, smooth
            // areas and look-alikes only roughly.
            // Picture 2 may be drawn a little brighter: its points are compared less the median
            // brightness it adds.
            std::vector<int> offsets;
            for (const Point& p : points) {
                const std::int32_t qx = m.mapX(p.x), qy = m.mapY(p.y);
                if (grey.inside(qx, qy)) offsets.push_back(grey.at(qx, qy) - grey.at(p.x, p.y));
            }
            if (offsets.empty()) continue;
            const auto middle = offsets.begin() + static_cast<std::ptrdiff_t>(offsets.size() / 2);
            std::nth_element(offsets.begin(), middle, offsets.end());
            const int offset = *middle;
            PairCandidate candidate{m, {}};
            for (const Point& p : points) {
                const std::int32_t qx = m.mapX(p.x), qy = m.mapY(p.y);
                if (!grey.inside(qx, qy) ||
                    std::abs(grey.at(p.x, p.y) + offset - grey.at(qx, qy)) > 8)
                    continue;
                candidate.seeds.push_back({p.x, p.y});
            }
            if (candidate.seeds.size() < 8) continue;
            if (alignEnds) candidate.mapping = alignedAtEnds(grey, m, candidate.seeds);
            if (tryOne(candidate)) return true;
        }
    return false;
}

}  // namespace

struct PairSearch::Coarse {
    const ScreenGrey& grey;
    int factor;
    EnvelopedGrey plane;
    Samples samples;
    std::int32_t minDx, minDy;
};

PairSearch::PairSearch(BgrView screen, const ScreenGrey& grey, std::int32_t minWidth,
                       std::int32_t minHeight) {
    const int factor = std::max({1, (screen.width + kCoarseWidth - 1) / kCoarseWidth,
                                 (screen.height + kCoarseHeight - 1) / kCoarseHeight});
    Plane plane = coarseGrey(screen, grey, factor);
    if (plane.width < 8 || plane.height < 8) return;
    Samples samples = distinctiveSamples(plane, grey, factor);
    if (samples.plain.size() + samples.repeating.size() < 16) return;
    coarse_ = std::make_unique<const Coarse>(
        Coarse{grey, factor, EnvelopedGrey(std::move(plane)), std::move(samples),
               std::max(minWidth / factor, 2), std::max(minHeight / factor, 2)});
}

PairSearch::~PairSearch() = default;

bool PairSearch::forEachCandidate(std::span<const int> brighter,
                                  const std::function<bool(const PairCandidate&)>& tryOne) const {
    if (!coarse_ || coarse_->samples.plain.size() < 16) return false;
    const Coarse& c = *coarse_;
    const CoarseMatcher asDrawn(c.plane, c.samples.plain, 0);
    for (const int added : brighter) {
        const bool accepted =
            added == 0 ? candidatesAt(c.grey, asDrawn, nullptr, c.factor, c.minDx, c.minDy, tryOne)
                       : candidatesAt(c.grey, CoarseMatcher(c.plane, c.samples.plain, added),
                                      &asDrawn, c.factor, c.minDx, c.minDy, tryOne);
        if (accepted) return true;
    }
    return false;
}

bool PairSearch::forEachCandidateAcrossStreaks(
    const std::function<bool(const PairCandidate&)>& tryOne) const {
    if (!coarse_) return false;
    const Coarse& c = *coarse_;
    // A screen whose streaked photograph fills much of it has most of its points with detail
    // repeating; icons, tiles and noise have no more than about twice as many that repeat as
    // that do not.
    if (c.samples.repeating.size() < kStreakedShare * c.samples.plain.size()) return false;
    const OneWay oneWay = oneWaySamples(c.plane.g, c.grey, c.factor, c.samples.repeating);
    if (oneWay.alongRows.empty() && oneWay.downColumns.empty()) return false;
    const CoarseMatcher asDrawn(c.plane, c.samples.plain, 0);
    return candidatesAt(c.grey, CoarseMatcher(c.plane, c.samples.plain, 0, oneWay), &asDrawn,
                        c.factor, c.minDx, c.minDy, tryOne, kPerModeAcrossStreaks, true);
}

}  // namespace spotwise::finder
