#include <algorithm>
#include <array>
#include <vector>

#include "image/bitmap_image.h"
#include "image/image_arithmetic.h"
#include "image/pixel_rows.h"

namespace spotwise {
namespace {

// An omitted size is 3; an even size grows by one, so 0 becomes 1 and 2 becomes 3.
int oddWindowSize(int size) {
    if (size % 2 == 0 && size < 2147483647) return size + 1;
    return size;
}

// The window walk: visits every pixel at least r from every edge, hands it the source rows and
// the working copy, and leaves the rest alone. Nothing happens when no pixel qualifies.
template <typename Visit>
bool walkWindows(const Bytes& source, Bytes& work, const PixelRows& rows, int r, Visit visit) {
    if (r < 0 || rows.width <= 2 * static_cast<std::int64_t>(r) ||
        rows.height <= 2 * static_cast<std::int64_t>(r)) {
        return false;
    }
    for (int y = r; y <= rows.height - 1 - r; ++y) {
        std::uint8_t* out = rows.row(work, y);
        for (int x = r; x <= rows.width - 1 - r; ++x) visit(source, x, y, out + 3 * x);
    }
    return true;
}

template <typename Sum>
void boxBlurRows(const Bytes& source, Bytes& work, const PixelRows& rows, int a) {
    const int r = (a - 1) / 2;
    const int rowBytes = 3 * rows.width;
    const auto cells = static_cast<Sum>(a) * static_cast<Sum>(a);
    std::vector<Sum> column(static_cast<std::size_t>(rowBytes), 0);
    // Column sums over the a rows of the window, slid upward one row at a time.
    for (int dy = 0; dy < a - 1; ++dy) {
        const std::uint8_t* p = rows.row(source, dy);
        for (int i = 0; i < rowBytes; ++i) column[i] += p[i];
    }
    for (int y = r; y <= rows.height - 1 - r; ++y) {
        const std::uint8_t* add = rows.row(source, y + r);
        for (int i = 0; i < rowBytes; ++i) column[i] += add[i];
        std::uint8_t* out = rows.row(work, y);
        for (int c = 0; c < 3; ++c) {
            Sum sum = 0;
            for (int dx = 0; dx < a; ++dx) sum += column[3 * dx + c];
            for (int x = r;; ++x) {
                out[3 * x + c] = static_cast<std::uint8_t>(sum / cells);
                if (x == rows.width - 1 - r) break;
                sum += column[3 * (x + r + 1) + c];
                sum -= column[3 * (x - r) + c];
            }
        }
        const std::uint8_t* drop = rows.row(source, y - r);
        for (int i = 0; i < rowBytes; ++i) column[i] -= drop[i];
    }
}

template <int A>
void weightedBlur(const Bytes& source, Bytes& work, const PixelRows& rows,
                  const std::array<int, A * A>& weights, int total) {
    constexpr int r = (A - 1) / 2;
    walkWindows(source, work, rows, r, [&](const Bytes& src, int x, int y, std::uint8_t* out) {
        int sum[3] = {0, 0, 0};
        for (int n = 0; n < A * A; ++n) {
            const std::uint8_t* p = rows.row(src, y + n / A - r) + 3 * (x + n % A - r);
            sum[0] += p[0] * weights[n];
            sum[1] += p[1] * weights[n];
            sum[2] += p[2] * weights[n];
        }
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<std::uint8_t>(std::min(sum[c] / total, 255));
    });
}

// The cell of greatest (or smallest) grey in each window; the first such cell on a tie.
template <typename Better>
void greyPick(const Bytes& source, Bytes& work, const PixelRows& rows, int a, Better better) {
    const int r = (a - 1) / 2;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(rows.width) * rows.height);
    for (int y = 0; y < rows.height; ++y) {
        const std::uint8_t* p = rows.row(source, y);
        for (int x = 0; x < rows.width; ++x) {
            grey[static_cast<std::size_t>(y) * rows.width + x] =
                static_cast<std::uint8_t>(brightness(p[3 * x], p[3 * x + 1], p[3 * x + 2]));
        }
    }
    walkWindows(source, work, rows, r, [&](const Bytes& src, int x, int y, std::uint8_t* out) {
        int bestGrey = -1, bestX = 0, bestY = 0;
        for (int yy = y - r; yy <= y + r; ++yy) {
            const std::uint8_t* g = grey.data() + static_cast<std::size_t>(yy) * rows.width;
            for (int xx = x - r; xx <= x + r; ++xx) {
                if (bestGrey < 0 || better(g[xx], bestGrey)) {
                    bestGrey = g[xx];
                    bestX = xx;
                    bestY = yy;
                }
            }
        }
        const std::uint8_t* p = rows.row(src, bestY) + 3 * bestX;
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
    });
}

}  // namespace

void BitmapImage::blur() {
    boxBlur(3);
}

void BitmapImage::boxBlur(int windowSize) {
    const int a = oddWindowSize(windowSize);
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || a < 1 || a > rows->width || a > rows->height) return;
    Bytes work = bmpBytes_;
    // 32-bit sums as long as a whole window of 255s fits.
    if (static_cast<std::int64_t>(a) * a * 255 <= 0xFFFFFFFFll) {
        boxBlurRows<std::uint32_t>(bmpBytes_, work, *rows, a);
    } else {
        boxBlurRows<std::uint64_t>(bmpBytes_, work, *rows, a);
    }
    loadFromBmp(work);
}

void BitmapImage::gaussianBlur3() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    Bytes work = bmpBytes_;
    weightedBlur<3>(bmpBytes_, work, *rows, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16);
    bmpBytes_ = std::move(work);
}

void BitmapImage::gaussianBlur5() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    Bytes work = bmpBytes_;
    weightedBlur<5>(
        bmpBytes_, work, *rows,
        {1, 4, 7, 4, 1, 4, 16, 26, 16, 4, 7, 26, 41, 26, 7, 4, 16, 26, 16, 4, 1, 4, 7, 4, 1}, 273);
    bmpBytes_ = std::move(work);
}

void BitmapImage::medianFilter(int windowSize) {
    const int a = oddWindowSize(windowSize);
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || a < 1 || a > rows->width || a > rows->height) return;
    const int r = (a - 1) / 2;
    const std::size_t cells = static_cast<std::size_t>(a) * static_cast<std::size_t>(a);
    // Sorted position (a^2 + 1) / 2 counted from 1; only the value there is needed.
    const std::size_t middle = (cells + 1) / 2 - 1;
    std::vector<std::int32_t> window(cells);
    Bytes work = bmpBytes_;
    walkWindows(bmpBytes_, work, *rows, r, [&](const Bytes& src, int x, int y, std::uint8_t* out) {
        std::size_t n = 0;
        for (int yy = y - r; yy <= y + r; ++yy) {
            const std::uint8_t* p = rows->row(src, yy);
            for (int xx = x - r; xx <= x + r; ++xx) {
                window[n++] = p[3 * xx] + 256 * p[3 * xx + 1] + 65536 * p[3 * xx + 2];
            }
        }
        std::nth_element(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(middle),
                         window.end());
        const std::int32_t v = window[middle];
        out[0] = static_cast<std::uint8_t>(v & 0xFF);
        out[1] = static_cast<std::uint8_t>((v & 0xFF00) >> 8);
        out[2] = static_cast<std::uint8_t>((v & 0xFF0000) >> 16);
    });
    bmpBytes_ = std::move(work);
}

void BitmapImage::maxFilter(int windowSize) {
    const int a = oddWindowSize(windowSize);
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || a < 1 || a > rows->width || a > rows->height) return;
    Bytes work = bmpBytes_;
    greyPick(bmpBytes_, work, *rows, a, [](int grey, int best) { return grey > best; });
    bmpBytes_ = std::move(work);
}

void BitmapImage::minFilter(int windowSize) {
    const int a = oddWindowSize(windowSize);
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || a < 1 || a > rows->width || a > rows->height) return;
    Bytes work = bmpBytes_;
    greyPick(bmpBytes_, work, *rows, a, [](int grey, int best) { return grey < best; });
    bmpBytes_ = std::move(work);
}

}  // namespace spotwise
