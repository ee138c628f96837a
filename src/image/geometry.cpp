#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "image/bitmap_image.h"
#include "image/bmp_header.h"
#include "image/byte_tables.h"
#include "image/column_gather.h"
#include "image/image_arithmetic.h"
#include "image/pixel_rows.h"
#include "image/vector_clones.h"

namespace spotwise {
namespace {

constexpr double kPi = 3.1415926535;

// A size computed in double, when it is a usable width or height.
std::optional<std::int32_t> pictureExtent(double v) {
    if (!(v >= 1) || v > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

void copyPixel(const std::uint8_t* from, std::uint8_t* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// loadFromBmp reads nothing past the header and then keeps a copy of the whole file; loading the
// header alone and then taking the file over sets the same fields without copying the pixels.
Bytes headerOf(const Bytes& file) {
    return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kBmpHeadersSize));
}

// A copy of the held file in one pass, whose row y holds the 3 * width pixel bytes that
// `pixels(y, buffer)` points to (it may fill `buffer`, one row long), everything else being
// copied as it is. Nothing when a row's pixels and padding are not laid out one after the other.
template <typename RowPixels>
std::optional<Bytes> copyWithRows(const Bytes& held, const PixelRows& rows, RowPixels pixels) {
    const std::ptrdiff_t rowBytes = 3 * static_cast<std::ptrdiff_t>(rows.width);
    if (rows.stride < rowBytes) return std::nullopt;
    Bytes file;
    file.reserve(held.size());
    const std::uint8_t* at = held.data();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rowBytes));
    for (int y = 0; y < rows.height; ++y) {
        const std::uint8_t* row = rows.row(held, y);
        file.insert(file.end(), at, row);
        const std::uint8_t* p = pixels(y, buffer.data());
        file.insert(file.end(), p, p + rowBytes);
        at = row + rowBytes;
    }
    file.insert(file.end(), at, held.data() + held.size());
    return file;
}

// Copies the pixels of a w x h block starting at `from` (rows fromStride apart, either way) so
// that pixel (x, y) of the block lands at to + x * toColumn + 3 * y: source columns become
// destination rows. Tiles keep both sides in cache.
void turnBlock(const std::uint8_t* from, std::ptrdiff_t fromStride, int w, int h, std::uint8_t* to,
               std::ptrdiff_t toColumn) {
    constexpr int kTile = 64;
    for (int y0 = 0; y0 < h; y0 += kTile) {
        const int y1 = std::min(h, y0 + kTile);
        // Four bytes per pixel: the next source pixel's first byte comes along and lands on the
        // destination pixel written next, which overwrites it. Destination pixel h - 1 ends its
        // row and takes three, as does the block's last column, whose fourth byte could lie
        // outside the array.
        const int wide = y1 == h ? h - 1 : y1;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* src = from + 3 * x;
            std::uint8_t* dst = to + x * toColumn;
            int y = y0;
            if (x + 1 < w) {
                for (; y < wide; ++y) std::memcpy(dst + 3 * y, src + y * fromStride, 4);
            }
            for (; y < y1; ++y) copyPixel(src + y * fromStride, dst + 3 * y);
        }
    }
}

}  // namespace

Bytes makeBlankBmp(std::int32_t w, std::int32_t h) {
    if (w < 1 || h < 1) return {};
    const std::int64_t imageSize = paddedRowBytes(w) * h;
    if (static_cast<std::int64_t>(kBmpHeadersSize) + imageSize > kMaxBmpFileSize) return {};
    Bytes file(kBmpHeadersSize + static_cast<std::size_t>(imageSize), 255);
    std::memset(file.data(), 0, kBmpHeadersSize);
    file[0] = 'B';
    file[1] = 'M';
    writeLe32(file, kFileSizeField, static_cast<std::uint32_t>(file.size()));
    writeLe32(file, kPixelOffsetField, static_cast<std::uint32_t>(kBmpHeadersSize));
    writeLe32(file, 14, 40);
    writeLe32(file, kWidthField, static_cast<std::uint32_t>(w));
    writeLe32(file, kHeightField, static_cast<std::uint32_t>(h));
    file[26] = 1;
    file[kDepthField] = 24;
    writeLe32(file, kImageSizeField, static_cast<std::uint32_t>(imageSize));
    writeLe32(file, 38, 3780);
    writeLe32(file, 42, 3780);
    return file;
}

// The held header (the first pixelOffset bytes) alone, with room reserved for the pixel data of
// a w x h picture, for operations that append their rows. Nothing when the header is too short
// to carry the fields rewritten later or the file would not fit the 32-bit size fields.
static std::optional<Bytes> headerWithRoomFor(const Bytes& held, std::int32_t pixelOffset,
                                              std::int32_t w, std::int32_t h) {
    if (pixelOffset < static_cast<std::int32_t>(kBmpHeadersSize) ||
        static_cast<std::size_t>(pixelOffset) > held.size() || w < 1 || h < 1) {
        return std::nullopt;
    }
    const std::int64_t imageSize = paddedRowBytes(w) * h;
    if (pixelOffset + imageSize > kMaxBmpFileSize) return std::nullopt;
    Bytes file;
    file.reserve(static_cast<std::size_t>(pixelOffset + imageSize));
    file.assign(held.begin(), held.begin() + pixelOffset);
    return file;
}

// The held header followed by the pixel data of a w x h picture, every byte `fill`.
static std::optional<Bytes> newFileWithHeldHeader(const Bytes& held, std::int32_t pixelOffset,
                                                  std::int32_t w, std::int32_t h,
                                                  std::uint8_t fill) {
    auto file = headerWithRoomFor(held, pixelOffset, w, h);
    if (file) {
        file->resize(static_cast<std::size_t>(pixelOffset + paddedRowBytes(w) * h), fill);
    }
    return file;
}

// Rewrites the four fields that describe the new picture.
static void describeNewFile(Bytes& file, std::size_t fileSize, std::int32_t w, std::int32_t h) {
    writeLe32(file, kFileSizeField, static_cast<std::uint32_t>(fileSize));
    writeLe32(file, kWidthField, static_cast<std::uint32_t>(w));
    writeLe32(file, kHeightField, static_cast<std::uint32_t>(h));
    writeLe32(file, kImageSizeField, static_cast<std::uint32_t>(paddedRowBytes(w) * h));
}

// The held picture turned a quarter into a new file; nothing if the held rows do not check out.
// Clockwise, source pixel (x, y) goes to column y of stored row w - 1 - x; counter-clockwise, to
// column h - 1 - y of stored row x, which is the clockwise copy with the source rows read from
// the last up, so both write each destination row forwards. The file grows by bands of rows,
// zeroed (their padding must be zero) while they are in cache and filled straight after, instead
// of zeroing the whole file first.
static std::optional<Bytes> quarterTurned(const Bytes& held, std::int32_t pixelOffset,
                                          std::int64_t rowStride, std::int32_t width,
                                          std::int32_t height, bool clockwise) {
    const auto rows = checkedRows(held, pixelOffset, rowStride, width, height);
    if (!rows) return std::nullopt;
    const int w = rows->width, h = rows->height;
    auto file = headerWithRoomFor(held, pixelOffset, h, w);
    if (!file) return std::nullopt;
    const std::ptrdiff_t stride = paddedRowBytes(h);
    constexpr int kBand = 64;
    for (int r0 = 0; r0 < w; r0 += kBand) {
        const int r1 = std::min(w, r0 + kBand);
        file->resize(static_cast<std::size_t>(pixelOffset + r1 * stride));
        std::uint8_t* base = file->data() + pixelOffset;
        if (clockwise) {
            // Stored rows r0..r1 - 1 take source columns w - 1 - r0 down to w - r1.
            turnBlock(rows->row(held, 0) + 3 * (w - r1), rows->stride, r1 - r0, h,
                      base + (r1 - 1) * stride, -stride);
        } else {
            turnBlock(rows->row(held, h - 1) + 3 * r0, -rows->stride, r1 - r0, h,
                      base + r0 * stride, stride);
        }
    }
    describeNewFile(*file, file->size(), h, w);
    return file;
}

void BitmapImage::rotateClockwise() {
    auto file = quarterTurned(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_, true);
    if (file && loadFromBmp(headerOf(*file))) bmpBytes_ = std::move(*file);
}

void BitmapImage::rotateCounterClockwise() {
    auto file =
        quarterTurned(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_, false);
    if (file && loadFromBmp(headerOf(*file))) bmpBytes_ = std::move(*file);
}

void BitmapImage::rotateHalfTurn() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width, h = rows->height;
    auto turned = copyWithRows(bmpBytes_, *rows, [&](int y, std::uint8_t* buffer) {
        reversePixels(rows->row(bmpBytes_, h - 1 - y), buffer, w);
        return buffer;
    });
    if (turned) {
        bmpBytes_ = std::move(*turned);
        return;
    }
    Bytes work = bmpBytes_;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rows->row(bmpBytes_, y);
        std::uint8_t* dst = rows->row(work, h - 1 - y);
        for (int x = 0; x < w; ++x) copyPixel(src + 3 * x, dst + 3 * (w - 1 - x));
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::flipVertical() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int h = rows->height;
    auto flipped = copyWithRows(
        bmpBytes_, *rows, [&](int y, std::uint8_t*) { return rows->row(bmpBytes_, h - 1 - y); });
    if (flipped) {
        bmpBytes_ = std::move(*flipped);
        return;
    }
    Bytes work = bmpBytes_;
    const auto rowBytes = std::size_t{3} * static_cast<std::size_t>(rows->width);
    for (int y = 0; y < h; ++y) {
        std::memcpy(rows->row(work, h - 1 - y), rows->row(bmpBytes_, y), rowBytes);
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::flipHorizontal() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width;
    auto flipped = copyWithRows(bmpBytes_, *rows, [&](int y, std::uint8_t* buffer) {
        reversePixels(rows->row(bmpBytes_, y), buffer, w);
        return buffer;
    });
    if (flipped) {
        bmpBytes_ = std::move(*flipped);
        return;
    }
    Bytes work = bmpBytes_;
    for (int y = 0; y < rows->height; ++y) {
        reversePixels(rows->row(bmpBytes_, y), rows->row(work, y), w);
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::rotate(float angle) {
    if (!std::isfinite(angle)) return;
    const float a = std::fmod(angle, 360.0f);
    auto near = [a](double target) { return std::fabs(a - target) <= 1e-7; };
    if (near(0)) return;
    if (near(90) || near(-270)) return rotateClockwise();
    if (near(180) || near(-180)) return rotateHalfTurn();
    if (near(270) || near(-90)) return rotateCounterClockwise();

    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width, h = rows->height;
    const auto theta = static_cast<float>(a / 180.0 * kPi);
    const auto radius = static_cast<float>(std::sqrt(double(h) * h + double(w) * w) / 2);
    const auto phi = static_cast<float>(std::atan(double(h) / w));
    const auto hN =
        static_cast<float>(std::max(2 * std::fabs(radius * std::sin(double(theta) + phi)),
                                    2 * std::fabs(radius * std::sin(double(theta) - phi))));
    const auto wN =
        static_cast<float>(std::max(2 * std::fabs(radius * std::cos(double(theta) + phi)),
                                    2 * std::fabs(radius * std::cos(double(theta) - phi))));
    const auto newW = pictureExtent(floorWithTolerance(wN + 0.5));
    const auto newH = pictureExtent(floorWithTolerance(hN + 0.5));
    if (!newW || !newH) return;
    auto file = newFileWithHeldHeader(bmpBytes_, pixelOffset_, *newW, *newH, 255);
    if (!file) return;
    const std::int64_t stride = paddedRowBytes(*newW);
    std::uint8_t* base = file->data() + pixelOffset_;
    const double halfW = w / 2.0, halfH = h / 2.0;
    for (int i = 0; i < *newH; ++i) {
        const double dy = i - *newH / 2.0;
        std::uint8_t* dst = base + i * stride;
        for (int j = 0; j < *newW; ++j) {
            const double dx = j - *newW / 2.0;
            int sx, sy;
            if (std::fabs(dy) <= 1e-7 && std::fabs(dx) <= 1e-7) {
                sx = w / 2;
                sy = h / 2;
            } else {
                const auto r = static_cast<float>(std::sqrt(dy * dy + dx * dx));
                const double polar = dx == 0 ? (dy < 0 ? kPi / 2 : -kPi / 2) : std::atan(-dy / dx);
                // The source lies at the destination's polar angle plus theta, so a positive
                // angle turns the content clockwise as displayed, like rotateClockwise.
                auto t = static_cast<float>(-(-double(theta) + polar));
                if (dx < -1e-7) t = static_cast<float>(t - kPi);
                // The remainder of a value already smaller than the divisor is the value itself.
                if (std::fabs(double(t)) >= 6.283185307) {
                    t = static_cast<float>(std::fmod(double(t), 6.283185307));
                }
                const double fx = floorWithTolerance(r * std::cos(double(t)) + halfW + 0.5);
                const double fy = floorWithTolerance(r * std::sin(double(t)) + halfH + 0.5);
                if (fx < 0 || fy < 0 || fx >= w || fy >= h) continue;
                sx = static_cast<int>(fx);
                sy = static_cast<int>(fy);
            }
            copyPixel(rows->row(bmpBytes_, sy) + 3 * sx, dst + 3 * j);
        }
    }
    describeNewFile(*file, file->size(), *newW, *newH);
    if (loadFromBmp(headerOf(*file))) bmpBytes_ = std::move(*file);
}

void BitmapImage::shearHorizontal(float angle) {
    if (!std::isfinite(angle) || rowStride_ < 0) return;
    const bool positive = angle >= -1e-7;
    const double t = std::tan(std::fabs(double(angle)) * kPi / 180);
    if (!(t >= 0) || !std::isfinite(t)) return;
    // Whole source rows move, their padding included.
    const auto rows =
        checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_, rowStride_);
    if (!rows) return;
    const int w = rows->width, h = rows->height;
    const auto newW = pictureExtent(floorWithTolerance(w + t * h + 0.5));
    if (!newW) return;
    auto file = newFileWithHeldHeader(bmpBytes_, pixelOffset_, *newW, h, 255);
    if (!file) return;
    const std::size_t lengthBefore = file->size();
    const std::int64_t stride = paddedRowBytes(*newW);
    const double lastShift = floorWithTolerance(t * h + 0.5);
    for (int y = 0; y < h; ++y) {
        const double steps =
            positive ? floorWithTolerance(t * y) : lastShift - floorWithTolerance(t * y);
        const std::int64_t shift = 3 * static_cast<std::int64_t>(std::max(steps, 0.0));
        const std::int64_t at = pixelOffset_ + y * stride + shift;
        const std::int64_t end = at + rowStride_;
        // Bytes past the end of the new row run on into the next; past the array they lengthen it.
        if (end > static_cast<std::int64_t>(file->size())) {
            if (end > kMaxBmpFileSize) return;
            file->resize(static_cast<std::size_t>(end), 255);
        }
        std::memcpy(file->data() + at, rows->row(bmpBytes_, y),
                    static_cast<std::size_t>(rowStride_));
    }
    describeNewFile(*file, lengthBefore, *newW, h);
    if (loadFromBmp(headerOf(*file))) bmpBytes_ = std::move(*file);
}

void BitmapImage::shearVertical(float angle) {
    if (!std::isfinite(angle)) return;
    const bool positive = angle >= -1e-7;
    const double t = std::tan(std::fabs(double(angle)) * kPi / 180);
    if (!(t >= 0) || !std::isfinite(t)) return;
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width, h = rows->height;
    const auto newH = pictureExtent(floorWithTolerance(h + t * w + 0.5));
    if (!newH) return;
    auto file = newFileWithHeldHeader(bmpBytes_, pixelOffset_, w, *newH, 255);
    if (!file) return;
    const std::int64_t stride = paddedRowBytes(w);
    const int growth = *newH - h;
    std::vector<int> lift(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double d = floorWithTolerance((x + 1.0 / 3.0) * t);
        lift[x] = static_cast<int>(std::clamp(d, 0.0, static_cast<double>(growth)));
    }
    // Columns with the same lift form runs, and a run moves as one block of bytes.
    struct Run {
        int from, to, offset;
    };
    std::vector<Run> runs;
    for (int x = 0; x < w; ++x) {
        const int offset = positive ? lift[x] : growth - lift[x];
        if (runs.empty() || runs.back().offset != offset) {
            runs.push_back({x, x + 1, offset});
        } else {
            runs.back().to = x + 1;
        }
    }
    std::uint8_t* base = file->data() + pixelOffset_;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rows->row(bmpBytes_, y);
        for (const Run& run : runs) {
            std::memcpy(base + (y + run.offset) * stride + 3 * run.from, src + 3 * run.from,
                        std::size_t{3} * static_cast<std::size_t>(run.to - run.from));
        }
    }
    describeNewFile(*file, file->size(), w, *newH);
    if (loadFromBmp(headerOf(*file))) bmpBytes_ = std::move(*file);
}

void BitmapImage::scale(std::optional<int> xPercent, std::optional<int> yPercent) {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    double px = xPercent.value_or(100), py = yPercent.value_or(100);
    if (px == 0) px = 100;
    if (py == 0) py = 100;
    const int w = rows->width, h = rows->height;
    const auto newW = pictureExtent(floorWithTolerance(w * px / 100));
    const auto newH = pictureExtent(floorWithTolerance(h * py / 100));
    if (!newW || !newH) return;
    auto file = headerWithRoomFor(bmpBytes_, pixelOffset_, *newW, *newH);
    if (!file) return;
    std::vector<int> sourceColumn(static_cast<std::size_t>(*newW));
    for (int j = 0; j < *newW; ++j) {
        const double sx = floorWithTolerance(100 * ((3.0 * j / 3) / px));
        sourceColumn[j] = static_cast<int>(std::clamp(sx, 0.0, w - 1.0));
    }
    const ColumnGather gather(std::move(sourceColumn), w);
    const std::int64_t stride = paddedRowBytes(*newW);
    // The file grows by bands of rows that fit in cache, zeroed (the padding must be zero) and
    // filled while they are there, rather than zeroing the whole file first.
    const int band = static_cast<int>(std::max<std::int64_t>(1, (128 << 10) / stride));
    int previous = -1;
    for (int i = 0; i < *newH; ++i) {
        if (i % band == 0) {
            const int end = std::min(*newH, i + band);
            file->resize(static_cast<std::size_t>(pixelOffset_ + end * stride));
        }
        const auto sy =
            static_cast<int>(std::clamp(floorWithTolerance((i / py) * 100), 0.0, h - 1.0));
        std::uint8_t* dst = file->data() + pixelOffset_ + i * stride;
        if (sy == previous) {
            // Enlarging repeats source rows: the row just written is the same.
            std::memcpy(dst, dst - stride, std::size_t{3} * static_cast<std::size_t>(*newW));
            continue;
        }
        previous = sy;
        gather.gather(rows->row(bmpBytes_, sy), dst);
    }
    describeNewFile(*file, file->size(), *newW, *newH);
    if (loadFromBmp(headerOf(*file))) bmpBytes_ = std::move(*file);
}

bool BitmapImage::crop(int x1, int y1, int x2, int y2) {
    if (!(x1 < x2 && y1 < y2)) return false;
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || x1 < 0 || y1 < 0 || x2 >= rows->width || y2 >= rows->height) return false;
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    // The blank file's header, then each row's pixels followed by its white padding, written
    // once rather than whitened first and overwritten.
    Bytes file = makeBlankBmp(w, 1);
    if (file.empty() ||
        paddedRowBytes(w) * h + static_cast<std::int64_t>(kBmpHeadersSize) > kMaxBmpFileSize) {
        return false;
    }
    const std::int64_t stride = paddedRowBytes(w);
    file.resize(kBmpHeadersSize);
    writeLe32(file, kHeightField, static_cast<std::uint32_t>(h));
    writeLe32(file, kImageSizeField, static_cast<std::uint32_t>(stride * h));
    writeLe32(file, kFileSizeField, static_cast<std::uint32_t>(kBmpHeadersSize + stride * h));
    file.reserve(static_cast<std::size_t>(kBmpHeadersSize + stride * h));
    const std::size_t padding = static_cast<std::size_t>(stride - 3 * w);
    for (int i = 0; i < h; ++i) {
        const std::uint8_t* src = rows->row(bmpBytes_, y1 + i) + 3 * x1;
        file.insert(file.end(), src, src + 3 * w);
        file.insert(file.end(), padding, 255);
    }
    if (loadFromBmp(headerOf(file))) bmpBytes_ = std::move(file);
    return true;
}

}  // namespace spotwise
