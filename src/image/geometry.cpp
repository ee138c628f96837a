#include <cmath>
#include <cstring>
#include <vector>

#include "image/bitmap_image.h"
#include "image/bmp_header.h"
#include "image/image_arithmetic.h"
#include "image/pixel_rows.h"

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

// The held header (the first pixelOffset bytes) followed by the pixel data of a w x h picture,
// every byte `fill`. Nothing when the header is too short to carry the fields rewritten later or
// the file would not fit the 32-bit size fields.
static std::optional<Bytes> newFileWithHeldHeader(const Bytes& held, std::int32_t pixelOffset,
                                                  std::int32_t w, std::int32_t h,
                                                  std::uint8_t fill) {
    if (pixelOffset < static_cast<std::int32_t>(kBmpHeadersSize) ||
        static_cast<std::size_t>(pixelOffset) > held.size() || w < 1 || h < 1) {
        return std::nullopt;
    }
    const std::int64_t imageSize = paddedRowBytes(w) * h;
    if (pixelOffset + imageSize > kMaxBmpFileSize) return std::nullopt;
    Bytes file(static_cast<std::size_t>(pixelOffset + imageSize), fill);
    std::memcpy(file.data(), held.data(), static_cast<std::size_t>(pixelOffset));
    return file;
}

// Rewrites the four fields that describe the new picture.
static void describeNewFile(Bytes& file, std::size_t fileSize, std::int32_t w, std::int32_t h) {
    writeLe32(file, kFileSizeField, static_cast<std::uint32_t>(fileSize));
    writeLe32(file, kWidthField, static_cast<std::uint32_t>(w));
    writeLe32(file, kHeightField, static_cast<std::uint32_t>(h));
    writeLe32(file, kImageSizeField, static_cast<std::uint32_t>(paddedRowBytes(w) * h));
}

void BitmapImage::rotateClockwise() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width, h = rows->height;
    auto file = newFileWithHeldHeader(bmpBytes_, pixelOffset_, h, w, 0);
    if (!file) return;
    const std::int64_t stride = paddedRowBytes(h);
    std::uint8_t* base = file->data() + pixelOffset_;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rows->row(bmpBytes_, y);
        for (int x = 0; x < w; ++x) copyPixel(src + 3 * x, base + (w - 1 - x) * stride + 3 * y);
    }
    describeNewFile(*file, file->size(), h, w);
    loadFromBmp(*file);
}

void BitmapImage::rotateCounterClockwise() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width, h = rows->height;
    auto file = newFileWithHeldHeader(bmpBytes_, pixelOffset_, h, w, 0);
    if (!file) return;
    const std::int64_t stride = paddedRowBytes(h);
    std::uint8_t* base = file->data() + pixelOffset_;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rows->row(bmpBytes_, y);
        for (int x = 0; x < w; ++x) copyPixel(src + 3 * x, base + x * stride + 3 * (h - 1 - y));
    }
    describeNewFile(*file, file->size(), h, w);
    loadFromBmp(*file);
}

void BitmapImage::rotateHalfTurn() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width, h = rows->height;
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
    Bytes work = bmpBytes_;
    const auto rowBytes = static_cast<std::size_t>(3 * rows->width);
    for (int y = 0; y < rows->height; ++y) {
        std::memcpy(rows->row(work, rows->height - 1 - y), rows->row(bmpBytes_, y), rowBytes);
    }
    bmpBytes_ = std::move(work);
}

void BitmapImage::flipHorizontal() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int w = rows->width;
    Bytes work = bmpBytes_;
    for (int y = 0; y < rows->height; ++y) {
        const std::uint8_t* src = rows->row(bmpBytes_, y);
        std::uint8_t* dst = rows->row(work, y);
        for (int x = 0; x < w; ++x) copyPixel(src + 3 * x, dst + 3 * (w - 1 - x));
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
                t = static_cast<float>(std::fmod(double(t), 6.283185307));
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
    loadFromBmp(*file);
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
    loadFromBmp(*file);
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
    std::uint8_t* base = file->data() + pixelOffset_;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rows->row(bmpBytes_, y);
        for (int x = 0; x < w; ++x) {
            const std::int64_t row = positive ? y + lift[x] : y + growth - lift[x];
            copyPixel(src + 3 * x, base + row * stride + 3 * x);
        }
    }
    describeNewFile(*file, file->size(), w, *newH);
    loadFromBmp(*file);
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
    auto file = newFileWithHeldHeader(bmpBytes_, pixelOffset_, *newW, *newH, 0);
    if (!file) return;
    std::vector<int> sourceColumn(static_cast<std::size_t>(*newW));
    for (int j = 0; j < *newW; ++j) {
        const double sx = floorWithTolerance(100 * ((3.0 * j / 3) / px));
        sourceColumn[j] = static_cast<int>(std::clamp(sx, 0.0, w - 1.0));
    }
    const std::int64_t stride = paddedRowBytes(*newW);
    std::uint8_t* base = file->data() + pixelOffset_;
    for (int i = 0; i < *newH; ++i) {
        const double sy = std::clamp(floorWithTolerance((i / py) * 100), 0.0, h - 1.0);
        const std::uint8_t* src = rows->row(bmpBytes_, static_cast<int>(sy));
        std::uint8_t* dst = base + i * stride;
        for (int j = 0; j < *newW; ++j) copyPixel(src + 3 * sourceColumn[j], dst + 3 * j);
    }
    describeNewFile(*file, file->size(), *newW, *newH);
    loadFromBmp(*file);
}

bool BitmapImage::crop(int x1, int y1, int x2, int y2) {
    if (!(x1 < x2 && y1 < y2)) return false;
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows || x1 < 0 || y1 < 0 || x2 >= rows->width || y2 >= rows->height) return false;
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    Bytes file = makeBlankBmp(w, h);
    if (file.empty()) return false;
    const std::int64_t stride = paddedRowBytes(w);
    for (int i = 0; i < h; ++i) {
        std::memcpy(file.data() + kBmpHeadersSize + i * stride,
                    rows->row(bmpBytes_, y1 + i) + 3 * x1, static_cast<std::size_t>(3 * w));
    }
    loadFromBmp(file);
    return true;
}

}  // namespace spotwise
