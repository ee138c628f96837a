#include "finder/outline_pairs.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace spotwise::finder {

namespace {

// A step of this much in one channel between neighbouring pixels is part of an outline.
constexpr int kEdgeStep = 12;
// An outline's side steps on this share of its points (percent), with no more than kMaxGap
// points in a row that do not: a picture's edge can meet a backdrop of nearly its own colour.
constexpr int kStrongPercent = 80;
constexpr std::int32_t kMaxGap = 12;
// A gap in an outline where the lines on both sides are of one colour, this many points or more
// long: the outline has ended there (a row of icons is no rectangle), however strong around it.
constexpr int kDeadStep = 4;
constexpr std::int32_t kDeadRun = 5;
// Along a row, a point lies on a stretch of outline where this share (percent) of the points
// within kReach either way step strongly.
constexpr std::int32_t kReach = 12;
constexpr int kDensePercent = 60;
// Two stretches of one outline end within this many points of each other, or one of them fades
// out before its corner where the picture meets a backdrop of nearly its own colour.
constexpr std::int32_t kEndSlack = 14;
// A stretch that reaches its corner ends this near it: its last points of strong steps may run
// out a few points over a backdrop's.
constexpr std::int32_t kCornerSlack = 5;
// Rectangles' corners agree to within this many pixels; beyond the scale allowance below.
constexpr std::int32_t kSlack = 2;
// Picture 2 may be drawn up to a percent larger or smaller: its size may differ by this much.
constexpr std::int32_t kScalePerMille = 15;
// A screen that outlines more rectangles than this is a grid of tiles or stripes, not a game's
// two pictures; the rectangles found up to there are paired.
constexpr std::size_t kMostRectangles = 4000;
// Nor more placements of one rectangle onto another than this, taken in the rectangles' order.
constexpr std::size_t kMostPlacements = 1000;
// Nor does a game's screen offer more pairs of stretches than this to join into rectangles.
constexpr std::int32_t kMostChecks = 20000;
// A frame is at most this wide; its lines are of one colour to within kFrameDeviation (mean
// deviation from the line's median), and it ends on a step of kFrameStep.
constexpr std::int32_t kMostFrame = 12;
constexpr int kFrameDeviation = 4;
constexpr int kFrameStep = 16;
// Rows are first judged on their counts of strong steps in blocks of this many points.
constexpr std::size_t kBlock = 16;

// A stretch of strong steps between two neighbouring lines: `at` is the later line (the step lies
// between at - 1 and at), the stretch runs from `from` to `to` along it.
struct Run {
    std::int32_t at = 0, from = 0, to = 0;
};

// The screen's colours, read for steps between neighbouring pixels: a picture may meet a backdrop
// of its own grey in another hue.
class EdgeScreen {
  public:
    explicit EdgeScreen(BgrView v) : v_(v) {}
    std::int32_t width() const { return v_.width; }
    std::int32_t height() const { return v_.height; }
    const std::uint8_t* row(std::int32_t y) const { return v_.pixels + y * v_.rowStride; }
    // The largest difference of one channel between two pixels.
    static int stepBetween(const std::uint8_t* p, const std::uint8_t* q) {
        return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
    }
    int step(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
        return stepBetween(row(y1) + 3 * x1, row(y2) + 3 * x2);
    }

  private:
    BgrView v_;
};

// Flags, one a byte, where a channel steps by kEdgeStep or more between two lines of bytes. In
// bytes throughout, which the compiler does many at a time.
void channelSteps(const std::uint8_t* p, const std::uint8_t* q, std::size_t n,
                  std::uint8_t* flags) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t a = p[i], b = q[i];
        const auto d = static_cast<std::uint8_t>(a > b ? a - b : b - a);
        flags[i] = d >= kEdgeStep ? 1 : 0;
    }
}

// At each pixel's first byte (where `firstByte` is 1), whether one of its channels steps; 0 at
// the other bytes. `channel` holds two bytes more than n (zero) for the last pixel's reach.
void pixelSteps(const std::uint8_t* channel, const std::uint8_t* firstByte, std::size_t n,
                std::uint8_t* flags) {
    for (std::size_t i = 0; i < n; ++i)
        flags[i] = (channel[i] | channel[i + 1] | channel[i + 2]) & firstByte[i];
}

// How many of a block's kBlock pixels step in one channel at least (pixelSteps, counted).
std::int32_t blockPixelSteps(const std::uint8_t* channel, const std::uint8_t* firstByte) {
    std::uint8_t steps = 0;
    for (std::size_t i = 0; i < 3 * kBlock; ++i)
        steps = static_cast<std::uint8_t>(
            steps + ((channel[i] | channel[i + 1] | channel[i + 2]) & firstByte[i]));
    return steps;
}

// The number of flags set among n, counted in bytes up to 255 at a time.
std::int64_t setCount(const std::uint8_t* flags, std::size_t n) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < n;) {
        const std::size_t end = std::min(n, i + 255);
        std::uint8_t part = 0;
        for (; i < end; ++i) part = static_cast<std::uint8_t>(part + flags[i]);
        total += part;
    }
    return total;
}

// The pixels of a line as 1 at each one's first byte, for pixelSteps.
std::vector<std::uint8_t> firstBytes(std::size_t pixels) {
    std::vector<std::uint8_t> v(3 * pixels, 0);
    for (std::size_t x = 0; x < pixels; ++x) v[3 * x] = 1;
    return v;
}

// Whether the step between columns x - 1 and x at row y is part of an outline: strong, and
// clearly stronger than the step along at least one of the two columns there, as where a picture
// meets a plainer backdrop or frame. Noise and fine texture step as much along their lines as
// across them. (Rows are judged the same way, a whole row at a time: keepOutlineSteps.)
bool strongAcrossColumn(const EdgeScreen& e, std::int32_t x, std::int32_t y) {
    const int across = e.step(x, y, x - 1, y);
    if (across < kEdgeStep) return false;
    if (y == 0) return true;
    const int along = std::min(e.step(x, y, x, y - 1), e.step(x - 1, y, x - 1, y - 1));
    return 2 * along <= across;
}

// Of the points flagged in `strong` (strong steps across, between row y - 1 and row y), those
// that are no outline's (strongAcross) cleared.
void keepOutlineSteps(const EdgeScreen& e, std::int32_t y, std::vector<std::uint8_t>& strong) {
    const std::uint8_t* above = e.row(y - 1);
    const std::uint8_t* below = e.row(y);
    for (std::int32_t x = 1; x < e.width(); ++x) {
        std::uint8_t& flag = strong[static_cast<std::size_t>(x)];
        if (!flag) continue;
        const std::uint8_t* b = below + 3 * x;
        const std::uint8_t* a = above + 3 * x;
        const int along =
            std::min(EdgeScreen::stepBetween(b, b - 3), EdgeScreen::stepBetween(a, a - 3));
        flag = 2 * along <= EdgeScreen::stepBetween(b, a) ? 1 : 0;
    }
}

// Whether some minLength points in a row could hold enough strong steps for a stretch, judged on
// the counts of kBlock points each: such points lie within (minLength - 1) / kBlock + 2 blocks.
bool blocksMayHoldStretch(const std::vector<std::int32_t>& blockSteps, std::int32_t minLength) {
    const std::size_t span = std::min(
        blockSteps.size(), static_cast<std::size_t>(std::max(minLength - 1, 0)) / kBlock + 2);
    std::int32_t inSpan = 0;
    for (std::size_t b = 0; b < span; ++b) inSpan += blockSteps[b];
    for (std::size_t b = span;; ++b) {
        if (inSpan * 100 >= minLength * kStrongPercent) return true;
        if (b == blockSteps.size()) return false;
        inSpan += blockSteps[b] - blockSteps[b - span];
    }
}

// The long stretches of strong steps between each row and the one above it: where most points
// within kReach either way step strongly. A backdrop's own steps, sparse along the row (the
// edges of stripes and squares), are left out; a stretch's ends may still run a few points out
// over them. A dead gap (kDeadRun points where neither line steps) ends a stretch.
std::vector<Run> rowRuns(const EdgeScreen& e, std::int32_t minLength) {
    std::vector<Run> runs;
    const std::int32_t w = e.width();
    if (w < minLength) return runs;
    const auto width = static_cast<std::size_t>(w);
    const std::size_t blocks = (width + kBlock - 1) / kBlock;
    // Padded with zeros to whole blocks, and two bytes more for the last pixel's reach.
    std::vector<std::uint8_t> firstByte = firstBytes(width);
    firstByte.resize(3 * kBlock * blocks, 0);
    std::vector<std::uint8_t> channel(3 * kBlock * blocks + 2, 0);
    std::vector<std::uint8_t> strong(width, 0), dense(width, 0);
    std::vector<std::int32_t> count(width + 1, 0), blockSteps(blocks, 0);
    auto at = [](auto& v, std::int32_t i) -> auto& {
        return v[static_cast<std::size_t>(i)];
    };
    // Whether the flags in `strong` hold minLength points in a row with enough of them set; the
    // counts before each point are kept in `count`.
    auto holdsStretch = [&] {
        for (std::int32_t x = 0; x < w; ++x) at(count, x + 1) = at(count, x) + at(strong, x);
        for (std::int32_t x = 0; x + minLength <= w; ++x)
            if ((at(count, x + minLength) - at(count, x)) * 100 >= minLength * kStrongPercent)
                return true;
        return false;
    };
    for (std::int32_t y = 1; y < e.height(); ++y) {
        const std::uint8_t* above = e.row(y - 1);
        const std::uint8_t* below = e.row(y);
        // Most rows step strongly at too few points to hold a stretch at all: counted first by
        // blocks of pixels, on the steps across alone.
        channelSteps(above, below, 3 * width, channel.data());
        for (std::size_t b = 0; b < blocks; ++b)
            blockSteps[b] =
                blockPixelSteps(channel.data() + 3 * kBlock * b, firstByte.data() + 3 * kBlock * b);
        if (!blocksMayHoldStretch(blockSteps, minLength)) continue;
        // Then point by point, and only where they could hold a stretch, on the steps along the
        // two rows as well.
        for (std::int32_t x = 0; x < w; ++x)
            at(strong, x) = at(channel, 3 * x) | at(channel, 3 * x + 1) | at(channel, 3 * x + 2);
        if (!holdsStretch()) continue;
        keepOutlineSteps(e, y, strong);
        if (!holdsStretch()) continue;
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t from = std::max(x - kReach, 0), to = std::min(x + kReach, w - 1);
            at(dense, x) =
                (at(count, to + 1) - at(count, from)) * 100 >= (to - from + 1) * kDensePercent;
        }
        for (std::int32_t x = 0, deadFrom = 0; x < w; ++x) {
            if (e.step(x, y, x, y - 1) >= kDeadStep) deadFrom = x + 1;
            if (x + 1 - deadFrom >= kDeadRun)
                for (std::int32_t k = 0; k < kDeadRun; ++k) at(dense, x - k) = 0;
        }
        std::int32_t x = 0;
        while (x < w) {
            if (!at(dense, x)) {
                ++x;
                continue;
            }
            std::int32_t end = x;
            while (end + 1 < w && at(dense, end + 1)) ++end;
            // Trimmed to its strong points at both ends.
            std::int32_t from = x, to = end;
            while (from < to && !at(strong, from)) ++from;
            while (to > from && !at(strong, to)) --to;
            const std::int32_t n = to - from + 1;
            const std::int32_t st = at(count, to + 1) - at(count, from);
            // A picture ends before the screen does: a stretch from edge to edge is a backdrop's.
            if (from >= 1 && to < w - 1 && n >= minLength && st * 100 >= n * kStrongPercent)
                runs.push_back({y, from, to});
            x = end + 1;
        }
    }
    return runs;
}

// Whether column x steps from the one before it along rows from..to, as an outline's side does.
bool columnSteps(const EdgeScreen& e, std::int32_t x, std::int32_t from, std::int32_t to) {
    if (x < 1 || x >= e.width()) return false;
    const std::int32_t length = to - from + 1;
    const std::int32_t mostWeak = length * (100 - kStrongPercent) / 100;
    std::int32_t weak = 0, inRow = 0;
    for (std::int32_t y = from; y <= to; ++y) {
        if (strongAcrossColumn(e, x, y)) {
            inRow = 0;
        } else if (++weak > mostWeak || ++inRow > kMaxGap) {
            return false;
        }
    }
    return true;
}

// The column nearest `x`, within kCornerSlack, that steps along rows from..to, or -1: a stretch's
// end lies on its outline's corner unless it ran out over a backdrop's sparse steps, and a
// checkerboard's columns step all along as well.
std::int32_t steppingColumnNear(const EdgeScreen& e, std::int32_t x, std::int32_t from,
                                std::int32_t to) {
    for (std::int32_t k = 0; k <= kCornerSlack; ++k)
        for (const std::int32_t at : {x - k, x + k})
            if (columnSteps(e, at, from, to)) return at;
    return -1;
}

std::int64_t areaOf(const PairBox& b) {
    return std::int64_t{b.width()} * std::int64_t{b.height()};
}

// The last row, going on from row `from` the way `way` points, at which column x still steps
// from the one before it, across gaps of up to kMaxGap rows.
std::int32_t steppingEnd(const EdgeScreen& e, std::int32_t x, std::int32_t from, std::int32_t way) {
    std::int32_t end = from, gap = 0;
    for (std::int32_t y = from + way; y >= 0 && y < e.height() && gap <= kMaxGap; y += way) {
        if (strongAcrossColumn(e, x, y)) {
            end = y;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return end;
}

// The rectangles whose four sides are outlined: a top and a bottom stretch of about the same
// extent, joined at both ends by stepping columns, which set the corners exactly.
std::vector<PairBox> outlinedRectangles(const EdgeScreen& e, std::int32_t minWidth,
                                        std::int32_t minHeight, std::size_t& allRound) {
    std::vector<Run> runs = rowRuns(e, minWidth - 2 * kCornerSlack);
    std::vector<PairBox> boxes;
    std::int32_t checks = 0;
    auto full = [&] { return ++checks > kMostChecks || boxes.size() >= kMostRectangles; };
    auto outlinedAllRound = [&] {
        for (std::size_t i = 0; i < runs.size(); ++i)
            for (std::size_t j = i + 1; j < runs.size(); ++j) {
                const Run& top = runs[i];
                const Run& bottom = runs[j];
                // One end at least in common: the other may fade out before its corner where the
                // picture meets a backdrop of nearly its own colour.
                if (bottom.at - top.at < minHeight ||
                    (std::abs(bottom.from - top.from) > kEndSlack &&
                     std::abs(bottom.to - top.to) > kEndSlack))
                    continue;
                if (full()) return;
                // The longer of the two reaches the corner.
                const std::int32_t left =
                    steppingColumnNear(e, std::min(top.from, bottom.from), top.at, bottom.at - 1);
                if (left < 0) continue;
                const std::int32_t right =
                    steppingColumnNear(e, std::max(top.to, bottom.to) + 1, top.at, bottom.at - 1);
                if (right - left < minWidth) continue;
                boxes.push_back({left, top.at, right - 1, bottom.at - 1});
            }
    };
    outlinedAllRound();
    // Larger ones first; those outlined all round before those below.
    auto largerFirst = [](const PairBox& p, const PairBox& q) { return areaOf(p) > areaOf(q); };
    std::sort(boxes.begin(), boxes.end(), largerFirst);
    allRound = boxes.size();
    // A stretch whose opposite side steps too weakly to make one of its own (a frame of nearly
    // the backdrop's grey): the rectangle runs down, or up, as far as both its sides step.
    for (const Run& run : runs)
        for (const std::int32_t way : {1, -1}) {
            if (full()) break;
            const std::int32_t first = way > 0 ? run.at : run.at - 1;
            const std::int32_t last = first + way * (minHeight - 1);
            if (last < 0 || last >= e.height()) continue;
            const std::int32_t left =
                steppingColumnNear(e, run.from, std::min(first, last), std::max(first, last));
            if (left < 0) continue;
            const std::int32_t right =
                steppingColumnNear(e, run.to + 1, std::min(first, last), std::max(first, last));
            if (right - left < minWidth) continue;
            const std::int32_t endLeft = steppingEnd(e, left, last, way);
            const std::int32_t endRight = steppingEnd(e, right, last, way);
            if (std::abs(endLeft - endRight) > kMaxGap) continue;
            const std::int32_t end =
                way > 0 ? std::min(endLeft, endRight) : std::max(endLeft, endRight);
            boxes.push_back(way > 0 ? PairBox{left, first, right - 1, end}
                                    : PairBox{left, end, right - 1, first});
        }
    std::sort(boxes.begin() + static_cast<std::ptrdiff_t>(allRound), boxes.end(), largerFirst);
    return boxes;
}

// Whether the box's side columns stop stepping beyond its top and its bottom, as a picture's do:
// a band between two streaks of a picture lies between sides that go on. Below a box whose
// stacked copy begins within a few rows (`copyTop`, or -1), the copy's sides go on instead, and
// the bottom is not judged.
bool sidesEndWithBox(const EdgeScreen& e, const PairBox& box, std::int32_t copyTop) {
    constexpr std::int32_t kBeyond = 8;
    for (const std::int32_t outward : {-1, 1}) {
        if (outward > 0 && copyTop >= 0 && copyTop <= box.bottom + kBeyond) continue;
        std::int32_t stepping = 0;
        for (std::int32_t k = 1; k <= kBeyond; ++k) {
            const std::int32_t y = (outward < 0 ? box.top : box.bottom) + outward * k;
            if (y < 0 || y >= e.height()) break;
            if (strongAcrossColumn(e, box.left, y) && box.right + 1 < e.width() &&
                strongAcrossColumn(e, box.right + 1, y))
                ++stepping;
        }
        if (stepping * 4 >= kBeyond * 3) return false;
    }
    return true;
}

bool sameSize(std::int32_t p, std::int32_t q) {
    return std::abs(p - q) <= kSlack + std::max(p, q) * kScalePerMille / 1000;
}

// The placements (translated and mirrored) that take rectangle p onto rectangle q.
void placementsBetween(const PairBox& p, const PairBox& q, bool stacked,
                       std::vector<OutlinePair>& out) {
    const std::int32_t b = q.top - p.top;
    out.push_back({{stacked ? PairMode::stacked : PairMode::sideBySide, q.left - p.left, b}, p});
    out.push_back(
        {{stacked ? PairMode::mirroredStacked : PairMode::mirrored, p.left + q.right, b}, p});
}

// The colours along one line of the box's side, `k` lines in from it.
using ColourLine = std::vector<std::array<int, 3>>;
ColourLine lineIn(const EdgeScreen& e, const PairBox& box, int side, std::int32_t k) {
    ColourLine v;
    const bool horizontal = side == 1 || side == 3;
    const std::int32_t at = side == 0   ? box.left + k
                            : side == 1 ? box.top + k
                            : side == 2 ? box.right - k
                                        : box.bottom - k;
    const std::int32_t from = horizontal ? box.left : box.top;
    const std::int32_t to = horizontal ? box.right : box.bottom;
    for (std::int32_t i = from; i <= to; ++i) {
        const std::uint8_t* p = horizontal ? e.row(at) + 3 * i : e.row(i) + 3 * at;
        v.push_back({p[0], p[1], p[2]});
    }
    return v;
}

// Whether each channel keeps near its median along the line.
bool ofOneColour(const ColourLine& v) {
    if (v.empty()) return false;
    std::vector<int> channel(v.size());
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < v.size(); ++i) channel[i] = v[i][c];
        const auto middle = channel.begin() + static_cast<std::ptrdiff_t>(channel.size() / 2);
        std::nth_element(channel.begin(), middle, channel.end());
        const int median = *middle;
        std::int64_t deviation = 0;
        for (const auto& p : v) deviation += std::abs(p[c] - median);
        if (deviation > std::int64_t{kFrameDeviation} * static_cast<std::int64_t>(v.size()))
            return false;
    }
    return true;
}

// The mean over the points of the largest difference of one channel.
int meanStep(const ColourLine& p, const ColourLine& q) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < p.size() && i < q.size(); ++i)
        sum += std::max({std::abs(p[i][0] - q[i][0]), std::abs(p[i][1] - q[i][1]),
                         std::abs(p[i][2] - q[i][2])});
    return p.empty() ? 0 : static_cast<int>(sum / static_cast<std::int64_t>(p.size()));
}

// Whether most of the screen steps strongly along its rows (noise, a sharp photograph behind
// everything): nothing there is set off by an outline. Judged on every kSampledRow-th row.
bool textured(const EdgeScreen& e) {
    constexpr std::int32_t kSampledRow = 8;
    constexpr int kTexturedPercent = 50;
    std::int64_t steps = 0, points = 0;
    if (e.width() < 2) return false;
    // The steps from each pixel but the last to the next, a byte each.
    const auto pairs = static_cast<std::size_t>(e.width() - 1);
    const std::vector<std::uint8_t> firstByte = firstBytes(pairs);
    std::vector<std::uint8_t> channel(3 * pairs + 2, 0), stepping(3 * pairs, 0);
    for (std::int32_t y = 0; y < e.height(); y += kSampledRow) {
        const std::uint8_t* row = e.row(y);
        channelSteps(row, row + 3, 3 * pairs, channel.data());
        pixelSteps(channel.data(), firstByte.data(), 3 * pairs, stepping.data());
        steps += setCount(stepping.data(), 3 * pairs);
        points += e.width() - 1;
    }
    return steps * 100 > points * kTexturedPercent;
}

}  // namespace

std::vector<OutlinePair> outlinePairs(BgrView screen, std::int32_t minWidth,
                                      std::int32_t minHeight) {
    const EdgeScreen e(screen);
    if (textured(e)) return {};
    std::size_t allRound = 0;
    const std::vector<PairBox> boxes = outlinedRectangles(e, minWidth, minHeight, allRound);
    std::vector<OutlinePair> pairs;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = 0; j < boxes.size() && pairs.size() < kMostPlacements; ++j) {
            const PairBox& p = boxes[i];
            const PairBox& q = boxes[j];
            if (i == j || !sameSize(p.width(), q.width()) || !sameSize(p.height(), q.height()))
                continue;
            if (q.left > p.right && std::abs(q.top - p.top) <= kSlack)
                placementsBetween(p, q, false, pairs);
            else if (q.top > p.bottom && std::abs(q.left - p.left) <= kSlack)
                placementsBetween(p, q, true, pairs);
        }
    // A band between two streaks of a picture pairs alone where the copy's outline fades out
    // along the backdrop: it is grown to the largest outline of picture 1 around it with the
    // same sides that stays clear of its copy, and given up when its sides go on beyond it even
    // so. Nested outlines (a frame and the picture inside it) and the bands between streaks give
    // the same placement again: each is kept once, with the largest rectangle whose sides end
    // with it (a frame's sides may run on along a backdrop's squares where the picture's do not).
    std::vector<OutlinePair> kept;
    for (OutlinePair c : pairs) {
        const bool stacked =
            c.mapping.mode == PairMode::stacked || c.mapping.mode == PairMode::mirroredStacked;
        PairBox grown = c.box;
        for (std::size_t i = 0; i < allRound; ++i)
            if (const PairBox& b = boxes[i];
                std::abs(b.left - c.box.left) <= 1 && std::abs(b.right - c.box.right) <= 1 &&
                b.top <= c.box.top && b.bottom >= c.box.bottom && areaOf(b) > areaOf(grown) &&
                (!stacked || b.height() <= c.mapping.b))
                grown = b;
        // Grown over a narrow gap up to a stacked copy, its sides run on into the copy's: the
        // rectangle as paired is kept then, and its own bottom, as near its copy, not judged.
        if (sidesEndWithBox(e, grown, -1))
            c.box = grown;
        else if (!sidesEndWithBox(e, c.box, stacked ? c.box.top + c.mapping.b : -1))
            continue;
        const bool seen = std::any_of(kept.begin(), kept.end(), [&c](const OutlinePair& k) {
            return k.mapping.mode == c.mapping.mode && std::abs(k.mapping.a - c.mapping.a) <= 1 &&
                   std::abs(k.mapping.b - c.mapping.b) <= 1;
        });
        if (!seen) kept.push_back(c);
    }
    return kept;
}

PairBox withoutFrame(BgrView screen, PairBox box) {
    const EdgeScreen e(screen);
    const PairBox outline = box;
    for (int side = 0; side < 4; ++side) {
        ColourLine previous = lineIn(e, outline, side, 0);
        if (!ofOneColour(previous)) continue;
        for (std::int32_t k = 1; k <= kMostFrame; ++k) {
            ColourLine line = lineIn(e, outline, side, k);
            if (meanStep(previous, line) >= kFrameStep) {
                (side == 0   ? box.left
                 : side == 1 ? box.top
                 : side == 2 ? box.right
                             : box.bottom) += side < 2 ? k : -k;
                break;
            }
            if (!ofOneColour(line)) break;
            previous = std::move(line);
        }
    }
    return box;
}

}  // namespace spotwise::finder
