#include "finder/alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace spotwise::finder {

namespace {

struct Match {
    double x1, y1, x2, y2;
};

// Sum of absolute differences between the size x size block of `a` at (ax, ay) and of `b` at
// (bx, by); both blocks must lie inside.
std::uint32_t blockSad(const Plane& a, std::int32_t ax, std::int32_t ay, const Plane& b,
                       std::int32_t bx, std::int32_t by, std::int32_t size) {
    std::uint32_t sum = 0;
    for (std::int32_t y = 0; y < size; ++y) {
        const std::uint8_t* pa = a.row(ay + y) + ax;
        const std::uint8_t* pb = b.row(by + y) + bx;
        for (std::int32_t x = 0; x < size; ++x)
            sum += static_cast<std::uint32_t>(std::abs(static_cast<int>(pa[x]) - pb[x]));
    }
    return sum;
}

std::uint64_t blockSsd(const Plane& a, std::int32_t ax, std::int32_t ay, const Plane& b,
                       std::int32_t bx, std::int32_t by, std::int32_t size) {
    std::uint64_t sum = 0;
    for (std::int32_t y = 0; y < size; ++y) {
        const std::uint8_t* pa = a.row(ay + y) + ax;
        const std::uint8_t* pb = b.row(by + y) + bx;
        std::uint32_t rowSum = 0;
        for (std::int32_t x = 0; x < size; ++x) {
            const int d = static_cast<int>(pa[x]) - pb[x];
            rowSum += static_cast<std::uint32_t>(d * d);
        }
        sum += rowSum;
    }
    return sum;
}

// Mean absolute deviation from the block's mean, times the block's area: blocks without
// texture say nothing about the shift and are skipped.
std::uint32_t blockTexture(const Plane& p, std::int32_t x0, std::int32_t y0, std::int32_t size) {
    std::uint32_t sum = 0;
    for (std::int32_t y = 0; y < size; ++y)
        for (std::int32_t x = 0; x < size; ++x) sum += p.at(x0 + x, y0 + y);
    const auto mean = static_cast<int>(sum / static_cast<std::uint32_t>(size * size));
    std::uint32_t dev = 0;
    for (std::int32_t y = 0; y < size; ++y)
        for (std::int32_t x = 0; x < size; ++x)
            dev += static_cast<std::uint32_t>(std::abs(p.at(x0 + x, y0 + y) - mean));
    return dev;
}

bool inside(const Plane& p, std::int32_t x, std::int32_t y, std::int32_t size) {
    return x >= 0 && y >= 0 && x + size <= p.width && y + size <= p.height;
}

// Vertex of the parabola through (-1, a), (0, b), (1, c), in [-0.5, 0.5].
double parabolaVertex(double a, double b, double c) {
    const double curvature = a - 2 * b + c;
    if (curvature <= 0) return 0;
    return std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5);
}

// Least-squares line through (u, v) pairs, refitted without those farther than `keep` from it.
void fitLine(const std::vector<double>& u, const std::vector<double>& v, std::vector<bool>& used,
             double& slope, double& offset) {
    double n = 0, su = 0, sv = 0, suu = 0, suv = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (!used[i]) continue;
        n += 1;
        su += u[i];
        sv += v[i];
        suu += u[i] * u[i];
        suv += u[i] * v[i];
    }
    const double det = n * suu - su * su;
    if (n < 3 || det <= 1e-9 * n * suu) {
        // Too few or too close together for a slope: keep the slope, fit the offset.
        double s = 0;
        for (std::size_t i = 0; i < u.size(); ++i)
            if (used[i]) s += v[i] - slope * u[i];
        if (n > 0) offset = s / n;
        return;
    }
    slope = (n * suv - su * sv) / det;
    offset = (sv - slope * su) / n;
}

// grey2 with its mean and spread matched to grey1's, so that a brightness change between the
// pictures does not pull the block matching towards flat areas.
Plane levelsMatched(const Plane& grey1, const Plane& grey2) {
    auto stats = [](const Plane& p, double& mean, double& spread) {
        // Summed as integers: every partial sum is a whole number far below 2^53, so the sums in
        // double would be exactly these.
        std::uint64_t sum = 0, squares = 0;
        for (std::uint8_t v : p.data) {
            sum += v;
            squares += std::uint32_t{v} * v;
        }
        const auto s = static_cast<double>(sum), ss = static_cast<double>(squares);
        const auto n = static_cast<double>(p.data.size());
        mean = s / n;
        spread = std::sqrt(std::max(ss / n - mean * mean, 1.0));
    };
    double m1 = 0, s1 = 0, m2 = 0, s2 = 0;
    stats(grey1, m1, s1);
    stats(grey2, m2, s2);
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] =
            static_cast<std::uint8_t>(std::clamp(std::lround((i - m2) * s1 / s2 + m1), 0L, 255L));
    Plane out = grey2;
    for (std::uint8_t& v : out.data) v = table[v];
    return out;
}

// A fitted alignment is kept over the drawn boxes only when it leaves at most this share of
// their misfit.
constexpr double kClearlyBetter = 0.9;

// How far apart the pictures are under `a`: the mean absolute grey difference, each pixel's
// share capped so that the differences themselves weigh the same under any alignment, on every
// other pixel of every other row.
double misfit(const Plane& grey1, const Plane& grey2, const Alignment& a) {
    constexpr int kCap = 24;
    // Bilinear, with 8-bit weights: a misfit is a mean over thousands of pixels.
    // The columns read and their weights are the same on every row: worked out once.
    struct Column {
        std::int32_t x, x0, fx;
    };
    std::vector<Column> columns;
    for (std::int32_t x = 1; x + 1 < grey1.width; x += 2) {
        const double sx = a.scaleX * x + a.shiftX;
        if (sx < 0 || sx > grey2.width - 2) continue;
        const auto x0 = static_cast<std::int32_t>(sx);
        columns.push_back({x, x0, static_cast<int>((sx - x0) * 256.0)});
    }
    std::uint64_t sum = 0, n = 0;
    for (std::int32_t y = 1; y + 1 < grey1.height; y += 2) {
        const double sy = a.scaleY * y + a.shiftY;
        if (sy < 0 || sy > grey2.height - 2) continue;
        const auto y0 = static_cast<std::int32_t>(sy);
        const auto fy = static_cast<int>((sy - y0) * 256.0);
        const std::uint8_t* r0 = grey2.row(y0);
        const std::uint8_t* r1 = grey2.row(y0 + 1);
        const std::uint8_t* g1 = grey1.row(y);
        for (const Column& c : columns) {
            const int top = r0[c.x0] * (256 - c.fx) + r0[c.x0 + 1] * c.fx;
            const int bottom = r1[c.x0] * (256 - c.fx) + r1[c.x0 + 1] * c.fx;
            const int v = (top * (256 - fy) + bottom * fy + 32768) >> 16;
            sum += static_cast<std::uint64_t>(std::min(std::abs(v - g1[c.x]), kCap));
        }
        n += columns.size();
    }
    return n ? static_cast<double>(sum) / static_cast<double>(n) : 0.0;
}

}  // namespace

Alignment estimateAlignment(const Plane& grey1, const Plane& grey2raw) {
    Alignment a;
    if (grey1.width <= 0 || grey2raw.width <= 0) return a;
    const Plane grey2 = levelsMatched(grey1, grey2raw);
    // When the two boxes differ in size, the game most likely drew picture 2 scaled.
    a.scaleX = static_cast<double>(grey2.width) / grey1.width;
    a.scaleY = static_cast<double>(grey2.height) / grey1.height;
    const Plane half1 = halved(grey1), half2 = halved(grey2);
    constexpr std::int32_t kHalfBlock = 20, kSearch = 4, kGrid = 7;
    constexpr std::int32_t kBlock = 2 * kHalfBlock;
    if (half1.width < kHalfBlock + 2 * kSearch + 2 || half1.height < kHalfBlock + 2 * kSearch + 2)
        return a;

    std::vector<Match> matches;
    for (std::int32_t gy = 0; gy < kGrid; ++gy) {
        for (std::int32_t gx = 0; gx < kGrid; ++gx) {
            // Block top-left on the halved grey of picture 1, spread over the interior.
            const std::int32_t spanX = half1.width - kHalfBlock - 2 * kSearch - 2;
            const std::int32_t spanY = half1.height - kHalfBlock - 2 * kSearch - 2;
            const std::int32_t hx = kSearch + 1 + spanX * gx / (kGrid - 1);
            const std::int32_t hy = kSearch + 1 + spanY * gy / (kGrid - 1);
            if (blockTexture(half1, hx, hy, kHalfBlock) < 4u * kHalfBlock * kHalfBlock) continue;
            const auto px = static_cast<std::int32_t>(
                std::lround(a.scaleX * (hx + 0.5 * kHalfBlock) - 0.5 * kHalfBlock));
            const auto py = static_cast<std::int32_t>(
                std::lround(a.scaleY * (hy + 0.5 * kHalfBlock) - 0.5 * kHalfBlock));
            std::uint32_t best = std::numeric_limits<std::uint32_t>::max(), second = best;
            std::int32_t bestX = 0, bestY = 0;
            for (std::int32_t dy = -kSearch; dy <= kSearch; ++dy)
                for (std::int32_t dx = -kSearch; dx <= kSearch; ++dx) {
                    if (!inside(half2, px + dx, py + dy, kHalfBlock)) continue;
                    const std::uint32_t s =
                        blockSad(half1, hx, hy, half2, px + dx, py + dy, kHalfBlock);
                    if (s < best) {
                        if (std::abs(dx - bestX) > 1 || std::abs(dy - bestY) > 1) second = best;
                        best = s;
                        bestX = dx;
                        bestY = dy;
                    } else if (s < second &&
                               (std::abs(dx - bestX) > 1 || std::abs(dy - bestY) > 1)) {
                        second = s;
                    }
                }
            // A repeated pattern matches in several places: such a block is no evidence.
            if (best == std::numeric_limits<std::uint32_t>::max() ||
                static_cast<std::uint64_t>(best) * 10 > static_cast<std::uint64_t>(second) * 8)
                continue;
            // Refine on the full greys, to the whole pixel and then to a fraction.
            const std::int32_t fx = 2 * hx, fy = 2 * hy;
            std::int32_t cx = 2 * (px + bestX), cy = 2 * (py + bestY);
            std::uint64_t around[3][3] = {};
            bool ok = false;
            for (int step = 0; step < 3 && !ok; ++step) {
                if (!inside(grey2, cx - 1, cy - 1, kBlock + 2)) break;
                std::int32_t mx = 0, my = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        around[dy + 1][dx + 1] =
                            blockSsd(grey1, fx, fy, grey2, cx + dx, cy + dy, kBlock);
                        if (around[dy + 1][dx + 1] < around[my + 1][mx + 1]) {
                            mx = dx;
                            my = dy;
                        }
                    }
                if (mx == 0 && my == 0) {
                    ok = true;
                } else {
                    cx += mx;
                    cy += my;
                }
            }
            if (!ok) continue;
            const double subX =
                parabolaVertex(static_cast<double>(around[1][0]), static_cast<double>(around[1][1]),
                               static_cast<double>(around[1][2]));
            const double subY =
                parabolaVertex(static_cast<double>(around[0][1]), static_cast<double>(around[1][1]),
                               static_cast<double>(around[2][1]));
            const double centre = 0.5 * (kBlock - 1);
            matches.push_back({fx + centre, fy + centre, cx + subX + centre, cy + subY + centre});
        }
    }
    if (matches.empty()) return a;

    std::vector<double> x1, x2, y1, y2;
    for (const Match& m : matches) {
        x1.push_back(m.x1);
        x2.push_back(m.x2);
        y1.push_back(m.y1);
        y2.push_back(m.y2);
    }
    // Start from the median shift at the size ratio, then fit and drop the blocks that disagree.
    std::vector<double> rx, ry;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        rx.push_back(x2[i] - a.scaleX * x1[i]);
        ry.push_back(y2[i] - a.scaleY * y1[i]);
    }
    std::nth_element(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(rx.size() / 2), rx.end());
    std::nth_element(ry.begin(), ry.begin() + static_cast<std::ptrdiff_t>(ry.size() / 2), ry.end());
    a.shiftX = rx[rx.size() / 2];
    a.shiftY = ry[ry.size() / 2];
    std::vector<bool> used(matches.size(), true);
    for (int round = 0; round < 4; ++round) {
        for (std::size_t i = 0; i < matches.size(); ++i) {
            const double ex = x2[i] - (a.scaleX * x1[i] + a.shiftX);
            const double ey = y2[i] - (a.scaleY * y1[i] + a.shiftY);
            used[i] = std::hypot(ex, ey) < (round == 0 ? 1.5 : 0.6);
        }
        Alignment fitted = a;
        fitLine(x1, x2, used, fitted.scaleX, fitted.shiftX);
        fitLine(y1, y2, used, fitted.scaleY, fitted.shiftY);
        // A picture drawn more than a few percent larger is not this game's second copy.
        if (std::abs(fitted.scaleX - 1) > 0.03 || std::abs(fitted.scaleY - 1) > 0.03) break;
        a = fitted;
    }
    // Blocks along a straight edge match anywhere along it, and on a picture with little else
    // they can carry the fit off along the edge. The fit must then explain the pictures
    // clearly better than the drawn boxes do.
    Alignment drawn;
    drawn.scaleX = static_cast<double>(grey2.width) / grey1.width;
    drawn.scaleY = static_cast<double>(grey2.height) / grey1.height;
    return misfit(grey1, grey2, a) <= kClearlyBetter * misfit(grey1, grey2, drawn) ? a : drawn;
}

namespace {

// Picture 2's rows interpolated across (8-bit weights, in 1/256), each worked out once however
// many of picture 1's rows read it: the columns and weights are the same on every row.
class AcrossRows {
  public:
    AcrossRows(const Plane& src, std::int32_t width, const Alignment& a)
        : src_(src),
          width_(static_cast<std::size_t>(width)),
          x0_(width_),
          fx_(width_),
          rows_(2 * width_) {
        // 16.16 fixed point along a row: the step is constant, so one addition per pixel.
        const auto stepX = static_cast<std::int64_t>(std::llround(a.scaleX * 65536.0));
        const std::int64_t maxX = static_cast<std::int64_t>(src.width - 2) << 16;
        std::int64_t fxPos = static_cast<std::int64_t>(std::llround(a.shiftX * 65536.0));
        for (std::size_t x = 0; x < width_; ++x, fxPos += stepX) {
            const std::int64_t p = std::clamp<std::int64_t>(fxPos, 0, maxX);
            x0_[x] = static_cast<std::int32_t>(p >> 16);
            fx_[x] = static_cast<std::uint16_t>((p >> 8) & 0xFF);
        }
    }
    // Row y of picture 2 interpolated across, keeping the row `keep` if it is held.
    const std::uint16_t* row(std::int32_t y, std::int32_t keep) {
        for (std::size_t i = 0; i < 2; ++i)
            if (held_[i] == y) return rows_.data() + i * width_;
        const std::size_t slot = held_[0] == keep ? 1 : 0;
        held_[slot] = y;
        std::uint16_t* out = rows_.data() + slot * width_;
        const std::uint8_t* r = src_.row(y);
        for (std::size_t x = 0; x < width_; ++x) {
            const std::int32_t x0 = x0_[x];
            const std::uint32_t fx = fx_[x];
            out[x] = static_cast<std::uint16_t>(r[x0] * (256 - fx) + r[x0 + 1] * fx);
        }
        return out;
    }

  private:
    const Plane& src_;
    std::size_t width_;
    std::vector<std::int32_t> x0_;
    std::vector<std::uint16_t> fx_;
    std::vector<std::uint16_t> rows_;
    std::int32_t held_[2] = {-1, -1};
};

// One row of the warp: the rows above and below interpolated down with weight fy (in 1/256).
void interpolateDown(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t fy,
                     std::int32_t width, std::uint8_t* dst) {
    const auto upper = static_cast<std::uint16_t>(256 - fy), lower = static_cast<std::uint16_t>(fy);
    for (std::int32_t x = 0; x < width; ++x)
        dst[x] = static_cast<std::uint8_t>(
            (std::uint32_t{top[x]} * upper + std::uint32_t{bottom[x]} * lower + 32768) >> 16);
}

}  // namespace

Plane warped(const Plane& src, std::int32_t width, std::int32_t height, const Alignment& a) {
    Plane out(width, height);
    if (src.width < 2 || src.height < 2) return out;
    AcrossRows across(src, width, a);
    for (std::int32_t y = 0; y < height; ++y) {
        const double sy = a.scaleY * y + a.shiftY;
        const double clampedY = std::clamp(sy, 0.0, static_cast<double>(src.height - 1) - 1e-6);
        const auto y0 = static_cast<std::int32_t>(clampedY);
        const auto fy = static_cast<std::uint32_t>((clampedY - y0) * 256.0);
        const std::int32_t y1 = std::min(y0 + 1, src.height - 1);
        const std::uint16_t* top = across.row(y0, y1);
        const std::uint16_t* bottom = across.row(y1, y0);
        interpolateDown(top, bottom, fy, width, out.row(y));
    }
    return out;
}

Plane validArea(std::int32_t width1, std::int32_t height1, std::int32_t width2,
                std::int32_t height2, const Alignment& a) {
    Plane valid(width1, height1);
    // Whether a column lies inside picture 2 does not depend on the row.
    std::vector<std::uint8_t> columns(static_cast<std::size_t>(width1));
    for (std::int32_t x = 0; x < width1; ++x) {
        const double sx = a.scaleX * x + a.shiftX;
        columns[static_cast<std::size_t>(x)] = sx >= 0 && sx <= width2 - 1 ? 1 : 0;
    }
    for (std::int32_t y = 0; y < height1; ++y) {
        const double sy = a.scaleY * y + a.shiftY;
        if (sy >= 0 && sy <= height2 - 1) std::copy(columns.begin(), columns.end(), valid.row(y));
    }
    return valid;
}

}  // namespace spotwise::finder
