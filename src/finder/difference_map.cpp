#include "finder/difference_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace spotwise::finder {

namespace {

// Share of the local range that both pictures show, in 1/256: about the change a third of a
// pixel of misalignment makes across a smoothed edge.
constexpr int kRangeShare = 80;

// The border gets this range, so that nothing along the picture's border counts.
constexpr std::uint8_t kBorderRange = 255;

// Row y of `p` summed 1 2 1 across; the end pixels count four times.
void acrossSums(const Plane& p, std::int32_t y, std::uint16_t* r) {
    const std::int32_t w = p.width;
    const std::uint8_t* s = p.row(y);
    r[0] = static_cast<std::uint16_t>(4 * s[0]);
    r[w - 1] = static_cast<std::uint16_t>(4 * s[w - 1]);
    for (std::int32_t x = 1; x + 1 < w; ++x)
        r[x] = static_cast<std::uint16_t>(s[x - 1] + 2 * s[x] + s[x + 1]);
}

// 3 x 3 binomial smoothing of `p` into `out` (already p's size; the outermost pixels are copied),
// with three rows of across-sums kept in turn.
void smoothInto(const Plane& p, Plane& out, std::vector<std::uint16_t>& sums) {
    const std::int32_t w = p.width, h = p.height;
    if (w < 3 || h < 3) {
        out.data = p.data;
        return;
    }
    const auto size = static_cast<std::size_t>(w);
    sums.resize(3 * size);
    std::copy_n(p.row(0), w, out.row(0));
    std::copy_n(p.row(h - 1), w, out.row(h - 1));
    const auto sumsOf = [&](std::int32_t y) { return sums.data() + (y % 3) * size; };
    acrossSums(p, 0, sumsOf(0));
    acrossSums(p, 1, sumsOf(1));
    for (std::int32_t y = 1; y + 1 < h; ++y) {
        acrossSums(p, y + 1, sumsOf(y + 1));
        const std::uint16_t *r0 = sumsOf(y - 1), *r1 = sumsOf(y), *r2 = sumsOf(y + 1);
        std::uint8_t* o = out.row(y);
        for (std::int32_t x = 0; x < w; ++x)
            o[x] = static_cast<std::uint8_t>((r0[x] + 2 * r1[x] + r2[x] + 8) >> 4);
    }
}

// min and max over each pixel and its left and right neighbours, for x in 1 .. w - 2.
void acrossExtremes(const std::uint8_t* s, std::int32_t w, std::uint8_t* lo, std::uint8_t* hi) {
    for (std::int32_t x = 1; x + 1 < w; ++x) {
        lo[x] = std::min({s[x - 1], s[x], s[x + 1]});
        hi[x] = std::max({s[x - 1], s[x], s[x + 1]});
    }
}

// max - min over the 3 x 3 neighbourhood of each pixel of one row, from the across-extremes of
// it and the rows either side (l0 .. l2, h0 .. h2), for x in 1 .. w - 2.
void rangeRow(const std::uint8_t* l0, const std::uint8_t* l1, const std::uint8_t* l2,
              const std::uint8_t* h0, const std::uint8_t* h1, const std::uint8_t* h2,
              std::int32_t w, std::uint8_t* range) {
    for (std::int32_t x = 1; x + 1 < w; ++x) {
        const std::uint8_t mn = std::min(std::min(l0[x], l1[x]), l2[x]);
        const std::uint8_t mx = std::max(std::max(h0[x], h1[x]), h2[x]);
        range[x] = static_cast<std::uint8_t>(mx - mn);
    }
}

// The 3 x 3 range of a smoothed plane row by row, with the across-extremes of three rows kept
// in turn.
class RowRanges {
  public:
    explicit RowRanges(const Plane& p)
        : p_(p),
          size_(static_cast<std::size_t>(p.width)),
          extremes_(6 * size_),
          range_(size_, kBorderRange) {}
    // Row y's range; rows must be asked for in order, from 0.
    const std::uint8_t* row(std::int32_t y) {
        const std::int32_t w = p_.width, h = p_.height;
        if (y == 0 || y + 1 >= h) {
            std::fill(range_.begin(), range_.end(), kBorderRange);
            return range_.data();
        }
        if (y == 1) {
            acrossExtremes(p_.row(0), w, lo(0), hi(0));
            acrossExtremes(p_.row(1), w, lo(1), hi(1));
        }
        acrossExtremes(p_.row(y + 1), w, lo(y + 1), hi(y + 1));
        range_.front() = kBorderRange;
        range_.back() = kBorderRange;
        rangeRow(lo(y - 1), lo(y), lo(y + 1), hi(y - 1), hi(y), hi(y + 1), w, range_.data());
        return range_.data();
    }

  private:
    std::uint8_t* lo(std::int32_t y) { return extremes_.data() + (y % 3) * size_; }
    std::uint8_t* hi(std::int32_t y) { return extremes_.data() + (3 + y % 3) * size_; }

    const Plane& p_;
    std::size_t size_;
    std::vector<std::uint8_t> extremes_, range_;
};

// Takes into `out` each pixel's excess of |s1 - s2| over the share of the range both show.
void keepExcess(const std::uint8_t* s1, const std::uint8_t* s2, const std::uint8_t* r1,
                const std::uint8_t* r2, std::int32_t w, std::uint8_t* out) {
    // In 8 and 16 bits throughout, so that many pixels are worked on at once.
    for (std::int32_t x = 0; x < w; ++x) {
        const std::uint8_t d =
            static_cast<std::uint8_t>(std::max(s1[x], s2[x]) - std::min(s1[x], s2[x]));
        const auto tolerance = static_cast<std::uint8_t>(
            static_cast<std::uint16_t>(std::min(r1[x], r2[x]) * kRangeShare) >> 8);
        const std::uint8_t excess = d > tolerance ? static_cast<std::uint8_t>(d - tolerance) : 0;
        out[x] = std::max(out[x], excess);
    }
}

}  // namespace

void matchBrightness(Plane& channel1, Plane& channel2, const Plane& valid) {
    // Fitted as channel2 = gain * channel1 + offset. Every 3rd pixel of every 3rd row is plenty
    // for two numbers.
    double gain = 1, offset = 0;
    for (int round = 0; round < 3; ++round) {
        double n = 0, s1 = 0, s2 = 0, s11 = 0, s12 = 0;
        for (std::int32_t y = 0; y < channel1.height; y += 3) {
            const std::uint8_t* a = channel1.row(y);
            const std::uint8_t* b = channel2.row(y);
            const std::uint8_t* v = valid.row(y);
            for (std::int32_t x = 0; x < channel1.width; x += 3) {
                if (!v[x]) continue;
                // Clipped values carry no gain; large residuals are the differences themselves.
                if (b[x] < 4 || b[x] > 251 || a[x] < 4 || a[x] > 251) continue;
                const double residual = b[x] - (gain * a[x] + offset);
                if (std::abs(residual) > (round == 0 ? 40.0 : 12.0)) continue;
                n += 1;
                s1 += a[x];
                s2 += b[x];
                s11 += static_cast<double>(a[x]) * a[x];
                s12 += static_cast<double>(a[x]) * b[x];
            }
        }
        const double det = n * s11 - s1 * s1;
        // Too few pixels, or too narrow a range of values, to tell a gain.
        if (n < 100 || det < n * n * 100) return;
        const double g = (n * s12 - s1 * s2) / det;
        const double o = (s2 - g * s1) / n;
        // A change beyond this is not a small brightness change but a different picture.
        if (g < 0.8 || g > 1.25 || std::abs(o + (g - 1) * 128) > 40) return;
        gain = g;
        offset = o;
    }
    if (std::abs(gain - 1) < 0.005 && std::abs(offset) < 0.5) return;
    // Map onto the picture whose values were pushed into a limit: where picture 2 is brighter
    // its highlights are clipped at 255, and picture 1 mapped onto it clips the same way.
    const bool ontoSecond = gain * 255 + offset > 255 || offset < 0;
    const double g = ontoSecond ? gain : 1 / gain;
    const double o = ontoSecond ? offset : -offset / gain;
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(std::clamp(std::lround(g * i + o), 0L, 255L));
    for (std::uint8_t& v : (ontoSecond ? channel1 : channel2).data) v = table[v];
}

Plane differenceMap(const std::array<Plane, 3>& channels1, const std::array<Plane, 3>& channels2) {
    const std::int32_t w = channels1[0].width, h = channels1[0].height;
    Plane out(w, h), s1(w, h), s2(w, h);
    std::vector<std::uint16_t> sums;
    for (std::size_t c = 0; c < 3; ++c) {
        smoothInto(channels1[c], s1, sums);
        smoothInto(channels2[c], s2, sums);
        RowRanges r1(s1), r2(s2);
        for (std::int32_t y = 0; y < h; ++y)
            keepExcess(s1.row(y), s2.row(y), r1.row(y), r2.row(y), w, out.row(y));
    }
    return out;
}

}  // namespace spotwise::finder
