#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "image/bitmap_image.h"
#include "image/grey_rows.h"
#include "image/image_arithmetic.h"
#include "image/pixel_rows.h"
#include "image/vector_clones.h"

namespace spotwise {
namespace {

// An omitted size is 3; an even size grows by one, so 0 becomes 1 and 2 becomes 3.
int oddWindowSize(int size) {
    if (size % 2 == 0 && size < 2147483647) return size + 1;
    return size;
}

// Row kernels. Each works on whole rows of bytes (3 per pixel), so a neighbour one pixel to the
// side is 3 bytes away, and writes only the bytes of the pixels the window walk visits.

// 3 x 3 weights 1 2 1 / 2 4 2 / 1 2 1 are the product of 1 2 1 down and 1 2 1 across.
SPOTWISE_VECTOR_CLONES
void gaussian3Row(const std::uint8_t* __restrict below, const std::uint8_t* __restrict centre,
                  const std::uint8_t* __restrict above, std::uint16_t* __restrict column,
                  std::uint8_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i)
        column[i] = static_cast<std::uint16_t>(below[i] + 2 * centre[i] + above[i]);
    for (int i = 3; i < n - 3; ++i) {
        out[i] = static_cast<std::uint8_t>((column[i - 3] + 2 * column[i] + column[i + 3]) >> 4);
    }
}

// The 5 x 5 table is the product of 1 4 7 4 1 with itself, less 2 at the four cells next to the
// centre and less 8 at the centre; summed that way every product stays an exact integer.
SPOTWISE_VECTOR_CLONES
void gaussian5Row(const std::uint8_t* __restrict p0, const std::uint8_t* __restrict p1,
                  const std::uint8_t* __restrict c, const std::uint8_t* __restrict p3,
                  const std::uint8_t* __restrict p4, std::uint16_t* __restrict column,
                  std::uint8_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i) {
        column[i] = static_cast<std::uint16_t>(p0[i] + 4 * p1[i] + 7 * c[i] + 4 * p3[i] + p4[i]);
    }
    for (int i = 6; i < n - 6; ++i) {
        const std::uint32_t all = column[i - 6] + 4u * column[i - 3] + 7u * column[i] +
                                  4u * column[i + 3] + column[i + 6];
        const std::uint32_t cross = c[i - 3] + c[i + 3] + p1[i] + p3[i];
        const std::uint32_t sum = all - 2 * cross - 8u * c[i];
        const std::uint32_t v = sum / 273;
        out[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
}

// Sums of `a` column sums 3 bytes apart, divided by a * a through an exact reciprocal.
SPOTWISE_VECTOR_CLONES
void boxRow(const std::uint16_t* __restrict column, std::uint16_t* __restrict sums,
            std::uint8_t* __restrict out, int n, int a, std::uint32_t reciprocal, int shift) {
    const int r = (a - 1) / 2;
    const int first = 3 * r, last = n - 3 * r;
    for (int i = first; i < last; ++i) sums[i] = column[i - 3 * r];
    for (int k = 1; k < a; ++k) {
        const std::uint16_t* add = column + 3 * (k - r);
        for (int i = first; i < last; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + add[i]);
    }
    for (int i = first; i < last; ++i) {
        out[i] = static_cast<std::uint8_t>((sums[i] * reciprocal) >> shift);
    }
}

SPOTWISE_VECTOR_CLONES
void addRow(std::uint16_t* __restrict column, const std::uint8_t* __restrict row, int n) {
    for (int i = 0; i < n; ++i) column[i] = static_cast<std::uint16_t>(column[i] + row[i]);
}

SPOTWISE_VECTOR_CLONES
void subtractRow(std::uint16_t* __restrict column, const std::uint8_t* __restrict row, int n) {
    for (int i = 0; i < n; ++i) column[i] = static_cast<std::uint16_t>(column[i] - row[i]);
}

inline std::int32_t median3(std::int32_t a, std::int32_t b, std::int32_t c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The median of nine is the median of the largest column minimum, the median of the column
// medians and the smallest column maximum, once each column of three is sorted.
SPOTWISE_VECTOR_CLONES
void median3x3Row(const std::int32_t* __restrict below, const std::int32_t* __restrict centre,
                  const std::int32_t* __restrict above, std::int32_t* __restrict lo,
                  std::int32_t* __restrict mid, std::int32_t* __restrict hi,
                  std::int32_t* __restrict result, int width) {
    for (int x = 0; x < width; ++x) {
        const std::int32_t a = below[x], b = centre[x], c = above[x];
        const std::int32_t l = std::min(a, b), h = std::max(a, b);
        lo[x] = std::min(l, c);
        hi[x] = std::max(h, c);
        mid[x] = std::max(l, std::min(h, c));
    }
    for (int x = 1; x < width - 1; ++x) {
        const std::int32_t l = std::max(std::max(lo[x - 1], lo[x]), lo[x + 1]);
        const std::int32_t m = median3(mid[x - 1], mid[x], mid[x + 1]);
        const std::int32_t h = std::min(std::min(hi[x - 1], hi[x]), hi[x + 1]);
        result[x] = median3(l, m, h);
    }
}

SPOTWISE_VECTOR_CLONES
void packRow(const std::uint8_t* __restrict p, std::int32_t* __restrict packed, int width) {
    for (int x = 0; x < width; ++x)
        packed[x] = p[3 * x] + 256 * p[3 * x + 1] + 65536 * p[3 * x + 2];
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

// Box windows up to this size sum in 16 bits (15 * 15 * 255 < 65536) and divide through an exact
// reciprocal: with m = floor(2^24 / d) + 1, (s * m) >> 24 is s / d for every s <= 255 * d once
// 255 * d * d < 2^24.
constexpr int kSmallBox = 15;

void smallBoxBlur(const Bytes& source, Bytes& work, const PixelRows& rows, int a) {
    const int r = (a - 1) / 2;
    const int n = 3 * rows.width;
    const auto cells = static_cast<std::uint32_t>(a * a);
    const std::uint32_t reciprocal = (1u << 24) / cells + 1;
    std::vector<std::uint16_t> column(static_cast<std::size_t>(n), 0), sums(column.size());
    for (int dy = 0; dy < a - 1; ++dy) addRow(column.data(), rows.row(source, dy), n);
    for (int y = r; y <= rows.height - 1 - r; ++y) {
        addRow(column.data(), rows.row(source, y + r), n);
        boxRow(column.data(), sums.data(), rows.row(work, y), n, a, reciprocal, 24);
        subtractRow(column.data(), rows.row(source, y - r), n);
    }
}

// The 5 x 5 median from the window's five columns, each sorted: the comparators of Batcher's
// odd-even merge sort of 32 values (25 cells and 7 that are greater than any), less those whose
// order the sorted columns already settle and those that cannot reach the 13th place. Cell
// 5c + k holds rank k of column c. The exactness tests compare it with a full sort.
struct Comparator {
    std::uint8_t low, high;
};
constexpr Comparator kMedian25[] = {
    {4, 5},   {5, 7},   {5, 6},   {0, 4},   {2, 6},   {2, 4},   {1, 5},   {3, 5},   {1, 2},
    {3, 4},   {5, 6},   {8, 10},  {9, 11},  {9, 10},  {14, 15}, {12, 14}, {13, 14}, {8, 12},
    {10, 14}, {10, 12}, {11, 15}, {11, 13}, {9, 10},  {11, 12}, {13, 14}, {0, 8},   {4, 12},
    {4, 8},   {2, 10},  {6, 14},  {6, 10},  {2, 4},   {6, 8},   {10, 12}, {1, 9},   {5, 13},
    {5, 9},   {3, 11},  {7, 15},  {7, 11},  {3, 5},   {7, 9},   {11, 13}, {1, 2},   {3, 4},
    {5, 6},   {7, 8},   {9, 10},  {11, 12}, {13, 14}, {16, 20}, {18, 22}, {18, 20}, {17, 21},
    {19, 23}, {19, 21}, {17, 18}, {19, 20}, {21, 22}, {20, 24}, {18, 20}, {22, 24}, {21, 22},
    {23, 24}, {0, 16},  {8, 24},  {8, 16},  {4, 20},  {12, 20}, {12, 16}, {2, 18},  {10, 18},
    {6, 22},  {6, 10},  {10, 12}, {1, 17},  {9, 17},  {5, 21},  {13, 21}, {13, 17}, {3, 19},
    {11, 19}, {7, 23},  {7, 11},  {11, 13}, {11, 12}};

template <int A, int B>
[[gnu::always_inline]] inline void orderPair(std::int32_t (&v)[25]) {
    const std::int32_t low = std::min(v[A], v[B]);
    v[B] = std::max(v[A], v[B]);
    v[A] = low;
}

template <std::size_t... I>
[[gnu::always_inline]] inline void median25Network(std::int32_t (&v)[25],
                                                   std::index_sequence<I...>) {
    (orderPair<kMedian25[I].low, kMedian25[I].high>(v), ...);
}

// Sorts each column of five (rows below to above) into rank arrays, with a 9-comparator network.
SPOTWISE_VECTOR_CLONES
void sortColumnsOfFive(const std::int32_t* __restrict r0, const std::int32_t* __restrict r1,
                       const std::int32_t* __restrict r2, const std::int32_t* __restrict r3,
                       const std::int32_t* __restrict r4, std::int32_t* __restrict k0,
                       std::int32_t* __restrict k1, std::int32_t* __restrict k2,
                       std::int32_t* __restrict k3, std::int32_t* __restrict k4, int width) {
    for (int x = 0; x < width; ++x) {
        std::int32_t a = r0[x], b = r1[x], c = r2[x], d = r3[x], e = r4[x];
        auto order = [](std::int32_t& low, std::int32_t& high) {
            const std::int32_t l = std::min(low, high);
            high = std::max(low, high);
            low = l;
        };
        order(a, b), order(d, e), order(c, e), order(c, d), order(a, d), order(a, c), order(b, e),
            order(b, d), order(b, c);
        k0[x] = a, k1[x] = b, k2[x] = c, k3[x] = d, k4[x] = e;
    }
}

SPOTWISE_VECTOR_CLONES
void median5x5Row(const std::int32_t* __restrict k0, const std::int32_t* __restrict k1,
                  const std::int32_t* __restrict k2, const std::int32_t* __restrict k3,
                  const std::int32_t* __restrict k4, std::int32_t* __restrict result, int width) {
    for (int x = 2; x < width - 2; ++x) {
        std::int32_t v[25];
        for (int c = 0; c < 5; ++c) {
            v[5 * c] = k0[x - 2 + c];
            v[5 * c + 1] = k1[x - 2 + c];
            v[5 * c + 2] = k2[x - 2 + c];
            v[5 * c + 3] = k3[x - 2 + c];
            v[5 * c + 4] = k4[x - 2 + c];
        }
        median25Network(v, std::make_index_sequence<std::size(kMedian25)>{});
        result[x] = v[12];
    }
}

void unpackInto(const std::int32_t* result, std::uint8_t* out, int from, int to) {
    for (int x = from; x < to; ++x) {
        const std::int32_t v = result[x];
        out[3 * x] = static_cast<std::uint8_t>(v & 0xFF);
        out[3 * x + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        out[3 * x + 2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
    }
}

void median5x5(const Bytes& source, Bytes& work, const PixelRows& rows) {
    const int w = rows.width;
    const auto width = static_cast<std::size_t>(w);
    std::vector<std::int32_t> packed(width * 5), ranked(width * 5), result(width);
    auto packedRow = [&](int y) { return packed.data() + (y % 5) * width; };
    std::int32_t* ranks[5];
    for (int k = 0; k < 5; ++k) ranks[k] = ranked.data() + k * width;
    for (int y = 0; y < 4; ++y) packRow(rows.row(source, y), packedRow(y), w);
    for (int y = 2; y < rows.height - 2; ++y) {
        packRow(rows.row(source, y + 2), packedRow(y + 2), w);
        sortColumnsOfFive(packedRow(y - 2), packedRow(y - 1), packedRow(y), packedRow(y + 1),
                          packedRow(y + 2), ranks[0], ranks[1], ranks[2], ranks[3], ranks[4], w);
        median5x5Row(ranks[0], ranks[1], ranks[2], ranks[3], ranks[4], result.data(), w);
        unpackInto(result.data(), rows.row(work, y), 2, w - 2);
    }
}

void median3x3(const Bytes& source, Bytes& work, const PixelRows& rows) {
    const int w = rows.width;
    const auto width = static_cast<std::size_t>(w);
    std::vector<std::int32_t> packed(width * 3), lo(width), mid(width), hi(width), result(width);
    auto packedRow = [&](int y) { return packed.data() + (y % 3) * width; };
    packRow(rows.row(source, 0), packedRow(0), w);
    packRow(rows.row(source, 1), packedRow(1), w);
    for (int y = 1; y < rows.height - 1; ++y) {
        packRow(rows.row(source, y + 1), packedRow(y + 1), w);
        median3x3Row(packedRow(y - 1), packedRow(y), packedRow(y + 1), lo.data(), mid.data(),
                     hi.data(), result.data(), w);
        std::uint8_t* out = rows.row(work, y);
        for (int x = 1; x < w - 1; ++x) {
            const std::int32_t v = result[x];
            out[3 * x] = static_cast<std::uint8_t>(v & 0xFF);
            out[3 * x + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
        }
    }
}

// The maximum and minimum filters pick a cell by (grey, row, column) order, so the pick splits
// into one pass along each row and one across rows. A key carries the grey and the cell's offset
// in the window, arranged so that the plain maximum (or minimum) of the keys is the cell the
// filter wants: the greatest (smallest) grey, then the lowest row, then the leftmost column.
constexpr int kKeyedPickLimit = 255;

SPOTWISE_VECTOR_CLONES
void pickAlongRow(const std::uint8_t* __restrict grey, std::uint16_t* __restrict keys, int width,
                  int a, bool greatest) {
    const int count = width - a + 1;
    for (int x = 0; x < count; ++x) keys[x] = greatest ? 0 : 0xFFFF;
    for (int dx = 0; dx < a; ++dx) {
        const std::uint8_t* g = grey + dx;
        const auto tag = static_cast<std::uint16_t>(greatest ? a - 1 - dx : dx);
        for (int x = 0; x < count; ++x) {
            const auto key = static_cast<std::uint16_t>((g[x] << 8) | tag);
            keys[x] = greatest ? std::max(keys[x], key) : std::min(keys[x], key);
        }
    }
}

SPOTWISE_VECTOR_CLONES
void pickAcrossRows(const std::uint16_t* __restrict const* rowKeys, std::uint32_t* __restrict keys,
                    int count, int a, bool greatest) {
    for (int x = 0; x < count; ++x) keys[x] = greatest ? 0u : 0xFFFFFFFFu;
    for (int dy = 0; dy < a; ++dy) {
        const std::uint16_t* k = rowKeys[dy];
        const std::uint32_t tag = greatest ? static_cast<std::uint32_t>(a - 1 - dy) << 8
                                           : static_cast<std::uint32_t>(dy) << 8;
        for (int x = 0; x < count; ++x) {
            const std::uint32_t key =
                (static_cast<std::uint32_t>(k[x] >> 8) << 16) | tag | (k[x] & 0xFF);
            keys[x] = greatest ? std::max(keys[x], key) : std::min(keys[x], key);
        }
    }
}

void keyedGreyPick(const Bytes& source, Bytes& work, const PixelRows& rows, int a, bool greatest) {
    const int r = (a - 1) / 2;
    const int w = rows.width, count = w - a + 1;
    const auto width = static_cast<std::size_t>(w);
    std::vector<std::uint8_t> grey(width);
    std::vector<std::uint16_t> rowKeys(static_cast<std::size_t>(count) * rows.height);
    for (int y = 0; y < rows.height; ++y) {
        brightnessRow(rows.row(source, y), grey.data(), w);
        pickAlongRow(grey.data(), rowKeys.data() + static_cast<std::size_t>(y) * count, w, a,
                     greatest);
    }
    std::vector<std::uint32_t> keys(static_cast<std::size_t>(count));
    std::vector<const std::uint16_t*> window(static_cast<std::size_t>(a));
    for (int y = r; y <= rows.height - 1 - r; ++y) {
        for (int dy = 0; dy < a; ++dy) {
            window[dy] = rowKeys.data() + static_cast<std::size_t>(y - r + dy) * count;
        }
        pickAcrossRows(window.data(), keys.data(), count, a, greatest);
        std::uint8_t* out = rows.row(work, y) + 3 * r;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t key = keys[i];
            const int dy = greatest ? a - 1 - static_cast<int>((key >> 8) & 0xFF)
                                    : static_cast<int>((key >> 8) & 0xFF);
            const int dx =
                greatest ? a - 1 - static_cast<int>(key & 0xFF) : static_cast<int>(key & 0xFF);
            const std::uint8_t* p = rows.row(source, y - r + dy) + 3 * (i + dx);
            out[3 * i] = p[0];
            out[3 * i + 1] = p[1];
            out[3 * i + 2] = p[2];
        }
    }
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
    if (a <= kSmallBox) {
        smallBoxBlur(bmpBytes_, work, *rows, a);
    } else if (static_cast<std::int64_t>(a) * a * 255 <= 0xFFFFFFFFll) {
        // 32-bit sums as long as a whole window of 255s fits.
        boxBlurRows<std::uint32_t>(bmpBytes_, work, *rows, a);
    } else {
        boxBlurRows<std::uint64_t>(bmpBytes_, work, *rows, a);
    }
    // The header is unchanged, so the fields loadFromBmp would read back stay as they are.
    bmpBytes_ = std::move(work);
}

void BitmapImage::gaussianBlur3() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    if (rows->width < 3 || rows->height < 3) return;
    Bytes work = bmpBytes_;
    const int n = 3 * rows->width;
    std::vector<std::uint16_t> column(static_cast<std::size_t>(n));
    for (int y = 1; y < rows->height - 1; ++y) {
        gaussian3Row(rows->row(bmpBytes_, y - 1), rows->row(bmpBytes_, y),
                     rows->row(bmpBytes_, y + 1), column.data(), rows->row(work, y), n);
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::gaussianBlur5() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    if (rows->width < 5 || rows->height < 5) return;
    Bytes work = bmpBytes_;
    const int n = 3 * rows->width;
    std::vector<std::uint16_t> column(static_cast<std::size_t>(n));
    for (int y = 2; y < rows->height - 2; ++y) {
        gaussian5Row(rows->row(bmpBytes_, y - 2), rows->row(bmpBytes_, y - 1),
                     rows->row(bmpBytes_, y), rows->row(bmpBytes_, y + 1),
                     rows->row(bmpBytes_, y + 2), column.data(), rows->row(work, y), n);
    }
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
    Bytes work = bmpBytes_;
    if (a == 3 || a == 5) {
        (a == 3 ? median3x3 : median5x5)(bmpBytes_, work, *rows);
        bmpBytes_ = std::move(work);
        return;
    }
    std::vector<std::int32_t> window(cells);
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
    if (a <= kKeyedPickLimit) {
        keyedGreyPick(bmpBytes_, work, *rows, a, true);
    } else {
        greyPick(bmpBytes_, work, *rows, a, [](int grey, int best) { return grey > best; });
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::minFilter(int windowSize) {
    const int a = oddWindowSize(windowSize);
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || a < 1 || a > rows->width || a > rows->height) return;
    Bytes work = bmpBytes_;
    if (a <= kKeyedPickLimit) {
        keyedGreyPick(bmpBytes_, work, *rows, a, false);
    } else {
        greyPick(bmpBytes_, work, *rows, a, [](int grey, int best) { return grey < best; });
    }
    bmpBytes_ = std::move(work);
}

}  // namespace spotwise
