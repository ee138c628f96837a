/*
 * Recolours a picture's pixels in place, or reads their colour and brightness, without moving
 * pixels or changing the size. Before touching any pixel, each method has checkedRows test the
 * header fields against the array and gives up if it returns nothing. Blending, solarizing and
 * contrast map each byte independently of its neighbours, so they fill tables of 256 entries once
 * and run the rows through them. Operations that need all three channels together work on whole
 * pixels instead.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "image/bitmap_image.h"
#include "image/bmp_header.h"
#include "image/byte_tables.h"
#include "image/grey_rows.h"
#include "image/image_arithmetic.h"
#include "image/pixel_rows.h"
#include "image/vector_clones.h"

namespace spotwise {
namespace {

// Runs f(p) for every pixel p (blue, green, red) of the rows.
template <typename F>
void forEachPixel(Bytes& bytes, const PixelRows& rows, F f) {
    for (int y = 0; y < rows.height; ++y) {
        std::uint8_t* p = rows.row(bytes, y);
        for (int x = 0; x < rows.width; ++x) f(p + 3 * x);
    }
}

// One table per channel: blue, green, red.
void applyTables(Bytes& bytes, const PixelRows& rows, const std::array<ByteTable, 3>& tables) {
    // The length is 3 * width, not the row stride, so the padding bytes at the end of a row keep
    // their values.
    for (int y = 0; y < rows.height; ++y)
        lookUpPixelRow(rows.row(bytes, y), 3 * rows.width, tables);
}

void applyTable(Bytes& bytes, const PixelRows& rows, const ByteTable& table) {
    for (int y = 0; y < rows.height; ++y) lookUpRow(rows.row(bytes, y), 3 * rows.width, table);
}

}  // namespace

void BitmapImage::blendColour(int colour, std::optional<float> alpha) {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const double a = alpha.value_or(0.5f);
    const auto c = static_cast<std::uint32_t>(colour);
    std::array<ByteTable, 3> tables;
    for (int k = 0; k < 3; ++k) {
        const double ck = static_cast<double>((c >> (8 * k)) & 0xFF);
        for (int v = 0; v < 256; ++v) {
            // Example: with alpha 0.5 and a colour byte of 255, v = 100 mixes to 177.5 before the
            // conversion to a byte. Alpha is not limited to 0..1 here, so the mix can leave
            // 0..255.
            tables[k][v] = lowByteOfTruncated(v * (1 - a) + ck * a);
        }
    }
    applyTables(bmpBytes_, *rows, tables);
}

void BitmapImage::solarize(std::optional<int> threshold) {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    int t = threshold.value_or(128);
    if (t < 1 || t > 255) t = 128;
    ByteTable table;
    // With the default of 128, 0 becomes 255 and 100 becomes 155, while 128 and above stay as they
    // are.
    for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(v < t ? 255 - v : v);
    applyTable(bmpBytes_, *rows, table);
}

void BitmapImage::tintLuminance(int channel) {
    if (channel < 1 || channel > 3) return;
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int keep = channel - 1;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(rows->width));
    for (int y = 0; y < rows->height; ++y) {
        std::uint8_t* p = rows->row(bmpBytes_, y);
        // The whole row's luminance is taken before the loop below clears the colour bytes it is
        // computed from.
        luminanceRow(p, grey.data(), rows->width);
        for (int x = 0; x < rows->width; ++x) {
            p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = 0;
            p[3 * x + keep] = grey[x];
        }
    }
}

void BitmapImage::greyscale() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    for (int y = 0; y < rows->height; ++y) greyPixelRow(rows->row(bmpBytes_, y), rows->width);
}

void BitmapImage::threshold(int level) {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    // Every luminance is 0..255, so a level outside 1..255 makes the whole picture one colour.
    const int cut = std::clamp(level, 0, 256);
    for (int y = 0; y < rows->height; ++y) greyPixelRow(rows->row(bmpBytes_, y), rows->width, cut);
}

void BitmapImage::blackenNonWhite() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    forEachPixel(bmpBytes_, *rows, [](std::uint8_t* p) {
        if (!(p[0] == 255 && p[1] == 255 && p[2] == 255)) p[0] = p[1] = p[2] = 0;
    });
}

float BitmapImage::averageBrightness() const {
    // The row length comes from the width, not from rowStride: 5 pixels take 15 bytes plus 1 of
    // padding, so 16.
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, paddedRowBytes(pixelWidth_), pixelWidth_,
                                  pixelHeight_);
    if (!rows) return 0.0f;
    // A 64-bit sum: a 32-bit one overflows on a white picture of about 8.4 million pixels.
    std::uint64_t sum = 0;
    for (int y = 0; y < rows->height; ++y)
        sum += brightnessRowSum(rows->row(bmpBytes_, y), rows->width);
    return static_cast<float>(static_cast<double>(sum) /
                              (static_cast<double>(rows->width) * rows->height));
}

void BitmapImage::adjustContrast(int amount) {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    // The factor is squared and applied around the middle of the range. Example: amount 20 gives c
    // = 1.2 and k = 1.44, so 200 becomes 231.9, stored as 231, and 20 becomes -27.3, stored as 0.
    // Amount -100 gives k = 0 and turns every byte into 127.
    const float c = static_cast<float>((static_cast<double>(amount) + 100) / 100);
    const float k = c * c;
    ByteTable table;
    for (int v = 0; v < 256; ++v) {
        double u = ((v / 255.0 - 0.5) * static_cast<double>(k) + 0.5) * 255;
        u = std::trunc(u);
        // Limited before the cast, because converting a double outside the range of the byte type
        // is undefined behaviour.
        if (u > 255) u = 255;
        if (u < 0) u = 0;
        table[v] = static_cast<std::uint8_t>(u);
    }
    applyTable(bmpBytes_, *rows, table);
}

void BitmapImage::invert() {
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return;
    const int rowBytes = 3 * rows->width;
    for (int y = 0; y < rows->height; ++y) {
        std::uint8_t* p = rows->row(bmpBytes_, y);
        for (int i = 0; i < rowBytes; ++i) p[i] = static_cast<std::uint8_t>(255 - p[i]);
    }
}

int BitmapImage::pixel(int x, int y) const {
    // checkedRows is given only the picture's layout, not x and y, so the coordinates need their
    // own test before they are used as offsets.
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return 0;
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return 0;
    const std::uint8_t* p = rows->row(bmpBytes_, y) + 3 * x;
    // At most 16777215, so the sum fits an int. A result of 0 may be a black pixel as well as a
    // failed check.
    return p[0] + 256 * p[1] + 65536 * p[2];
}

int BitmapImage::pixelBrightness(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return 0;
    // The row length is rebuilt from the width here rather than taken from rowStride.
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, paddedRowBytes(pixelWidth_), pixelWidth_,
                                  pixelHeight_);
    if (!rows) return 0;
    const std::uint8_t* p = rows->row(bmpBytes_, y) + 3 * x;
    return brightness(p[0], p[1], p[2]);
}

bool BitmapImage::setPixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return false;
    const auto rows = checkedRows(bmpBytes_, pixelOffset_, rowStride_, pixelWidth_, pixelHeight_);
    if (!rows) return false;
    const auto c = static_cast<std::uint32_t>(colour);
    std::uint8_t* p = rows->row(bmpBytes_, y) + 3 * x;
    // Red and blue sit the other way round than in the result of pixel: that returns 16711680 for
    // pure red, which passed in here would write pure blue.
    p[0] = static_cast<std::uint8_t>((c & 0xFF0000) >> 16);
    p[1] = static_cast<std::uint8_t>((c & 0xFF00) >> 8);
    p[2] = static_cast<std::uint8_t>(c & 0xFF);
    return true;
}

}  // namespace spotwise
