#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "image/bitmap_image.h"
#include "image/image_arithmetic.h"
#include "image/pixel_rows.h"

namespace spotwise {
namespace {

// Visits x in [x0, x1], y in [y0, y1] (y outer), handing over the source and the working copy.
template <typename Visit>
void visitRange(const Bytes& source, Bytes& work, const PixelRows& rows, int x0, int x1, int y0,
                int y1, Visit visit) {
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* in = rows.row(source, y);
        std::uint8_t* out = rows.row(work, y);
        for (int x = x0; x <= x1; ++x) visit(in + 3 * x, out + 3 * x, x, y);
    }
}

// Byte by byte against the pixel one row up and one column right (the pixel (x + 1, y + 1)),
// over all pixels but the rightmost column and the top stored row.
template <typename F>
void againstUpperRight(const Bytes& source, Bytes& work, const PixelRows& rows, F f) {
    const std::ptrdiff_t up = rows.stride + 3;
    visitRange(source, work, rows, 0, rows.width - 2, 0, rows.height - 2,
               [&](const std::uint8_t* in, std::uint8_t* out, int, int) {
                   for (int c = 0; c < 3; ++c) out[c] = f(in[c], in[up + c]);
               });
}

}  // namespace

void BitmapImage::sharpen() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 3 || rows->height < 3) return;
    Bytes work = bmpBytes_;
    const std::ptrdiff_t down = -rows->stride - 3;
    visitRange(bmpBytes_, work, *rows, 1, rows->width - 2, 1, rows->height - 2,
               [&](const std::uint8_t* in, std::uint8_t* out, int, int) {
                   for (int c = 0; c < 3; ++c) {
                       const int v = in[c], d = in[down + c];
                       int n = v + (v - d) / 2;  // integer division truncates toward zero
                       n = n > 255 ? 255 : n;
                       out[c] = static_cast<std::uint8_t>(n < 0 ? 0 : n);
                   }
               });
    bmpBytes_ = std::move(work);
}

void BitmapImage::emboss() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 2 || rows->height < 2) return;
    Bytes work = bmpBytes_;
    againstUpperRight(bmpBytes_, work, *rows, [](int v, int n) {
        const int e = std::abs(v - n + 128);
        return static_cast<std::uint8_t>(e > 255 ? 255 : e);
    });
    bmpBytes_ = std::move(work);
}

void BitmapImage::engrave() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 2 || rows->height < 2) return;
    Bytes work = bmpBytes_;
    againstUpperRight(bmpBytes_, work, *rows, [](int v, int n) {
        return static_cast<std::uint8_t>((n - std::abs(n - v)) & 0xFF);
    });
    bmpBytes_ = std::move(work);
}

void BitmapImage::gradientEdges() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 2 || rows->height < 2) return;
    Bytes work = bmpBytes_;
    const std::ptrdiff_t above = rows->stride;
    visitRange(bmpBytes_, work, *rows, 0, rows->width - 2, 0, rows->height - 2,
               [&](const std::uint8_t* in, std::uint8_t* out, int, int) {
                   for (int c = 0; c < 3; ++c) {
                       const double v = in[c], a = in[above + c], b = in[3 + c];
                       const int g =
                           static_cast<int>(std::sqrt((v - a) * (v - a) + (v - b) * (v - b)));
                       out[c] = static_cast<std::uint8_t>(g & 0xFF);
                   }
               });
    bmpBytes_ = std::move(work);
}

void BitmapImage::diffuse() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 3 || rows->height < 3) return;
    services_.random.seedFromClock();
    Bytes work = bmpBytes_;
    const std::ptrdiff_t stride = rows->stride;
    visitRange(bmpBytes_, work, *rows, 1, rows->width - 2, 1, rows->height - 2,
               [&](const std::uint8_t* in, std::uint8_t* out, int, int) {
                   // A draw outside 1..9 is pulled back in, so a faulty source cannot reach
                   // beyond the 3 x 3 block.
                   int n = services_.random.uniformInt(1, 9) - 1;
                   n = n < 0 ? 0 : (n > 8 ? 8 : n);
                   const std::uint8_t* p = in + (n / 3 - 1) * stride + 3 * (n % 3 - 1);
                   out[0] = p[0];
                   out[1] = p[1];
                   out[2] = p[2];
               });
    bmpBytes_ = std::move(work);
}

void BitmapImage::sketch(std::optional<int> sensitivity) {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 3 || rows->height < 3) return;
    int k = sensitivity.value_or(3);
    if (k < 0 || k > 255) k = 3;
    const int w = rows->width;
    std::vector<int> grey(static_cast<std::size_t>(w) * rows->height);
    for (int y = 0; y < rows->height; ++y) {
        const std::uint8_t* p = rows->row(bmpBytes_, y);
        for (int x = 0; x < w; ++x) {
            grey[static_cast<std::size_t>(y) * w + x] =
                brightness(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
        }
    }
    Bytes work = bmpBytes_;
    visitRange(bmpBytes_, work, *rows, 1, w - 2, 1, rows->height - 2,
               [&](const std::uint8_t*, std::uint8_t* out, int x, int y) {
                   const int c = grey[static_cast<std::size_t>(y) * w + x];
                   int s = 0;
                   for (int dy = -1; dy <= 1; ++dy) {
                       const int* g = grey.data() + static_cast<std::size_t>(y + dy) * w + x;
                       s += std::abs(g[-1] - c) + std::abs(g[0] - c) + std::abs(g[1] - c);
                   }
                   if (s <= 8 * k) out[0] = out[1] = out[2] = 255;
               });
    bmpBytes_ = std::move(work);
}

void BitmapImage::mosaic() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    Bytes work = bmpBytes_;
    for (int i = 0; 3 * i + 2 <= rows->height - 1; ++i) {
        for (int j = 0; 3 * j + 2 <= rows->width - 1; ++j) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 3; ++dy) {
                const std::uint8_t* p = rows->row(bmpBytes_, 3 * i + dy) + 9 * j;
                for (int b = 0; b < 9; ++b) sum[b % 3] += p[b];
            }
            for (int dy = 0; dy < 3; ++dy) {
                std::uint8_t* p = rows->row(work, 3 * i + dy) + 9 * j;
                for (int b = 0; b < 9; ++b) p[b] = static_cast<std::uint8_t>(sum[b % 3] / 9);
            }
        }
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::adaptiveThreshold() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width, h = rows->height;
    const int s = w / 16;
    const std::size_t cells = static_cast<std::size_t>(w) * h;
    std::vector<std::uint8_t> lum(cells);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = rows->row(bmpBytes_, y);
        for (int x = 0; x < w; ++x) {
            lum[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>(luminance(p[3 * x], p[3 * x + 1], p[3 * x + 2]));
        }
    }
    // Modular 32-bit sums: the table may wrap on large pictures, but each window's sum, which
    // is far smaller, comes out exact from the four corners.
    std::vector<std::uint32_t> table(cells);
    auto at = [w](int x, int y) { return static_cast<std::size_t>(y - 1) * w + (x - 1); };
    for (int y = 1; y <= h; ++y) {
        std::uint32_t rowSum = 0;
        for (int x = 1; x <= w; ++x) {
            rowSum += lum[at(x, y)];
            table[at(x, y)] = rowSum + (y > 1 ? table[at(x, y - 1)] : 0u);
        }
    }
    Bytes work = bmpBytes_;
    for (int y = 1; y <= h; ++y) {
        std::uint8_t* out = rows->row(work, y - 1);
        const int y1 = std::max(y - s, 1), y2 = std::min(y + s, h);
        for (int x = 1; x <= w; ++x) {
            const int x1 = std::max(x - s, 1), x2 = std::min(x + s, w);
            const double count = static_cast<double>(x2 - x1) * (y2 - y1);
            const auto sum = static_cast<std::int32_t>(table[at(x2, y2)] - table[at(x2, y1)] -
                                                       table[at(x1, y2)] + table[at(x1, y1)]);
            const double l = lum[at(x, y)];
            const std::uint8_t v = l * count - 0.85 * sum <= 1e-7 ? 0 : 255;
            out[3 * (x - 1)] = out[3 * (x - 1) + 1] = out[3 * (x - 1) + 2] = v;
        }
    }
    bmpBytes_ = std::move(work);
}

}  // namespace spotwise
