#include "finder/difference_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace spotwise::finder {

namespace {

// Share of the local range that both pictures show, in 1/256: about the change a third of a
// pixel of misalignment makes across a smoothed edge.
constexpr int kRangeShare = 80;

// max - min over the 3 x 3 neighbourhood (rows then columns); the outermost pixels get 255 so
// that nothing along the picture's border counts.
Plane localRange(const Plane& p) {
    const std::int32_t w = p.width, h = p.height;
    Plane lo(w, h), hi(w, h), out(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* s = p.row(y);
        std::uint8_t* l = lo.row(y);
        std::uint8_t* u = hi.row(y);
        for (std::int32_t x = 1; x + 1 < w; ++x) {
            l[x] = std::min({s[x - 1], s[x], s[x + 1]});
            u[x] = std::max({s[x - 1], s[x], s[x + 1]});
        }
    }
    std::fill(out.data.begin(), out.data.end(), std::uint8_t{255});
    for (std::int32_t y = 1; y + 1 < h; ++y) {
        const std::uint8_t *l0 = lo.row(y - 1), *l1 = lo.row(y), *l2 = lo.row(y + 1);
        const std::uint8_t *u0 = hi.row(y - 1), *u1 = hi.row(y), *u2 = hi.row(y + 1);
        std::uint8_t* o = out.row(y);
        for (std::int32_t x = 1; x + 1 < w; ++x) {
            const int mn = std::min({l0[x], l1[x], l2[x]});
            const int mx = std::max({u0[x], u1[x], u2[x]});
            o[x] = static_cast<std::uint8_t>(mx - mn);
        }
    }
    return out;
}

}  // namespace

Plane smoothed(const Plane& p) {
    const std::int32_t w = p.width, h = p.height;
    Plane out = p;
    if (w < 3 || h < 3) return out;
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* s = p.row(y);
        std::uint16_t* r = rows.data() + static_cast<std::ptrdiff_t>(y) * w;
        r[0] = static_cast<std::uint16_t>(4 * s[0]);
        r[w - 1] = static_cast<std::uint16_t>(4 * s[w - 1]);
        for (std::int32_t x = 1; x + 1 < w; ++x)
            r[x] = static_cast<std::uint16_t>(s[x - 1] + 2 * s[x] + s[x + 1]);
    }
    for (std::int32_t y = 1; y + 1 < h; ++y) {
        const std::uint16_t* r0 = rows.data() + static_cast<std::ptrdiff_t>(y - 1) * w;
        const std::uint16_t* r1 = r0 + w;
        const std::uint16_t* r2 = r1 + w;
        std::uint8_t* o = out.row(y);
        for (std::int32_t x = 0; x < w; ++x)
            o[x] = static_cast<std::uint8_t>((r0[x] + 2 * r1[x] + r2[x] + 8) >> 4);
    }
    return out;
}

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
    Plane out(w, h);
    for (int c = 0; c < 3; ++c) {
        const Plane s1 = smoothed(channels1[static_cast<std::size_t>(c)]);
        const Plane s2 = smoothed(channels2[static_cast<std::size_t>(c)]);
        const Plane r1 = localRange(s1), r2 = localRange(s2);
        for (std::size_t i = 0; i < out.data.size(); ++i) {
            const int d = std::abs(static_cast<int>(s1.data[i]) - s2.data[i]);
            const int tolerance = (std::min(r1.data[i], r2.data[i]) * kRangeShare) >> 8;
            const int excess = std::max(d - tolerance, 0);
            if (excess > out.data[i]) out.data[i] = static_cast<std::uint8_t>(excess);
        }
    }
    return out;
}

}  // namespace spotwise::finder
