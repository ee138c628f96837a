#include "finder/picture_sides.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace spotwise::finder {

namespace {

// A point matches when its grey, with the copies' brightness offset, lies within this of its
// counterpart's: JPEG noise in both copies.
constexpr double kTolerance = 10;
// Of a content line, this share of the points matches. A photograph's line, compressed, steps
// from one point to the next by at least kRoughStep at kRoughPercent of its points or more;
// drawn backgrounds, gradients and frames almost nowhere. A smooth line (a sky) only continues
// the picture from the line inside it without a step of more than kMaxSmoothStep, and a line
// within kPlainRange levels all along is a frame or a plain background.
constexpr int kMatchPercent = 60;
constexpr int kRoughPercent = 15;
constexpr int kRoughStep = 2;
constexpr int kMaxSmoothStep = 6;
constexpr int kPlainRange = 4;
// A side moved out over a smooth part of the picture ends where the screen steps at least this
// much on average (a frame or the backdrop against the picture).
constexpr int kClearEdge = 20;
// Of the lines it moves over, at least this share (percent) is textured.
constexpr int kTexturedPercent = 10;
// A difference lying along a side spoils a few lines without ending the picture.
constexpr std::int32_t kMaxJump = 12;
// A side moves out over a smooth part of the picture with no texture at all (a clear sky) only
// when that part is at least this deep and this share of its lines match their counterparts:
// a frame or a drawn backdrop beside the picture that matches its copy's is a few lines deep, or
// is mostly lines that do not match (squares out of phase).
constexpr std::int32_t kSmoothReach = 3 * kMaxJump;
constexpr int kSmoothPercent = 90;

// Whether `a` (a point's grey with the brightness offset) is near its counterpart's, read
// between the greys g00 g10 of one row and g01 g11 of the next at (tx, ty) (bilinear): a range
// around the counterpart would let any line over a textured background match.
inline bool nearBilinear(int a, int g00, int g10, int g01, int g11, double tx, double ty) {
    // The bilinear value lies between the four greys (to within rounding): where the point is
    // within 9 of all of them, or over 10 from all on one side, that settles it.
    const int lo = std::min(std::min(g00, g10), std::min(g01, g11));
    const int hi = std::max(std::max(g00, g10), std::max(g01, g11));
    constexpr int kWhole = static_cast<int>(kTolerance);
    if (a < lo - kWhole || a > hi + kWhole) return false;
    if (a > hi - kWhole && a < lo + kWhole) return true;
    const double q = (1 - ty) * ((1 - tx) * g00 + tx * g10) + ty * ((1 - tx) * g01 + tx * g11);
    return std::abs(a - q) <= kTolerance;
}

// Whether the point's grey, with the brightness offset, is near its counterpart's (nearBilinear).
bool matches(const ScreenGrey& s, const FineMapping& m, int offset, std::int32_t x,
             std::int32_t y) {
    const double fx = m.mapX(x), fy = m.mapY(y);
    const auto x0 = static_cast<std::int32_t>(std::floor(fx));
    const auto y0 = static_cast<std::int32_t>(std::floor(fy));
    if (!s.inside(x0, y0) || !s.inside(x0 + 1, y0 + 1)) return false;
    return nearBilinear(s.at(x, y) + offset, s.at(x0, y0), s.at(x0 + 1, y0), s.at(x0, y0 + 1),
                        s.at(x0 + 1, y0 + 1), fx - x0, fy - y0);
}

struct LineSpan {
    bool horizontal = false;
    std::int32_t from = 0, to = 0;
};

// Side 0 left, 1 top, 2 right, 3 bottom: lines along it span the box's middle 80 %.
LineSpan spanOf(const PairBox& b, int side) {
    const bool horizontal = side == 1 || side == 3;
    if (horizontal) return {true, b.left + b.width() / 10, b.right - b.width() / 10};
    return {false, b.top + b.height() / 10, b.bottom - b.height() / 10};
}

// Whether the sum of |a[i] - b[i]| over the first `n` points is at most `bound`, added in blocks
// short enough to give up on most shifts of a photograph early and long enough to be added a
// vector at a time.
bool differenceWithin(const std::uint8_t* a, const std::uint8_t* b, std::size_t n,
                      std::int64_t bound) {
    constexpr std::size_t kBlock = 32;
    std::int64_t sum = 0;
    // The sum only grows: once part of it is over the bound, the whole is too.
    for (std::size_t i = 0; i < n && sum <= bound; i += kBlock) {
        const std::size_t end = std::min(i + kBlock, n);
        int block = 0;
        for (std::size_t j = i; j < end; ++j) block += std::abs(a[j] - b[j]);
        sum += block;
    }
    return sum <= bound;
}

// Whether the `n` values repeat almost exactly with a short period, as along a tiled or striped
// background: such a line matches a copy of itself wherever the period fits, so its match says
// nothing about the picture. `detail`: the sum of the steps from each value to the next.
bool periodic(const std::uint8_t* v, std::size_t n, std::int64_t detail) {
    constexpr std::size_t kLongestPeriod = 100;
    const auto points = static_cast<std::int64_t>(n);
    if (n == 0 || detail < points) return false;
    for (std::size_t k = 2; k <= kLongestPeriod && 2 * k <= n; ++k) {
        const auto m = static_cast<std::int64_t>(n - k);
        // Nearly the same values one period on, allowing for a gradient under the tiling.
        const std::int64_t bound = std::min(2 * m, detail * m / points);
        if (differenceWithin(v, v + k, n - k, bound)) return true;
    }
    return false;
}

enum class Line : std::uint8_t { none, textured, smooth };

// What a line that matches its counterpart is, from its `n` greys (at least 2).
Line kindOf(const std::uint8_t* v, std::size_t n) {
    int lo = 255, hi = 0;
    for (std::size_t i = 0; i < n; ++i) {
        lo = std::min(lo, int{v[i]});
        hi = std::max(hi, int{v[i]});
    }
    if (hi - lo <= kPlainRange) return Line::none;
    std::int64_t detail = 0, rough = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const int step = std::abs(v[i] - v[i - 1]);
        detail += step;
        rough += step >= kRoughStep ? 1 : 0;
    }
    if (periodic(v, n, detail)) return Line::none;
    return rough * 100 >= static_cast<std::int64_t>(n - 1) * kRoughPercent ? Line::textured
                                                                           : Line::smooth;
}

// Whether every point of the line at `at` lies on the screen (for a span of at least one point):
// the ends of its span are its outermost points.
bool onScreen(const ScreenGrey& s, const LineSpan& span, std::int32_t at) {
    return s.inside(span.horizontal ? span.from : at, span.horizontal ? at : span.from) &&
           s.inside(span.horizontal ? span.to : at, span.horizontal ? at : span.to);
}

// Whether no more than `allowed` of the line's points miss their counterparts (matches()), on
// the kept grey (only there: it reads the kept rows): the line's own axis maps to the same place
// at every point, so that part of the counterpart (and its rows, for a row) is worked out once.
// Decides each point as matches() does, to the same bit, and gives up at the first miss too
// many: most lines outside the picture are given up on within their first points.
bool fewMissesKept(const ScreenGrey& s, const FineMapping& m, int offset, const LineSpan& span,
                   std::int32_t at, std::int32_t allowed) {
    const double f = span.horizontal ? m.mapY(at) : m.mapX(at);
    const std::int32_t fixed = floorOf(f);
    const double t = f - fixed;
    const std::int32_t across = span.horizontal ? s.height() : s.width();
    // Off the screen that way every point misses, and a line has more points than it may miss.
    if (fixed < 0 || fixed + 1 >= across) return false;
    const auto w = static_cast<std::ptrdiff_t>(s.width());
    std::int32_t misses = 0;
    if (span.horizontal) {
        const std::uint8_t* own = s.keptRow(at);
        const std::uint8_t* r0 = s.keptRow(fixed);
        const std::uint8_t* r1 = s.keptRow(fixed + 1);
        const auto pairs = static_cast<std::uint32_t>(s.width() - 1);
        for (std::int32_t i = span.from; i <= span.to; ++i) {
            const double g = m.mapX(i);
            const std::int32_t along = floorOf(g);
            // A negative place wraps round past the last pair.
            if (static_cast<std::uint32_t>(along) < pairs) {
                const auto j = static_cast<std::size_t>(along);
                if (nearBilinear(own[i] + offset, r0[j], r0[j + 1], r1[j], r1[j + 1], g - along, t))
                    continue;
            }
            if (++misses > allowed) return false;
        }
        return true;
    }
    const std::uint8_t* own = s.keptRow(0) + at;
    const std::uint8_t* column = s.keptRow(0) + fixed;
    const auto pairs = static_cast<std::uint32_t>(s.height() - 1);
    for (std::int32_t i = span.from; i <= span.to; ++i) {
        const double g = m.mapY(i);
        const std::int32_t along = floorOf(g);
        if (static_cast<std::uint32_t>(along) < pairs) {
            const std::uint8_t* p = column + along * w;
            if (nearBilinear(own[i * w] + offset, p[0], p[1], p[w], p[w + 1], t, g - along))
                continue;
        }
        if (++misses > allowed) return false;
    }
    return true;
}

// fewMissesKept off the kept grey, a point at a time.
bool fewMisses(const ScreenGrey& s, const FineMapping& m, int offset, const LineSpan& span,
               std::int32_t at, std::int32_t allowed) {
    std::int32_t misses = 0;
    for (std::int32_t i = span.from; i <= span.to; ++i) {
        const std::int32_t x = span.horizontal ? i : at, y = span.horizontal ? at : i;
        if (!matches(s, m, offset, x, y) && ++misses > allowed) return false;
    }
    return true;
}

// The line's greys one after another: on the kept grey a row is read in place, other lines are
// copied into `values`.
const std::uint8_t* greysOf(const ScreenGrey& s, const LineSpan& span, std::int32_t at,
                            std::vector<std::uint8_t>& values) {
    if (s.keptRow(0) != nullptr && span.horizontal) return s.keptRow(at) + span.from;
    const std::int32_t length = span.to - span.from + 1;
    values.resize(static_cast<std::size_t>(length));
    std::uint8_t* out = values.data();
    if (s.keptRow(0) != nullptr) {
        const auto w = static_cast<std::ptrdiff_t>(s.width());
        const std::uint8_t* p = s.keptRow(span.from) + at;
        for (std::int32_t i = span.from; i <= span.to; ++i, p += w) *out++ = *p;
    } else {
        for (std::int32_t i = span.from; i <= span.to; ++i) {
            const std::int32_t x = span.horizontal ? i : at, y = span.horizontal ? at : i;
            *out++ = static_cast<std::uint8_t>(s.at(x, y));
        }
    }
    return values.data();
}

// What the line at `at` is: picture content with detail, smooth content (which the caller takes
// as content only where it carries on from the line inside it without a step), or not content at
// all.
Line judgeLine(const ScreenGrey& s, const FineMapping& m, int offset, const LineSpan& span,
               std::int32_t at, std::vector<std::uint8_t>& values) {
    const std::int32_t length = std::max(span.to - span.from + 1, 0);
    if (length < 8) return Line::none;
    // A point off the screen anywhere along the line makes it no content.
    if (!onScreen(s, span, at)) return Line::none;
    // Below this many matches the line is no content, whatever else it shows.
    const auto needed =
        static_cast<std::int32_t>((std::int64_t{length} * kMatchPercent + 99) / 100);
    const bool enough = s.keptRow(0) != nullptr
                            ? fewMissesKept(s, m, offset, span, at, length - needed)
                            : fewMisses(s, m, offset, span, at, length - needed);
    if (!enough) return Line::none;
    return kindOf(greysOf(s, span, at, values), static_cast<std::size_t>(length));
}

// The sum of |a[i] - b[i]| over the first `n` points, a vector at a time.
std::int64_t differenceOf(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += std::abs(a[i] - b[i]);
    return sum;
}

// Mean step between two parallel lines.
int lineStep(const ScreenGrey& s, const LineSpan& span, std::int32_t at1, std::int32_t at2) {
    if (span.from > span.to) return 255;
    if (!onScreen(s, span, at1) || !onScreen(s, span, at2)) return 255;
    const std::int32_t length = span.to - span.from + 1;
    const auto n = static_cast<std::int64_t>(length);
    std::int64_t sum = 0;
    if (s.keptRow(0) != nullptr && span.horizontal) {
        sum = differenceOf(s.keptRow(at1) + span.from, s.keptRow(at2) + span.from,
                           static_cast<std::size_t>(n));
    } else if (s.keptRow(0) != nullptr) {
        const auto w = static_cast<std::ptrdiff_t>(s.width());
        const std::uint8_t* p1 = s.keptRow(span.from) + at1;
        const std::uint8_t* p2 = s.keptRow(span.from) + at2;
        for (std::int64_t i = 0; i < n; ++i) sum += std::abs(p1[i * w] - p2[i * w]);
    } else {
        for (std::int32_t i = span.from; i <= span.to; ++i) {
            const std::int32_t x1 = span.horizontal ? i : at1, y1 = span.horizontal ? at1 : i;
            const std::int32_t x2 = span.horizontal ? i : at2, y2 = span.horizontal ? at2 : i;
            sum += std::abs(s.at(x1, y1) - s.at(x2, y2));
        }
    }
    return static_cast<int>(sum / n);
}

std::int32_t& sideOf(PairBox& b, int side) {
    return side == 0 ? b.left : side == 1 ? b.top : side == 2 ? b.right : b.bottom;
}

bool settleSide(const ScreenGrey& s, const FineMapping& m, int offset, PairBox& b, int side) {
    const std::int32_t inward = side < 2 ? 1 : -1;
    const std::int32_t depth = (side == 0 || side == 2 ? b.width() : b.height()) / 2;
    const LineSpan span = spanOf(b, side);
    // The span stays the same while this side settles, so each line is judged once: the scans
    // below look at most lines up to three times.
    // Indexed by the line's place on the screen, 0 while not judged yet.
    std::vector<std::uint8_t> judged(
        static_cast<std::size_t>(span.horizontal ? s.height() : s.width()), 0);
    std::vector<std::uint8_t> values;
    auto judge = [&](std::int32_t at) {
        if (at < 0 || static_cast<std::size_t>(at) >= judged.size())
            return judgeLine(s, m, offset, span, at, values);
        std::uint8_t& known = judged[static_cast<std::size_t>(at)];
        if (known == 0)
            known = static_cast<std::uint8_t>(judgeLine(s, m, offset, span, at, values)) + 1;
        return static_cast<Line>(known - 1);
    };
    auto textured = [&](std::int32_t at) { return judge(at) == Line::textured; };
    // Inward to the first of three lines with detail in a row.
    const std::int32_t rough = sideOf(b, side);
    bool any = false;
    for (std::int32_t k = 0; k < depth && !any; ++k) {
        const std::int32_t at = rough + inward * k;
        if (textured(at) && textured(at + inward) && textured(at + 2 * inward)) {
            sideOf(b, side) = at;
            any = true;
        }
    }
    // A smooth picture (blurred, or drawn from a small photograph) may have no line with detail
    // in reach: the first of three content lines in a row then, which inside the matching area
    // are the picture's own.
    auto content = [&](std::int32_t at) { return judge(at) != Line::none; };
    for (std::int32_t k = 0; k < depth && !any; ++k) {
        const std::int32_t at = rough + inward * k;
        if (content(at) && content(at + inward) && content(at + 2 * inward)) {
            sideOf(b, side) = at;
            any = true;
        }
    }
    if (!any) return false;
    // Outward over further content lines. A few spoilt lines (a difference along the side) are
    // jumped when two lines with detail lie beyond them.
    for (;;) {
        bool moved = false;
        for (std::int32_t jump = 1; jump <= kMaxJump && !moved; ++jump) {
            PairBox next = b;
            sideOf(next, side) -= inward * jump;
            if (!apart(m, next)) break;
            const std::int32_t at = sideOf(next, side);
            const Line line = judge(at);
            if (jump == 1) {
                moved =
                    line == Line::textured ||
                    (line == Line::smooth && lineStep(s, span, at, at + inward) <= kMaxSmoothStep);
            } else {
                moved = line == Line::textured && textured(at + inward);
            }
            if (moved) b = next;
        }
        if (!moved) return true;
    }
}

// Whether the line's greys all lie within kPlainRange of each other.
// A line partly off the screen is too, and so is an empty one.
bool plain(const ScreenGrey& s, const LineSpan& span, std::int32_t at,
           std::vector<std::uint8_t>& values) {
    if (span.from > span.to || !onScreen(s, span, at)) return true;
    const std::uint8_t* v = greysOf(s, span, at, values);
    int lo = 255, hi = 0;
    const std::int32_t length = span.to - span.from + 1;
    for (std::size_t i = 0, n = static_cast<std::size_t>(length); i < n; ++i) {
        lo = std::min(lo, int{v[i]});
        hi = std::max(hi, int{v[i]});
    }
    return hi - lo <= kPlainRange;
}

// Each side moved out over up to two lines that carry on from it to a clear edge on the screen.
// Picture 2 drawn larger and a pixel off leaves picture 1's outermost lines without a
// counterpart: they cannot match, yet they are picture 1's own.
PairBox outToOwnEdges(const ScreenGrey& s, PairBox box) {
    constexpr std::int32_t kMostUnmatched = 2;
    std::vector<std::uint8_t> values;
    for (int side = 0; side < 4; ++side) {
        const std::int32_t outward = side < 2 ? -1 : 1;
        const LineSpan span = spanOf(box, side);
        const std::int32_t from = sideOf(box, side);
        std::int32_t smoothest = 0;
        for (std::int32_t k = 0; k <= kMostUnmatched; ++k) {
            const int step = lineStep(s, span, from + outward * k, from + outward * (k + 1));
            if (step >= kClearEdge && step > 2 * smoothest) {
                sideOf(box, side) = from + outward * k;
                break;
            }
            // A plain line is a frame's or a plain background's, not the picture's.
            if (plain(s, span, from + outward * (k + 1), values)) break;
            smoothest = std::max(smoothest, step);
        }
    }
    return box;
}

}  // namespace

bool apart(const FineMapping& m, const PairBox& b) {
    const double x1 = m.mapX(b.left), x2 = m.mapX(b.right);
    const double y1 = m.mapY(b.top), y2 = m.mapY(b.bottom);
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    return left > b.right + 0.5 || right < b.left - 0.5 || y1 > b.bottom + 0.5 || y2 < b.top - 0.5;
}

int brightnessOffset(const ScreenGrey& s, const FineMapping& m, const PairBox& box) {
    std::vector<int> offsets;
    const std::int32_t stepX = std::max(box.width() / 40, 1),
                       stepY = std::max(box.height() / 30, 1);
    for (std::int32_t y = box.top + 1; y < box.bottom; y += stepY)
        for (std::int32_t x = box.left + 1; x < box.right; x += stepX) {
            const std::int32_t qx = m.pixelX(x), qy = m.pixelY(y);
            if (!s.inside(x, y) || !s.inside(qx, qy)) continue;
            offsets.push_back(s.at(qx, qy) - s.at(x, y));
        }
    if (offsets.empty()) return 0;
    std::nth_element(offsets.begin(),
                     offsets.begin() + static_cast<std::ptrdiff_t>(offsets.size() / 2),
                     offsets.end());
    return std::clamp(offsets[offsets.size() / 2], -32, 32);
}

namespace {

// How the line `beyond` px outward of `side` of `box` is judged (along the side's span), or
// nothing when it lies off the screen or the box grown to it is not clear of picture 2.
std::optional<Line> lineBeyond(const ScreenGrey& s, const FineMapping& m, int offset,
                               const PairBox& box, int side, std::int32_t beyond,
                               std::vector<std::uint8_t>& values) {
    PairBox wider = box;
    sideOf(wider, side) += (side < 2 ? -1 : 1) * beyond;
    const std::int32_t at = sideOf(wider, side);
    const LineSpan span = spanOf(box, side);
    const std::int32_t across = span.horizontal ? s.height() : s.width();
    if (at < 0 || at >= across || !apart(m, wider)) return std::nullopt;
    return judgeLine(s, m, offset, span, at, values);
}

}  // namespace

bool endsAt(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box, int side) {
    std::vector<std::uint8_t> values;
    for (std::int32_t beyond = 2; beyond <= 3; ++beyond) {
        const std::optional<Line> line = lineBeyond(s, m, offset, box, side, beyond, values);
        if (!line || *line != Line::none) return false;
    }
    // And the screen itself steps there: a band of a streaked picture that matches its copy a
    // little along the streaks ends where that match does, but the picture carries on beyond.
    PairBox b = box;
    const std::int32_t edge = sideOf(b, side);
    return lineStep(s, spanOf(box, side), edge, edge + (side < 2 ? -1 : 1) * 3) > kMaxSmoothStep;
}

bool endsAllRound(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box) {
    for (int side = 0; side < 4; ++side)
        if (!endsAt(s, m, offset, box, side)) return false;
    return true;
}

// The share (in percent) of the line's points that match their counterparts.
int matchPercent(const ScreenGrey& s, const FineMapping& m, int offset, const LineSpan& span,
                 std::int32_t at) {
    std::int32_t n = 0, matched = 0;
    for (std::int32_t i = span.from; i <= span.to; ++i) {
        const std::int32_t x = span.horizontal ? i : at, y = span.horizontal ? at : i;
        if (!s.inside(x, y)) return 0;
        ++n;
        if (matches(s, m, offset, x, y)) ++matched;
    }
    return n > 0 ? static_cast<int>(matched * 100 / n) : 0;
}

PairBox retractToEdges(const ScreenGrey& s, const FineMapping& m, int offset, PairBox box) {
    // Inward from each side to the first clear edge within a jump's reach; taken when a line
    // between the side and the edge does not match (the side was reached by jumping it) and the
    // line inside the edge does. The steps are looked at first: clear edges are few.
    for (int side = 0; side < 4; ++side) {
        const std::int32_t inward = side < 2 ? 1 : -1;
        const LineSpan span = spanOf(box, side);
        const std::int32_t from = sideOf(box, side);
        std::int32_t edge = 0;
        for (std::int32_t k = 1; k <= kMaxJump && edge == 0; ++k)
            if (lineStep(s, span, from + inward * (k - 1), from + inward * k) >= kClearEdge)
                edge = k;
        if (edge == 0) continue;
        bool gap = false;
        for (std::int32_t k = 0; k < edge && !gap; ++k)
            gap = matchPercent(s, m, offset, span, from + inward * k) < kMatchPercent;
        if (gap && matchPercent(s, m, offset, span, from + inward * edge) >= kMatchPercent)
            sideOf(box, side) = from + inward * edge;
    }
    return box;
}

bool sidesMatch(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box) {
    constexpr std::int32_t kLinesIn = 3;
    for (int side = 0; side < 4; ++side) {
        const std::int32_t inward = side < 2 ? 1 : -1;
        const LineSpan span = spanOf(box, side);
        PairBox b = box;
        const std::int32_t from = sideOf(b, side);
        bool any = false;
        for (std::int32_t k = 0; k < kLinesIn && !any; ++k)
            any = matchPercent(s, m, offset, span, from + inward * k) >= kMatchPercent;
        if (!any) return false;
    }
    return true;
}

PairBox reachClearEdges(const ScreenGrey& s, const FineMapping& m, int offset, PairBox box) {
    for (int side = 0; side < 4; ++side) {
        if (endsAt(s, m, offset, box, side)) continue;
        const std::int32_t outward = side < 2 ? -1 : 1;
        const LineSpan span = spanOf(box, side);
        const std::int32_t from = sideOf(box, side);
        std::int32_t edge = 0;
        for (std::int32_t k = 1; k <= 2 * kMaxJump && edge == 0; ++k) {
            PairBox next = box;
            sideOf(next, side) = from + outward * (k + 1);
            if (!apart(m, next)) break;
            if (lineStep(s, span, from + outward * k, from + outward * (k + 1)) >= kClearEdge)
                edge = k;
        }
        if (edge == 0) continue;
        std::int32_t matched = 0;
        for (std::int32_t k = 1; k <= edge; ++k)
            if (matchPercent(s, m, offset, span, from + outward * k) >= kMatchPercent) ++matched;
        if (2 * matched < edge ||
            matchPercent(s, m, offset, span, from + outward * edge) < kMatchPercent)
            continue;
        sideOf(box, side) = from + outward * edge;
    }
    return box;
}

bool goesOn(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box, int side) {
    std::vector<std::uint8_t> values;
    for (std::int32_t beyond = 1; beyond <= 3; ++beyond) {
        const std::optional<Line> line = lineBeyond(s, m, offset, box, side, beyond, values);
        if (!line || *line == Line::none) return false;
    }
    return true;
}

PairBox extendToEnds(const ScreenGrey& s, const FineMapping& m, int offset, PairBox box) {
    std::vector<std::uint8_t> values;
    for (int side = 0; side < 4; ++side) {
        if (endsAt(s, m, offset, box, side)) continue;
        const std::int32_t outward = side < 2 ? -1 : 1;
        const LineSpan span = spanOf(box, side);
        const std::int32_t across = span.horizontal ? s.height() : s.width();
        // No further than the box's own size that way, and each line judged once: the scan may
        // run over a backdrop that matches its copy's.
        const std::int32_t most = span.horizontal ? box.height() : box.width();
        std::vector<Line> lines;
        auto line = [&](std::int32_t k) {
            while (static_cast<std::int32_t>(lines.size()) < k) {
                PairBox next = box;
                sideOf(next, side) += outward * static_cast<std::int32_t>(lines.size() + 1);
                const std::int32_t at = sideOf(next, side);
                const bool on = at >= 0 && at < across && apart(m, next);
                lines.push_back(on ? judgeLine(s, m, offset, span, at, values) : Line::none);
            }
            return lines[static_cast<std::size_t>(k - 1)];
        };
        std::int32_t misses = 0, textured = 0, content = 0;
        for (std::int32_t k = 1; k <= most; ++k) {
            PairBox next = box;
            sideOf(next, side) += outward * k;
            const std::int32_t at = sideOf(next, side);
            if (at < 0 || at >= across || !apart(m, next)) break;
            const Line here = line(k);
            if (here == Line::none) {
                if (++misses > kMaxJump) break;
                continue;
            }
            misses = 0;
            ++content;
            if (here == Line::textured) ++textured;
            // Where it ends, as endsAt has it: the lines 2 and 3 beyond are not content (nor on
            // the screen clear of the copy) and the screen steps there.
            if (line(k + 2) != Line::none || line(k + 3) != Line::none) continue;
            PairBox wider = next;
            sideOf(wider, side) += outward * 3;
            const std::int32_t beyond = sideOf(wider, side);
            if (beyond < 0 || beyond >= across || !apart(m, wider) ||
                lineStep(s, span, at, beyond) <= kMaxSmoothStep)
                continue;
            // A few lines out is a frame, or a drawn backdrop that matches its copy's beside the
            // side found (squares of a checkerboard in phase): those carry no photograph's
            // texture. A picture's own smooth part has some, or is deep and matches throughout
            // (a sky), and ends on a clear edge further out.
            if (k > kMaxJump &&
                (textured * 100 >= k * kTexturedPercent ||
                 (k > kSmoothReach && content * 100 >= k * kSmoothPercent)) &&
                lineStep(s, span, at, beyond) >= kClearEdge)
                sideOf(box, side) = at;
            break;
        }
    }
    return box;
}

int contentShare(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box) {
    constexpr std::int32_t kLines = 24;
    std::vector<std::uint8_t> values;
    std::int32_t content = 0;
    for (const bool horizontal : {true, false}) {
        const LineSpan span =
            horizontal ? LineSpan{true, box.left, box.right} : LineSpan{false, box.top, box.bottom};
        const std::int32_t from = horizontal ? box.top : box.left;
        const std::int32_t length = horizontal ? box.height() : box.width();
        for (std::int32_t k = 0; k < kLines; ++k) {
            const std::int32_t at = from + (2 * k + 1) * length / (2 * kLines);
            if (judgeLine(s, m, offset, span, at, values) != Line::none) ++content;
        }
    }
    return static_cast<int>(content * 100 / (2 * kLines));
}

int matchShare(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box) {
    std::int64_t matched = 0, points = 0;
    for (std::int32_t y = box.top; y <= box.bottom; y += 2)
        for (std::int32_t x = box.left; x <= box.right; x += 2) {
            if (!s.inside(x, y)) continue;
            ++points;
            if (matches(s, m, offset, x, y)) ++matched;
        }
    return points > 0 ? static_cast<int>(matched * 100 / points) : 0;
}

std::optional<PairBox> settleSides(const ScreenGrey& s, const FineMapping& m, int offset,
                                   PairBox box) {
    for (int pass = 0; pass < 2; ++pass)
        for (int side = 0; side < 4; ++side)
            if (!settleSide(s, m, offset, box, side) && pass == 1) return std::nullopt;
    return outToOwnEdges(s, box);
}

}  // namespace spotwise::finder
