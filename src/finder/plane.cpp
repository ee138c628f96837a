#include "finder/plane.h"

namespace spotwise::finder {

Plane greyOf(BgrView view, int factor, bool mirrored) {
    // Integer division drops a partial block at the right or bottom: a width of 101 at factor 2
    // gives 50 columns. The division runs before the checks, so factor must be at least 1.
    const std::int32_t w = view.width / factor, h = view.height / factor;
    if (view.pixels == nullptr || w <= 0 || h <= 0) return {};
    // Each block's channels are summed and weighted once, not each pixel's: this reads every
    // pixel of screens too large for their grey to be kept, and the weights cost more than the
    // sums. A block's value may then differ by one level from the mean of its pixels' greys.
    Plane out(w, h);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 3);
    const auto area = static_cast<std::uint64_t>(factor) * static_cast<std::uint64_t>(factor);
    for (std::int32_t y = 0; y < h; ++y) {
        // The buffer serves every output row, so the last row's sums must go before new ones are
        // added.
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            // Each source row is found from rowStride, not from where src stopped, which skips row
            // padding and the columns of a dropped partial block.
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
            // The weights add up to 256, so dividing by 256 * area keeps the range, and 128 * area
            // rounds to nearest. A white 2 x 2 block sums to 1020 per channel: (261120 + 512) /
            // 1024 gives 255.
            const std::uint64_t weighted =
                29u * std::uint64_t{s[0]} + 150u * std::uint64_t{s[1]} + 77u * std::uint64_t{s[2]};
            dst[mirrored ? w - 1 - x : x] =
                static_cast<std::uint8_t>((weighted + 128 * area) / (256 * area));
        }
    }
    return out;
}

namespace {

// One row of 2 w pixels of a BGR picture split into its channels, right to left when `mirrored`:
// the split is the only step that cannot work on many pixels at once.
void splitRow(const std::uint8_t* src, std::int32_t n, bool mirrored, std::uint8_t* b,
              std::uint8_t* g, std::uint8_t* r) {
    if (mirrored) {
        for (std::int32_t i = n - 1; i >= 0; --i, src += 3) {
            b[i] = src[0];
            g[i] = src[1];
            r[i] = src[2];
        }
    } else {
        for (std::int32_t i = 0; i < n; ++i, src += 3) {
            b[i] = src[0];
            g[i] = src[1];
            r[i] = src[2];
        }
    }
}

// Each pixel's grey, as planesOf rounds it.
void greysOf(const std::uint8_t* b, const std::uint8_t* g, const std::uint8_t* r, std::int32_t n,
             std::uint8_t* grey) {
    // 29 + 150 + 77 = 256: the weighted sum of 8-bit values stays within 16 bits.
    for (std::int32_t i = 0; i < n; ++i)
        grey[i] = static_cast<std::uint8_t>(
            static_cast<std::uint16_t>(29u * b[i] + 150u * g[i] + 77u * r[i] + 128u) >> 8);
}

// Each 2 x 2 block's rounded mean, from two rows of 2 w values.
void blockMeans(const std::uint8_t* a, const std::uint8_t* b, std::int32_t w, std::uint8_t* out) {
    for (std::int32_t x = 0; x < w; ++x)
        out[x] =
            static_cast<std::uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
}

// The usual case (pictures compared at half resolution): two rows of the picture split into
// channels and greys (in `split`, 8 rows of 2 w), then each 2 x 2 block's means. Mirrored, the
// rows are split right to left, and each block's pixels are the same pixels.
void halvedRowOf(const std::uint8_t* a, std::ptrdiff_t rowStride, std::int32_t w, bool mirrored,
                 std::vector<std::uint8_t>& split, Planes& out, std::int32_t y) {
    const std::int32_t n = 2 * w;
    std::uint8_t* rows[2][4];
    for (std::size_t k = 0; k < 8; ++k)
        rows[k / 4][k % 4] = split.data() + k * static_cast<std::size_t>(n);
    for (std::size_t k = 0; k < 2; ++k) {
        splitRow(a + static_cast<std::ptrdiff_t>(k) * rowStride, n, mirrored, rows[k][0],
                 rows[k][1], rows[k][2]);
        greysOf(rows[k][0], rows[k][1], rows[k][2], n, rows[k][3]);
    }
    std::uint8_t* planes[4] = {out.channels[0].row(y), out.channels[1].row(y),
                               out.channels[2].row(y), out.grey.row(y)};
    for (std::size_t c = 0; c < 4; ++c) blockMeans(rows[0][c], rows[1][c], w, planes[c]);
}

}  // namespace

Planes planesOf(BgrView view, int factor, bool mirrored) {
    const std::int32_t w = view.width / factor, h = view.height / factor;
    if (view.pixels == nullptr || w <= 0 || h <= 0) return {};
    Planes out{Plane(w, h), {Plane(w, h), Plane(w, h), Plane(w, h)}};
    if (factor == 2) {
        std::vector<std::uint8_t> split(16 * static_cast<std::size_t>(w));
        for (std::int32_t y = 0; y < h; ++y)
            halvedRowOf(view.pixels + static_cast<std::ptrdiff_t>(2 * y) * view.rowStride,
                        view.rowStride, w, mirrored, split, out, y);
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

// Halving the sizes first keeps row 2 * y + 1 and column 2 * x + 1 inside the plane. One only a
// pixel wide or high gives an empty plane.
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
