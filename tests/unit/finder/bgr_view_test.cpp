/*
 * Checks how BMP bytes become a BgrView and how a part of a view is cut out. A small valid bitmap
 * whose pixels carry their own coordinates is viewed, then spoiled a byte at a time, then clipped.
 * Reading a pixel therefore tells which place in the image the view really points at, and a null
 * pixel pointer marks an empty view.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "finder/finder.h"

namespace spotwise {
namespace {

// A 24-bit bottom-up BMP of width x height whose pixel (x, y) is (x, y, 7) as B G R.
std::vector<std::uint8_t> smallBmp(std::int32_t width, std::int32_t height) {
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> b(54 + stride * static_cast<std::size_t>(height), 0);
    // Writes the value with its lowest byte first, as BMP headers store it.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 0xFF;
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    for (std::int32_t y = 0; y < height; ++y) {
        // The top row is stored last, so y = 0 of 3 rows lands two strides after the header.
        std::uint8_t* row = b.data() + 54 + stride * static_cast<std::size_t>(height - 1 - y);
        for (std::int32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = 7;
        }
    }
    return b;
}

const std::uint8_t* at(const BgrView& v, std::int32_t x, std::int32_t y) {
    return v.pixels + y * v.rowStride + 3 * x;
}

TEST(BgrView, BmpBytesAreViewedTopRowFirst) {
    const auto bmp = smallBmp(5, 3);
    const BgrView v = viewOfBmpPixels(bmp.data(), bmp.size());
    ASSERT_EQ(v.width, 5);
    ASSERT_EQ(v.height, 3);
    // The stride is negative because the view starts at the top row, which lies last in memory,
    // and each step down goes back 16 bytes.
    EXPECT_EQ(v.rowStride, -16);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(at(v, x, y)[0], x);
            EXPECT_EQ(at(v, x, y)[1], y);
        }
}

TEST(BgrView, MalformedBmpBytesGiveAnEmptyView) {
    const auto good = smallBmp(5, 3);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::size_t cut;
    };
    // Bytes 21 and 25 are the top bytes of width and height, so 0x80 makes the width negative and
    // 0x7F makes the height huge. Byte 11 turns the pixel offset 54 into 65334, past the 102 bytes
    // present. The first row changes no byte and only cuts one from the end.
    const Case cases[] = {
        {"truncated pixels", 0, 'B', 1},
        {"not BM", 0, 'X', 0},
        {"32 bits", 28, 32, 0},
        {"compressed", 30, 1, 0},
        {"huge height", 25, 0x7F, 0},
        {"negative width", 21, 0x80, 0},
        {"offset past the end", 11, 0xFF, 0},
    };
    for (const Case& c : cases) {
        auto b = good;
        b[c.at] = c.value;
        b.resize(b.size() - c.cut);
        EXPECT_EQ(viewOfBmpPixels(b.data(), b.size()).pixels, nullptr) << c.what;
    }
    // One byte short of the 54 bytes of headers.
    EXPECT_EQ(viewOfBmpPixels(good.data(), 53).pixels, nullptr);
    EXPECT_EQ(viewOfBmpPixels(nullptr, 0).pixels, nullptr);
}

TEST(BgrView, SubViewIsClippedToTheView) {
    const auto bmp = smallBmp(5, 3);
    const BgrView v = viewOfBmpPixels(bmp.data(), bmp.size());
    // Columns 3 and 4 and rows 1 and 2 are all that remain of the 10 x 10 request.
    const BgrView s = subView(v, {3, 1, 10, 10});
    ASSERT_EQ(s.width, 2);
    ASSERT_EQ(s.height, 2);
    EXPECT_EQ(at(s, 0, 0)[0], 3);
    EXPECT_EQ(at(s, 1, 1)[1], 2);
    EXPECT_EQ(subView(v, {5, 0, 1, 1}).pixels, nullptr);
    // The first rectangle ends at x = -1, left of the view. In the second, left + width does not
    // fit in 32 bits.
    EXPECT_EQ(subView(v, {-2147483647 - 1, 0, 2147483647, 3}).pixels, nullptr);
    EXPECT_EQ(subView(v, {2147483647, 2147483647, 2147483647, 1}).pixels, nullptr);
}

}  // namespace
}  // namespace spotwise
