#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "finder/finder.h"
#include "finder/plane.h"

namespace spotwise {

namespace {

using finder::Plane;

// A game's picture is at least this large; anything smaller that repeats (icons, buttons, text)
// is not a picture.
constexpr std::int32_t kMinWidth = 96, kMinHeight = 72;
// The coarse grey is at most about this large, whatever the screen.
constexpr std::int32_t kCoarseWidth = 240, kCoarseHeight = 135;
// Screens beyond this are refused outright rather than read.
constexpr std::int32_t kMaxSide = 1 << 15;
constexpr std::size_t kMaxSamples = 700;
constexpr int kCandidates = 8;
// The pictures may sit a little higher or lower (side by side) or further left or right
// (stacked) than each other: coarse pixels of slack.
constexpr std::int32_t kSlack = 2;

enum class Mode { sideBySide, stacked, mirrored, mirroredStacked };

// Where the point (x, y) of picture 1 lies in picture 2. Translations: (x + a, y + b). Mirrored:
// (a - x, y + b).
struct Mapping {
    Mode mode = Mode::sideBySide;
    std::int32_t a = 0, b = 0;
    bool flips() const { return mode == Mode::mirrored || mode == Mode::mirroredStacked; }
    std::int32_t mapX(std::int32_t x) const { return flips() ? a - x : x + a; }
    std::int32_t mapY(std::int32_t y) const { return y + b; }
};

struct Candidate {
    Mapping mapping;
    std::int32_t score = 0;
};

struct Point {
    std::int32_t x, y;
};

// Grey of one screen pixel.
class ScreenGrey {
  public:
    explicit ScreenGrey(BgrView v) : v_(v) {}
    int at(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = v_.pixels + static_cast<std::ptrdiff_t>(y) * v_.rowStride + 3 * x;
        return (29 * p[0] + 150 * p[1] + 77 * p[2] + 128) >> 8;
    }
    bool inside(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < v_.width && y < v_.height;
    }
    std::int32_t width() const { return v_.width; }
    std::int32_t height() const { return v_.height; }

  private:
    BgrView v_;
};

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

class CoarseMatcher {
  public:
    CoarseMatcher(const Plane& g, std::vector<Point> samples)
        : g_(g), samples_(std::move(samples)) {
        crossEnvelope(g_, lo_, hi_);
    }

    std::int32_t score(const Mapping& m) const {
        std::int32_t agree = 0;
        for (const Point& p : samples_) {
            const std::int32_t qx = m.mapX(p.x), qy = m.mapY(p.y);
            if (qx < 1 || qy < 1 || qx + 1 >= g_.width || qy + 1 >= g_.height) continue;
            const int a = g_.at(p.x, p.y), b = g_.at(qx, qy);
            if (outside(a, lo_.at(qx, qy), hi_.at(qx, qy)) <= kTolerance &&
                outside(b, lo_.at(p.x, p.y), hi_.at(p.x, p.y)) <= kTolerance)
                ++agree;
        }
        return agree;
    }

    const std::vector<Point>& samples() const { return samples_; }

  private:
    static constexpr int kTolerance = 4;
    static int outside(int v, int lo, int hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0); }
    const Plane& g_;
    std::vector<Point> samples_;
    Plane lo_, hi_;
};

// Textured coarse pixels on a grid, at most kMaxSamples: flat areas match anything.
std::vector<Point> texturedSamples(const Plane& g) {
    std::vector<Point> all;
    for (std::int32_t y = 2; y + 2 < g.height; y += 2)
        for (std::int32_t x = 2; x + 2 < g.width; x += 2) {
            const int t = std::abs(g.at(x + 1, y) - g.at(x - 1, y)) +
                          std::abs(g.at(x, y + 1) - g.at(x, y - 1));
            if (t >= 16) all.push_back({x, y});
        }
    if (all.size() <= kMaxSamples) return all;
    std::vector<Point> some;
    const std::size_t step = (all.size() + kMaxSamples - 1) / kMaxSamples;
    for (std::size_t i = 0; i < all.size(); i += step) some.push_back(all[i]);
    return some;
}

void consider(std::vector<Candidate>& best, const Candidate& c) {
    for (Candidate& b : best)
        if (b.mapping.mode == c.mapping.mode && std::abs(b.mapping.a - c.mapping.a) <= 2 &&
            std::abs(b.mapping.b - c.mapping.b) <= 2) {
            if (c.score > b.score) b = c;
            return;
        }
    best.push_back(c);
    std::sort(best.begin(), best.end(),
              [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
    if (best.size() > static_cast<std::size_t>(kCandidates)) best.pop_back();
}

std::vector<Candidate> coarseCandidates(const CoarseMatcher& m, std::int32_t w, std::int32_t h,
                                        int factor) {
    std::vector<Candidate> best;
    const std::int32_t minDx = kMinWidth / factor, minDy = kMinHeight / factor;
    for (std::int32_t dx = minDx; dx < w; ++dx)
        for (std::int32_t dy = -kSlack; dy <= kSlack; ++dy) {
            const Mapping mp{Mode::sideBySide, dx, dy};
            consider(best, {mp, m.score(mp)});
        }
    for (std::int32_t dy = minDy; dy < h; ++dy)
        for (std::int32_t dx = -kSlack; dx <= kSlack; ++dx) {
            const Mapping mp{Mode::stacked, dx, dy};
            consider(best, {mp, m.score(mp)});
        }
    // Mirrored side by side: picture 1's column x meets picture 2's column a - x.
    for (std::int32_t a = 2 * minDx; a < 2 * w; ++a)
        for (std::int32_t dy = -kSlack; dy <= kSlack; ++dy) {
            const Mapping mp{Mode::mirrored, a, dy};
            consider(best, {mp, m.score(mp)});
        }
    return best;
}

// The same on the full screen: a, b within `radius` of the coarse values scaled up, judged by the
// sum of absolute grey differences over the samples that agreed.
Mapping refined(const ScreenGrey& s, const Mapping& coarse, const std::vector<Point>& points,
                int factor) {
    Mapping centre = coarse;
    centre.a = coarse.flips() ? factor * coarse.a + factor - 1 : factor * coarse.a;
    centre.b = factor * coarse.b;
    Mapping best = centre;
    std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
    for (std::int32_t db = -factor; db <= factor; ++db)
        for (std::int32_t da = -factor; da <= factor; ++da) {
            Mapping m = centre;
            m.a += da;
            m.b += db;
            std::int64_t cost = 0;
            std::int64_t n = 0;
            for (const Point& p : points) {
                const std::int32_t qx = m.mapX(p.x), qy = m.mapY(p.y);
                if (!s.inside(qx, qy)) {
                    cost += 255;
                    continue;
                }
                // Horizontal and vertical steps rather than values: a brightness change between the
                // copies moves values, not steps. Mirrored, a horizontal step changes sign.
                if (!s.inside(p.x + 1, p.y + 1) || !s.inside(qx - 1, qy + 1) ||
                    !s.inside(qx + 1, qy + 1)) {
                    cost += 255;
                    continue;
                }
                const std::int32_t sign = m.flips() ? -1 : 1;
                const int gx1 = s.at(p.x + 1, p.y) - s.at(p.x, p.y);
                const int gy1 = s.at(p.x, p.y + 1) - s.at(p.x, p.y);
                const int gx2 = s.at(qx + sign, qy) - s.at(qx, qy);
                const int gy2 = s.at(qx, qy + 1) - s.at(qx, qy);
                cost += std::abs(gx1 - gx2) + std::abs(gy1 - gy2);
                ++n;
            }
            if (n > 0 && cost < bestCost) {
                bestCost = cost;
                best = m;
            }
        }
    return best;
}

// One line of the box (a row when `horizontal`) from `from` to `to` at `at`, judged against
// its image under the mapping.
struct LineVerdict {
    bool agrees = false;  // most pixels match their counterpart
    bool uniform = true;  // all one value, as a frame or a plain background is
};

LineVerdict judgeLine(const ScreenGrey& s, const Mapping& m, bool horizontal, std::int32_t at,
                      std::int32_t from, std::int32_t to) {
    LineVerdict v;
    std::int32_t n = 0, agree = 0;
    int lo = 255, hi = 0;
    for (std::int32_t i = from; i <= to; ++i) {
        const std::int32_t x = horizontal ? i : at, y = horizontal ? at : i;
        const std::int32_t qx = m.mapX(x), qy = m.mapY(y);
        if (!s.inside(x, y) || !s.inside(qx, qy)) return v;
        const int a = s.at(x, y), b = s.at(qx, qy);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        ++n;
        if (std::abs(a - b) <= 10) ++agree;
    }
    v.agrees = n > 0 && agree * 10 >= n * 8;
    v.uniform = hi - lo <= 3;
    return v;
}

struct Box {
    std::int32_t left, top, right, bottom;  // inclusive
};

// Grown from a small box inside picture 1, a side at a time and round the four sides, over lines
// that match their counterpart and are not plain (a frame or the background), as long as the two
// boxes stay apart; then sides that ended on a plain line are moved back in.
Box settled(const ScreenGrey& s, const Mapping& m, Box b) {
    auto fits = [&](const Box& x) {
        if (x.left < 0 || x.top < 0 || x.right >= s.width() || x.bottom >= s.height()) return false;
        const std::int32_t qa = m.mapX(x.left), qb = m.mapX(x.right);
        if (!s.inside(std::min(qa, qb), m.mapY(x.top)) ||
            !s.inside(std::max(qa, qb), m.mapY(x.bottom)))
            return false;
        const std::int32_t w = x.right - x.left + 1, h = x.bottom - x.top + 1;
        switch (m.mode) {
            case Mode::sideBySide:
                return std::abs(m.a) >= w;
            case Mode::stacked:
                return std::abs(m.b) >= h;
            case Mode::mirrored:
                return m.a - x.right - x.left >= w;
            case Mode::mirroredStacked:
                return std::abs(m.b) >= h;
        }
        return false;
    };
    // side 0 left, 1 top, 2 right, 3 bottom
    auto line = [&](const Box& x, int side) {
        switch (side) {
            case 0:
                return judgeLine(s, m, false, x.left, x.top, x.bottom);
            case 1:
                return judgeLine(s, m, true, x.top, x.left, x.right);
            case 2:
                return judgeLine(s, m, false, x.right, x.top, x.bottom);
            default:
                return judgeLine(s, m, true, x.bottom, x.left, x.right);
        }
    };
    auto moved = [](Box x, int side, std::int32_t by) {
        if (side == 0) x.left -= by;
        if (side == 1) x.top -= by;
        if (side == 2) x.right += by;
        if (side == 3) x.bottom += by;
        return x;
    };
    std::array<int, 4> misses{};
    // A side may cross a few lines that do not match (a difference lying along it).
    constexpr int kMaxMisses = 3;
    for (bool grew = true; grew;) {
        grew = false;
        for (int side = 0; side < 4; ++side) {
            if (misses[static_cast<std::size_t>(side)] > kMaxMisses) continue;
            Box next = b;
            int tried = 0;
            bool ok = false;
            while (tried <= kMaxMisses - misses[static_cast<std::size_t>(side)]) {
                next = moved(next, side, 1);
                if (!fits(next)) break;
                const LineVerdict v = line(next, side);
                ++tried;
                if (v.agrees && !v.uniform) {
                    ok = true;
                    break;
                }
            }
            if (ok) {
                b = next;
                grew = true;
            } else {
                misses[static_cast<std::size_t>(side)] = kMaxMisses + 1;
            }
        }
    }
    return b;
}

// Most pixels of the box, where the picture has detail, match their counterpart.
bool holdsTogether(const ScreenGrey& s, const Mapping& m, const Box& b) {
    std::int32_t textured = 0, agree = 0;
    const std::int32_t stepX = std::max((b.right - b.left) / 64, 1);
    const std::int32_t stepY = std::max((b.bottom - b.top) / 48, 1);
    std::int32_t rowsWithDetail = 0, rows = 0;
    for (std::int32_t y = b.top + 1; y < b.bottom; y += stepY) {
        bool detail = false;
        ++rows;
        for (std::int32_t x = b.left + 1; x < b.right; x += stepX) {
            const int t = std::abs(s.at(x + 1, y) - s.at(x - 1, y)) +
                          std::abs(s.at(x, y + 1) - s.at(x, y - 1));
            if (t < 12) continue;
            detail = true;
            ++textured;
            if (std::abs(s.at(x, y) - s.at(m.mapX(x), m.mapY(y))) <= 16) ++agree;
        }
        if (detail) ++rowsWithDetail;
    }
    // Icons in a grid leave most rows of their box plain.
    return textured >= 64 && agree * 10 >= textured * 7 && rowsWithDetail * 2 >= rows;
}

}  // namespace

std::optional<PicturePair> locatePicturePair(BgrView screen) {
    if (screen.pixels == nullptr || screen.width < kMinWidth || screen.height < kMinHeight ||
        screen.width > kMaxSide || screen.height > kMaxSide)
        return std::nullopt;
    const int factor = std::max({1, (screen.width + kCoarseWidth - 1) / kCoarseWidth,
                                 (screen.height + kCoarseHeight - 1) / kCoarseHeight});
    const Plane coarse = finder::greyOf(screen, factor, false);
    const CoarseMatcher matcher(coarse, texturedSamples(coarse));
    if (matcher.samples().size() < 16) return std::nullopt;
    const ScreenGrey grey(screen);

    struct Refined {
        Mapping mapping;
        std::vector<Point> points;
        std::int32_t agree = 0;
    };
    std::vector<Refined> refinedCandidates;
    for (const Candidate& c : coarseCandidates(matcher, coarse.width, coarse.height, factor)) {
        if (c.score < 16) break;
        // Full-screen points of the samples that agreed, for refining and for the first box.
        std::vector<Point> points;
        for (const Point& p : matcher.samples()) {
            const std::int32_t qx = c.mapping.mapX(p.x), qy = c.mapping.mapY(p.y);
            if (qx < 0 || qy < 0 || qx >= coarse.width || qy >= coarse.height) continue;
            if (std::abs(coarse.at(p.x, p.y) - coarse.at(qx, qy)) > 6) continue;
            // Under a mirror the points of picture 2 agree too: keep picture 1's side.
            if (c.mapping.flips() && 2 * p.x >= c.mapping.a) continue;
            points.push_back({p.x * factor + factor / 2, p.y * factor + factor / 2});
        }
        if (points.size() < 16) continue;
        Refined r{refined(grey, c.mapping, points, factor), std::move(points), 0};
        // How many of the points match exactly there: the real pair matches almost everywhere,
        // smooth areas and look-alikes only roughly.
        for (const Point& p : r.points) {
            const std::int32_t qx = r.mapping.mapX(p.x), qy = r.mapping.mapY(p.y);
            if (grey.inside(qx, qy) && std::abs(grey.at(p.x, p.y) - grey.at(qx, qy)) <= 8)
                ++r.agree;
        }
        refinedCandidates.push_back(std::move(r));
    }
    std::sort(refinedCandidates.begin(), refinedCandidates.end(),
              [](const Refined& x, const Refined& y) { return x.agree > y.agree; });
    for (const Refined& r : refinedCandidates) {
        const Mapping& m = r.mapping;
        // Start from a small box at the middle of the points that match exactly, which lies in
        // picture 1 unless most matches are strays.
        std::vector<std::int32_t> xs, ys;
        for (const Point& p : r.points) {
            const std::int32_t qx = m.mapX(p.x), qy = m.mapY(p.y);
            if (!grey.inside(qx, qy) || std::abs(grey.at(p.x, p.y) - grey.at(qx, qy)) > 8) continue;
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        if (xs.empty()) continue;
        std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2),
                         xs.end());
        std::nth_element(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ys.size() / 2),
                         ys.end());
        const std::int32_t cx = xs[xs.size() / 2], cy = ys[ys.size() / 2];
        const Box start{cx - 8, cy - 8, cx + 8, cy + 8};
        const Box b = settled(grey, m, start);
        const std::int32_t w = b.right - b.left + 1, h = b.bottom - b.top + 1;
        if (w < kMinWidth || h < kMinHeight || !holdsTogether(grey, m, b)) continue;
        PicturePair pair;
        pair.first = {b.left, b.top, w, h};
        pair.second = {m.flips() ? m.a - b.right : b.left + m.a, b.top + m.b, w, h};
        pair.mirrored = m.flips();
        // The left or upper copy comes first.
        if (pair.second.left < pair.first.left ||
            (pair.second.left == pair.first.left && pair.second.top < pair.first.top))
            std::swap(pair.first, pair.second);
        return pair;
    }
    return std::nullopt;
}

}  // namespace spotwise
