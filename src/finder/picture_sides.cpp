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

// Whether the point's grey, with the brightness offset, is near its counterpart's, read between
// pixels where the mapping falls (bilinear): a range around the counterpart would let any line
// over a textured background match.
bool matches(const ScreenGrey& s, const FineMapping& m, int offset, std::int32_t x,
             std::int32_t y) {
    const double fx = m.mapX(x), fy = m.mapY(y);
    const auto x0 = static_cast<std::int32_t>(std::floor(fx));
    const auto y0 = static_cast<std::int32_t>(std::floor(fy));
    if (!s.inside(x0, y0) || !s.inside(x0 + 1, y0 + 1)) return false;
    // The bilinear value lies between the four greys (to within rounding): where the point is
    // within 9 of all of them, or over 10 from all on one side, that settles it.
    const int a = s.at(x, y) + offset;
    const int g00 = s.at(x0, y0), g10 = s.at(x0 + 1, y0), g01 = s.at(x0, y0 + 1),
              g11 = s.at(x0 + 1, y0 + 1);
    const int lo = std::min({g00, g10, g01, g11}), hi = std::max({g00, g10, g01, g11});
    constexpr int kWhole = static_cast<int>(kTolerance);
    if (a < lo - kWhole || a > hi + kWhole) return false;
    if (a > hi - kWhole && a < lo + kWhole) return true;
    const double tx = fx - x0, ty = fy - y0;
    const double q = (1 - ty) * ((1 - tx) * s.at(x0, y0) + tx * s.at(x0 + 1, y0)) +
                     ty * ((1 - tx) * s.at(x0, y0 + 1) + tx * s.at(x0 + 1, y0 + 1));
    return std::abs(s.at(x, y) + offset - q) <= kTolerance;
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

// Whether the values repeat almost exactly with a short period, as along a tiled or striped
// background: such a line matches a copy of itself wherever the period fits, so its match says
// nothing about the picture.
bool periodic(const std::vector<int>& v) {
    constexpr std::size_t kLongestPeriod = 100;
    std::int64_t detail = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) detail += std::abs(v[i] - v[i + 1]);
    const auto n = static_cast<std::int64_t>(v.size());
    if (n == 0 || detail < n) return false;
    for (std::size_t k = 2; k <= kLongestPeriod && 2 * k <= v.size(); ++k) {
        const auto m = static_cast<std::int64_t>(v.size() - k);
        // Nearly the same values one period on, allowing for a gradient under the tiling.
        const std::int64_t bound = std::min(2 * m, detail * m / n);
        std::int64_t sum = 0;
        for (std::size_t i = 0; i + k < v.size() && sum <= bound; ++i)
            sum += std::abs(v[i] - v[i + k]);
        if (sum <= bound) return true;
    }
    return false;
}

enum class Line : std::uint8_t { none, textured, smooth };

// Whole part of a value well within the range of an int, as std::floor gives it.
inline std::int32_t floorOf(double v) {
    const auto i = static_cast<std::int32_t>(v);
    return v < i ? i - 1 : i;
}

// matches() along one line of the kept grey (only there: it reads the kept rows): the line's own
// axis maps to the same place at every point, so that part of the counterpart (and its rows, for
// a row) is worked out once. Decides as matches() does, to the same bit.
class LineMatcher {
  public:
    LineMatcher(const ScreenGrey& s, const FineMapping& m, int offset, bool horizontal,
                std::int32_t at)
        : s_(s), m_(m), offset_(offset), horizontal_(horizontal) {
        const double f = horizontal ? m.mapY(at) : m.mapX(at);
        fixed_ = floorOf(f);
        t_ = f - fixed_;
        const std::int32_t across = horizontal ? s.height() : s.width();
        fixedInside_ = fixed_ >= 0 && fixed_ + 1 < across;
        if (horizontal && fixedInside_) {
            row0_ = s.keptRow(fixed_);
            row1_ = s.keptRow(fixed_ + 1);
        }
    }

    // Whether the point at `i` along the line, whose grey is `v`, matches its counterpart.
    bool matches(std::int32_t i, int v) const {
        if (!fixedInside_) return false;
        const double f = horizontal_ ? m_.mapX(i) : m_.mapY(i);
        const std::int32_t along = floorOf(f);
        const std::int32_t length = horizontal_ ? s_.width() : s_.height();
        if (along < 0 || along + 1 >= length) return false;
        int g00 = 0, g10 = 0, g01 = 0, g11 = 0;
        double tx = 0, ty = 0;
        if (horizontal_) {
            g00 = row0_[along];
            g10 = row0_[along + 1];
            g01 = row1_[along];
            g11 = row1_[along + 1];
            tx = f - along;
            ty = t_;
        } else {
            const std::uint8_t* r0 = s_.keptRow(along);
            const std::uint8_t* r1 = s_.keptRow(along + 1);
            g00 = r0[fixed_];
            g10 = r0[fixed_ + 1];
            g01 = r1[fixed_];
            g11 = r1[fixed_ + 1];
            tx = t_;
            ty = f - along;
        }
        const int a = v + offset_;
        const int lo = std::min({g00, g10, g01, g11}), hi = std::max({g00, g10, g01, g11});
        constexpr int kWhole = static_cast<int>(kTolerance);
        if (a < lo - kWhole || a > hi + kWhole) return false;
        if (a > hi - kWhole && a < lo + kWhole) return true;
        const double q = (1 - ty) * ((1 - tx) * g00 + tx * g10) + ty * ((1 - tx) * g01 + tx * g11);
        return std::abs(v + offset_ - q) <= kTolerance;
    }

  private:
    const ScreenGrey& s_;
    const FineMapping& m_;
    int offset_;
    bool horizontal_;
    std::int32_t fixed_ = 0;
    double t_ = 0;
    bool fixedInside_ = false;
    const std::uint8_t* row0_ = nullptr;
    const std::uint8_t* row1_ = nullptr;
};

// What the line at `at` is: picture content with detail, smooth content (only content where it
// carries on from the line at `inner`), or not content at all.
Line judgeLine(const ScreenGrey& s, const FineMapping& m, int offset, const LineSpan& span,
               std::int32_t at, std::vector<int>& values) {
    std::int32_t n = 0, matched = 0, rough = 0;
    int previous = -1, lo = 255, hi = 0;
    values.clear();
    const std::int32_t length = std::max(span.to - span.from + 1, 0);
    // Below this many matches the line is no content, whatever else it shows: most lines outside
    // the picture are given up on within their first points.
    const std::int64_t needed = (std::int64_t{length} * kMatchPercent + 99) / 100;
    // A point off the screen anywhere along the line makes it no content.
    if (length > 0 &&
        (!s.inside(span.horizontal ? span.from : at, span.horizontal ? at : span.from) ||
         !s.inside(span.horizontal ? span.to : at, span.horizontal ? at : span.to)))
        return Line::none;
    // On the kept grey the line is read along its row, or down its column, and its counterparts
    // through a LineMatcher.
    const bool kept = length > 0 && s.keptRow(0) != nullptr;
    const LineMatcher along(s, m, offset, span.horizontal, at);
    const std::uint8_t* own =
        kept ? (span.horizontal ? s.keptRow(at) + span.from : s.keptRow(span.from) + at) : nullptr;
    const std::ptrdiff_t ownStep = span.horizontal ? 1 : s.width();
    for (std::int32_t i = span.from; i <= span.to; ++i) {
        const std::int32_t x = span.horizontal ? i : at, y = span.horizontal ? at : i;
        const int v = own != nullptr ? *own : s.at(x, y);
        if (own != nullptr) own += ownStep;
        if (previous >= 0 && std::abs(v - previous) >= kRoughStep) ++rough;
        previous = v;
        values.push_back(v);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ++n;
        if (kept ? along.matches(i, v) : matches(s, m, offset, x, y)) ++matched;
        if (matched + (span.to - i) < needed) return Line::none;
    }
    if (n < 8 || matched * 100 < n * kMatchPercent || hi - lo <= kPlainRange || periodic(values))
        return Line::none;
    return rough * 100 >= (n - 1) * kRoughPercent ? Line::textured : Line::smooth;
}

// Mean step between two parallel lines.
int lineStep(const ScreenGrey& s, const LineSpan& span, std::int32_t at1, std::int32_t at2) {
    std::int64_t sum = 0, n = 0;
    for (std::int32_t i = span.from; i <= span.to; ++i) {
        const std::int32_t x1 = span.horizontal ? i : at1, y1 = span.horizontal ? at1 : i;
        const std::int32_t x2 = span.horizontal ? i : at2, y2 = span.horizontal ? at2 : i;
        if (!s.inside(x1, y1) || !s.inside(x2, y2)) return 255;
        sum += std::abs(s.at(x1, y1) - s.at(x2, y2));
        ++n;
    }
    return n > 0 ? static_cast<int>(sum / n) : 255;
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
    std::vector<int> values;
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
bool plain(const ScreenGrey& s, const LineSpan& span, std::int32_t at) {
    int lo = 255, hi = 0;
    for (std::int32_t i = span.from; i <= span.to; ++i) {
        const std::int32_t x = span.horizontal ? i : at, y = span.horizontal ? at : i;
        if (!s.inside(x, y)) return true;
        const int v = s.at(x, y);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return hi - lo <= kPlainRange;
}

// Each side moved out over up to two lines that carry on from it to a clear edge on the screen.
// Picture 2 drawn larger and a pixel off leaves picture 1's outermost lines without a
// counterpart: they cannot match, yet they are picture 1's own.
PairBox outToOwnEdges(const ScreenGrey& s, PairBox box) {
    constexpr std::int32_t kMostUnmatched = 2;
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
            if (plain(s, span, from + outward * (k + 1))) break;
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
                               std::vector<int>& values) {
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
    std::vector<int> values;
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
    std::vector<int> values;
    for (std::int32_t beyond = 1; beyond <= 3; ++beyond) {
        const std::optional<Line> line = lineBeyond(s, m, offset, box, side, beyond, values);
        if (!line || *line == Line::none) return false;
    }
    return true;
}

PairBox extendToEnds(const ScreenGrey& s, const FineMapping& m, int offset, PairBox box) {
    std::vector<int> values;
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
    std::vector<int> values;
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
