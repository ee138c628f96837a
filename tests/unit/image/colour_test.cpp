/*
 * Runs colour operations on small bitmaps and compares the resulting bytes with worked values. A
 * table drives the operations that treat a pixel by itself: a uniform picture is built, loaded
 * into a fresh ImageHarness, changed, then read back both pixel by pixel and as raw bytes. The
 * other tests cover single-pixel access, the rounding of contrast 0 and brightness averages. Bgr
 * values list blue first, which matters because packed integer colours do not agree on which end
 * is blue.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "image_fixture.h"

namespace spotwise::test {
namespace {

// One operation on a uniform picture: each pixel starts as `before` and must end as `after`, both
// blue first.
struct PixelCase {
    const char* name;
    Bgr before;
    std::function<void(BitmapImage&)> operation;
    Bgr after;
};

// Worked values: alpha 2 gives 200 * 2 - 100 = 300, whose low byte is 44. Contrast 100 fits a
// factor of 4 around the middle: (100 / 255 - 0.5) * 4 + 0.5 = 0.0686, times 255 is 17. Tint
// weighs {200, 100, 50} as 59.8 + 58.7 + 5.7, cut to 124.
TEST(BitmapImageColour, PerPixelFormulas) {
    const PixelCase cases[] = {
        {"blend blue fully",
         {10, 20, 30},
         [](BitmapImage& i) { i.blendColour(0x0000FF, 1.0f); },
         {255, 0, 0}},
        {"blend default half",
         {100, 100, 100},
         [](BitmapImage& i) { i.blendColour(0); },
         {50, 50, 50}},
        {"blend alpha 2 wraps",
         {100, 100, 100},
         [](BitmapImage& i) { i.blendColour(0xC8C8C8, 2.0f); },
         {44, 44, 44}},
        {"solarize default", {127, 128, 0}, [](BitmapImage& i) { i.solarize(); }, {128, 128, 255}},
        {"solarize 0 is 128",
         {127, 128, 0},
         [](BitmapImage& i) { i.solarize(0); },
         {128, 128, 255}},
        {"solarize 300 is 128",
         {127, 128, 0},
         [](BitmapImage& i) { i.solarize(300); },
         {128, 128, 255}},
        {"solarize 200", {150, 200, 255}, [](BitmapImage& i) { i.solarize(200); }, {105, 200, 255}},
        {"tint green", {255, 255, 255}, [](BitmapImage& i) { i.tintLuminance(2); }, {0, 255, 0}},
        {"tint blue", {200, 100, 50}, [](BitmapImage& i) { i.tintLuminance(1); }, {124, 0, 0}},
        {"tint 4 changes nothing",
         {1, 2, 3},
         [](BitmapImage& i) { i.tintLuminance(4); },
         {1, 2, 3}},
        {"grey weights the blue byte 0.299",
         {255, 0, 0},
         [](BitmapImage& i) { i.greyscale(); },
         {76, 76, 76}},
        {"grey truncates", {128, 128, 128}, [](BitmapImage& i) { i.greyscale(); }, {127, 127, 127}},
        {"threshold below", {128, 128, 128}, [](BitmapImage& i) { i.threshold(128); }, {0, 0, 0}},
        {"threshold at",
         {129, 128, 128},
         [](BitmapImage& i) { i.threshold(128); },
         {255, 255, 255}},
        {"invert", {0, 100, 255}, [](BitmapImage& i) { i.invert(); }, {255, 155, 0}},
        {"contrast 100",
         {200, 100, 0},
         [](BitmapImage& i) { i.adjustContrast(100); },
         {255, 17, 0}},
        {"contrast -100",
         {0, 100, 255},
         [](BitmapImage& i) { i.adjustContrast(-100); },
         {127, 127, 127}},
        {"contrast huge clamps",
         {0, 127, 255},
         [](BitmapImage& i) { i.adjustContrast(2147483647); },
         {0, 0, 255}},
        {"blacken off-white",
         {255, 254, 255},
         [](BitmapImage& i) { i.blackenNonWhite(); },
         {0, 0, 0}},
        {"blacken keeps white",
         {255, 255, 255},
         [](BitmapImage& i) { i.blackenNonWhite(); },
         {255, 255, 255}},
    };
    for (const PixelCase& c : cases) {
        ImageHarness h;
        const Bytes bmp = uniformBmp(3, 2, c.before);
        c.operation(h.load(bmp));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) EXPECT_EQ(h.at(x, y), c.after) << c.name;
        }
        const Bytes after = h.bytes();
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + 54, bmp.begin())) << c.name;
        // Rows of 3 pixels take 9 bytes and 3 of padding, so this is the first padding byte of row
        // 0; a loop over the whole stride would touch it.
        EXPECT_EQ(after[54 + 9], 0xAA) << c.name << ": padding";
    }
}

// Contrast 0 is not a no-op: 20 byte values come back one lower. The 256 x 1 picture holds each
// value once, at x equal to the value, so a change in precision or rounding shows up here.
TEST(BitmapImageColour, ContrastZeroLowersExactlyTheListedBytes) {
    ImageHarness h;
    h.load(makeBmp(256, 1, [](int x, int) {
        return Bgr{std::uint8_t(x), std::uint8_t(x), std::uint8_t(x)};
    }));
    h.image.adjustContrast(0);
    const std::set<int> lowered = {1,  2,  5,  9,  10, 13, 17, 18, 21, 25,
                                   26, 29, 33, 34, 41, 42, 49, 50, 57, 58};
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(h.at(v, 0)[0], v - (lowered.count(v) ? 1 : 0)) << v;
    }
}

// setPixel takes red in the low byte while pixel returns blue there, so writing back what was read
// swaps red and blue.
TEST(BitmapImageColour, SinglePixelsUseTheirOwnByteOrders) {
    ImageHarness h;
    h.load(uniformBmp(3, 2, {0, 0, 0}));
    EXPECT_TRUE(h.image.setPixel(0, 0, 0x0000FF));
    EXPECT_EQ(h.at(0, 0), (Bgr{0, 0, 255}));
    EXPECT_EQ(h.image.pixel(0, 0), 0xFF0000);
    EXPECT_TRUE(h.image.setPixel(2, 1, 0x123456));
    EXPECT_EQ(h.image.pixel(2, 1), 0x563412);
    EXPECT_EQ(h.image.pixelBrightness(0, 0), 76);  // 0.3 * 255

    // Outside the picture: nothing is written and queries give 0.
    const Bytes before = h.bytes();
    // Column 3 and row 2 are the first ones outside a 3 x 2 picture; the last pair would overflow
    // an int offset worked out before the range check.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {2147483647, 2147483647}}) {
        EXPECT_FALSE(h.image.setPixel(x, y, 0xFFFFFF));
        EXPECT_EQ(h.image.pixel(x, y), 0);
        EXPECT_EQ(h.image.pixelBrightness(x, y), 0);
    }
    EXPECT_EQ(h.bytes(), before);
}

TEST(BitmapImageColour, PixelBrightnessRebuildsTheRowLengthFromTheWidth) {
    // Rows stored 8 bytes apart (image-size field 16 for 2 rows) although 1 pixel needs 4.
    Bytes bmp = makeBlankBmp(1, 2);
    // Cut to the header first, so that growing again fills 16 zero bytes instead of keeping old
    // pixel and padding bytes.
    bmp.resize(54);
    bmp.resize(54 + 16, 0);
    bmp[34] = 16;
    bmp[54 + 4] = 255;  // blue of row 1 if rows were 4 bytes apart
    bmp[54 + 8] = 100;  // blue of row 1 at the stored stride of 8
    ImageHarness h;
    h.load(bmp);
    EXPECT_EQ(h.image.pixel(0, 1), 100);
    EXPECT_EQ(h.image.pixelBrightness(0, 1), 28);  // trunc(0.11 * 255)
}

TEST(BitmapImageColour, AverageBrightness) {
    ImageHarness h;
    EXPECT_EQ(h.image.averageBrightness(), 0.0f);  // nothing held
    h.load(makeBmp(10, 10, [](int x, int y) {
        return x == 3 && y == 7 ? Bgr{0, 0, 0} : Bgr{255, 255, 255};
    }));
    // 99 white pixels of 100 give 99 * 255 / 100. The comparison is exact, so reordering the float
    // operations can break it.
    EXPECT_EQ(h.image.averageBrightness(), 252.45f);
}

// 4096 x 2100 values of 255 add up to 2193408000, above the 2147483647 a signed 32-bit sum can
// hold.
TEST(BitmapImageColour, AverageBrightnessOfALargeWhitePictureDoesNotOverflow) {
    ImageHarness h;
    h.load(uniformBmp(4096, 2100, {255, 255, 255}));
    EXPECT_EQ(h.image.averageBrightness(), 255.0f);
}

}  // namespace
}  // namespace spotwise::test
