#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "image/bitmap_image.h"
#include "image/grey_rows.h"
#include "image/image_arithmetic.h"
#include "image/pixel_rows.h"
#include "image/vector_clones.h"
#include "platform/platform.h"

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

// Row kernels over the bytes of whole rows: the same byte of the pixel one column to the right is
// 3 bytes further on.

SPOTWISE_VECTOR_CLONES
void sharpenRow(const std::uint8_t* __restrict in, const std::uint8_t* __restrict belowLeft,
                std::uint8_t* __restrict out, int from, int to) {
    for (int i = from; i < to; ++i) {
        const int v = in[i], d = belowLeft[i];
        const int n = v + (v - d) / 2;  // integer division truncates toward zero
        out[i] = static_cast<std::uint8_t>(n > 255 ? 255 : (n < 0 ? 0 : n));
    }
}

SPOTWISE_VECTOR_CLONES
void embossRow(const std::uint8_t* __restrict in, const std::uint8_t* __restrict upperRight,
               std::uint8_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i) {
        const int e = std::abs(in[i] - upperRight[i] + 128);
        out[i] = static_cast<std::uint8_t>(e > 255 ? 255 : e);
    }
}

SPOTWISE_VECTOR_CLONES
void engraveRow(const std::uint8_t* __restrict in, const std::uint8_t* __restrict upperRight,
                std::uint8_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i) {
        const int u = upperRight[i];
        out[i] = static_cast<std::uint8_t>((u - std::abs(u - in[i])) & 0xFF);
    }
}

// trunc(sqrt(s)) of an integer s below 2^24 is the same in single precision: the float square
// root is correctly rounded and never reaches the next integer from below at these sizes.
SPOTWISE_VECTOR_CLONES
void gradientRow(const std::uint8_t* __restrict in, const std::uint8_t* __restrict above,
                 std::uint8_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i) {
        const int v = in[i], a = v - above[i], b = v - in[i + 3];
        const auto g = static_cast<int>(__builtin_sqrtf(static_cast<float>(a * a + b * b)));
        out[i] = static_cast<std::uint8_t>(g & 0xFF);
    }
}

// 255 for the pixels whose sum of grey differences to their 3 x 3 block is at most `limit`, else 0.
SPOTWISE_VECTOR_CLONES
void sketchRow(const std::uint8_t* __restrict below, const std::uint8_t* __restrict centre,
               const std::uint8_t* __restrict above, std::uint8_t* __restrict flat, int w,
               int limit) {
    for (int x = 1; x < w - 1; ++x) {
        const int c = centre[x];
        const int s = std::abs(below[x - 1] - c) + std::abs(below[x] - c) +
                      std::abs(below[x + 1] - c) + std::abs(centre[x - 1] - c) +
                      std::abs(centre[x + 1] - c) + std::abs(above[x - 1] - c) +
                      std::abs(above[x] - c) + std::abs(above[x + 1] - c);
        flat[x] = s <= limit ? 255 : 0;
    }
}

// Turns the marked pixels white: 255 OR any byte is 255, 0 OR it leaves it.
SPOTWISE_VECTOR_CLONES
void whitenMarked(const std::uint8_t* __restrict mark, std::uint8_t* __restrict pixels, int from,
                  int to) {
    for (int x = from; x < to; ++x) {
        pixels[3 * x] |= mark[x];
        pixels[3 * x + 1] |= mark[x];
        pixels[3 * x + 2] |= mark[x];
    }
}

// The adaptive threshold's test for 0-based columns x in [from, to] of one row, whose squares
// all have the same count (count20 is 20 times it): top and bottom are the integral table's rows
// at the square's upper and lower edges.
SPOTWISE_VECTOR_CLONES
void adaptiveInterior(const std::uint32_t* __restrict top, const std::uint32_t* __restrict bottom,
                      const std::uint8_t* __restrict lum, std::uint8_t* __restrict mark, int from,
                      int to, int s, std::int32_t count20) {
    for (int x = from; x <= to; ++x) {
        const auto sum =
            static_cast<std::int32_t>(top[x + s] - bottom[x + s] - top[x - s] + bottom[x - s]);
        mark[x] = count20 * lum[x] <= 17 * sum ? 0 : 255;
    }
}

}  // namespace

void BitmapImage::sharpen() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 3 || rows->height < 3) return;
    Bytes work = bmpBytes_;
    const int n = 3 * rows->width;
    for (int y = 1; y < rows->height - 1; ++y) {
        const std::uint8_t* in = rows->row(bmpBytes_, y);
        sharpenRow(in, rows->row(bmpBytes_, y - 1) - 3, rows->row(work, y), 3, n - 3);
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::emboss() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 2 || rows->height < 2) return;
    Bytes work = bmpBytes_;
    for (int y = 0; y < rows->height - 1; ++y) {
        embossRow(rows->row(bmpBytes_, y), rows->row(bmpBytes_, y + 1) + 3, rows->row(work, y),
                  3 * (rows->width - 1));
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::engrave() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 2 || rows->height < 2) return;
    Bytes work = bmpBytes_;
    for (int y = 0; y < rows->height - 1; ++y) {
        engraveRow(rows->row(bmpBytes_, y), rows->row(bmpBytes_, y + 1) + 3, rows->row(work, y),
                   3 * (rows->width - 1));
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::gradientEdges() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || rows->width < 2 || rows->height < 2) return;
    Bytes work = bmpBytes_;
    for (int y = 0; y < rows->height - 1; ++y) {
        gradientRow(rows->row(bmpBytes_, y), rows->row(bmpBytes_, y + 1), rows->row(work, y),
                    3 * (rows->width - 1));
    }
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
    const auto width = static_cast<std::size_t>(w);
    std::vector<std::uint8_t> grey(width * rows->height), flat(width);
    for (int y = 0; y < rows->height; ++y) {
        brightnessRow(rows->row(bmpBytes_, y), grey.data() + y * width, w);
    }
    Bytes work = bmpBytes_;
    for (int y = 1; y < rows->height - 1; ++y) {
        const std::uint8_t* centre = grey.data() + y * width;
        sketchRow(centre - width, centre, centre + width, flat.data(), w, 8 * k);
        whitenMarked(flat.data(), rows->row(work, y), 1, w - 1);
    }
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
        luminanceRow(rows->row(bmpBytes_, y), lum.data() + static_cast<std::size_t>(y) * w, w);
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
    // Away from the left and right edges every square of a row has the same count, and the
    // products fit 32 bits for squares of up to 400,000 pixels, so those pixels go in bulk.
    const std::int64_t side = 2 * static_cast<std::int64_t>(s);
    const bool bulk = s > 0 && 20 * 255 * side * side < 2147483647;
    Bytes work = bmpBytes_;
    std::vector<std::uint8_t> mark(static_cast<std::size_t>(w));
    for (int y = 1; y <= h; ++y) {
        const int y1 = std::max(y - s, 1), y2 = std::min(y + s, h);
        const std::uint8_t* l = lum.data() + static_cast<std::size_t>(y - 1) * w;
        auto general = [&](int x) {
            const int x1 = std::max(x - s, 1), x2 = std::min(x + s, w);
            const std::int64_t count = static_cast<std::int64_t>(x2 - x1) * (y2 - y1);
            const auto sum = static_cast<std::int32_t>(table[at(x2, y2)] - table[at(x2, y1)] -
                                                       table[at(x1, y2)] + table[at(x1, y1)]);
            // L * count - 0.85 * sum <= 1e-7 in double, for integers L * count and sum, holds
            // exactly when L * count <= 0.85 * sum, that is 20 * L * count <= 17 * sum: 0.85 * sum
            // is either a whole number, which the double product misses by far less than 1e-7, or
            // at least 0.05 away from one.
            const std::int64_t lx = l[x - 1];
            mark[x - 1] = 20 * lx * count <= 17 * static_cast<std::int64_t>(sum) ? 0 : 255;
        };
        int from = 1, to = w;  // 1-based x range handled one by one
        if (bulk && w - s >= s + 1) {
            const auto count20 = static_cast<std::int32_t>(20 * side * (y2 - y1));
            adaptiveInterior(table.data() + at(1, y2), table.data() + at(1, y1), l, mark.data(), s,
                             w - 1 - s, s, count20);
            from = s;    // x = 1 .. s
            to = w - s;  // x = w - s + 1 .. w
            for (int x = 1; x <= from; ++x) general(x);
            for (int x = to + 1; x <= w; ++x) general(x);
        } else {
            for (int x = from; x <= to; ++x) general(x);
        }
        spreadGreyRow(mark.data(), rows->row(work, y - 1), w);
    }
    bmpBytes_ = std::move(work);
}

}  // namespace spotwise
