#include "finder/plane.h"

namespace spotwise::finder {

Plane greyOf(BgrView view, int factor, bool mirrored) {
    const std::int32_t w = view.width / factor, h = view.height / factor;
    if (view.pixels == nullptr || w <= 0 || h <= 0) return {};
    // Each block's channels are summed and weighted once, not each pixel's: this reads every
    // pixel of screens too large for their grey to be kept, and the weights cost more than the
    // sums. A block's value may then differ by one level from the mean of its pixels' greys.
    Plane out(w, h);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 3);
    const auto area = static_cast<std::uint64_t>(factor) * static_cast<std::uint64_t>(factor);
    for (std::int32_t y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const std::uint8_t* src =
                view.pixels + static_cast<std::ptrdiff_t>(y * factor + dy) * view.rowStride;
            std::uint32_t* s = sums.data();
            for (std::int32_t x = 0; x < w; ++x, s += 3) {
                std::uint32_t b = 0, g = 0, r = 0;
                for (int dx = 0; dx < factor; ++dx, src += 3) {
                    b += src[0];
                    g += src[1];
                    r += src[2];
                }
                s[0] += b;
                s[1] += g;
                s[2] += r;
            }
        }
        std::uint8_t* dst = out.row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t* s = sums.data() + 3 * static_cast<std::size_t>(x);
            const std::uint64_t weighted =
                29u * std::uint64_t{s[0]} + 150u * std::uint64_t{s[1]} + 77u * std::uint64_t{s[2]};
            dst[mirrored ? w - 1 - x : x] =
                static_cast<std::uint8_t>((weighted + 128 * area) / (256 * area));
        }
    }
    return out;
}

namespace {

// The usual case (pictures compared at half resolution): each 2 x 2 block at once, written
// straight into the planes' rows, right to left when `mirrored`.
void halvedRowOf(const std::uint8_t* a, std::ptrdiff_t rowStride, std::int32_t w, bool mirrored,
                 Planes& out, std::int32_t y) {
    const std::uint8_t* b = a + rowStride;
    const std::ptrdiff_t step = mirrored ? -1 : 1;
    const std::ptrdiff_t first = mirrored ? w - 1 : 0;
    std::uint8_t* c0 = out.channels[0].row(y) + first;
    std::uint8_t* c1 = out.channels[1].row(y) + first;
    std::uint8_t* c2 = out.channels[2].row(y) + first;
    std::uint8_t* grey = out.grey.row(y) + first;
    for (std::int32_t x = 0; x < w; ++x, a += 6, b += 6) {
        const std::uint32_t b0 = a[0], g0 = a[1], r0 = a[2], b1 = a[3], g1 = a[4], r1 = a[5];
        const std::uint32_t b2 = b[0], g2 = b[1], r2 = b[2], b3 = b[3], g3 = b[4], r3 = b[5];
        const std::uint32_t greys = ((29u * b0 + 150u * g0 + 77u * r0 + 128u) >> 8) +
                                    ((29u * b1 + 150u * g1 + 77u * r1 + 128u) >> 8) +
                                    ((29u * b2 + 150u * g2 + 77u * r2 + 128u) >> 8) +
                                    ((29u * b3 + 150u * g3 + 77u * r3 + 128u) >> 8);
        const std::ptrdiff_t to = step * x;
        c0[to] = static_cast<std::uint8_t>((b0 + b1 + b2 + b3 + 2) >> 2);
        c1[to] = static_cast<std::uint8_t>((g0 + g1 + g2 + g3 + 2) >> 2);
        c2[to] = static_cast<std::uint8_t>((r0 + r1 + r2 + r3 + 2) >> 2);
        grey[to] = static_cast<std::uint8_t>((greys + 2) >> 2);
    }
}

}  // namespace

Planes planesOf(BgrView view, int factor, bool mirrored) {
    const std::int32_t w = view.width / factor, h = view.height / factor;
    if (view.pixels == nullptr || w <= 0 || h <= 0) return {};
    Planes out{Plane(w, h), {Plane(w, h), Plane(w, h), Plane(w, h)}};
    if (factor == 2) {
        for (std::int32_t y = 0; y < h; ++y)
            halvedRowOf(view.pixels + static_cast<std::ptrdiff_t>(2 * y) * view.rowStride,
                        view.rowStride, w, mirrored, out, y);
        return out;
    }
    // Per output pixel: the sums of B, G, R and grey over its block.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 4);
    const auto area = static_cast<std::uint32_t>(factor * factor);
    for (std::int32_t y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const std::uint8_t* src =
                view.pixels + static_cast<std::ptrdiff_t>(y * factor + dy) * view.rowStride;
            std::uint32_t* sum = sums.data();
            for (std::int32_t x = 0; x < w; ++x, sum += 4)
                for (int dx = 0; dx < factor; ++dx, src += 3) {
                    const std::uint32_t b = src[0], g = src[1], r = src[2];
                    sum[0] += b;
                    sum[1] += g;
                    sum[2] += r;
                    sum[3] += (29u * b + 150u * g + 77u * r + 128u) >> 8;
                }
        }
        std::uint8_t* rows[4] = {out.channels[0].row(y), out.channels[1].row(y),
                                 out.channels[2].row(y), out.grey.row(y)};
        const std::uint32_t* sum = sums.data();
        const std::uint32_t half = area / 2;
        for (std::int32_t x = 0; x < w; ++x, sum += 4) {
            const std::int32_t to = mirrored ? w - 1 - x : x;
            for (std::size_t k = 0; k < 4; ++k)
                rows[k][to] = static_cast<std::uint8_t>((sum[k] + half) / area);
        }
    }
    return out;
}

Plane halved(const Plane& p) {
    const std::int32_t w = p.width / 2, h = p.height / 2;
    if (w <= 0 || h <= 0) return {};
    Plane out(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* a = p.row(2 * y);
        const std::uint8_t* b = p.row(2 * y + 1);
        std::uint8_t* d = out.row(y);
        for (std::int32_t x = 0; x < w; ++x)
            d[x] = static_cast<std::uint8_t>(
                (a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
    }
    return out;
}

}  // namespace spotwise::finder
