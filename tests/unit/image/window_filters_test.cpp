/*
 * Checks the neighbourhood filters of BitmapImage for exact bytes: blurs, median, maximum and
 * minimum. Filters are held as named lambdas in tables, and each is applied to a small picture in
 * a fresh ImageHarness whose bytes or pixels are then compared. Between them the tests fix when a
 * filter must do nothing, which pixels it may touch, how results are rounded and how ties between
 * cells are settled.
 */
#include <gtest/gtest.h>

#include "image_fixture.h"

namespace spotwise::test {
namespace {

using Operation = std::function<void(BitmapImage&)>;

const Bgr kBlack{0, 0, 0}, kWhite{255, 255, 255};

Bgr spot(int x, int y) {
    return x == 2 && y == 2 ? kWhite : kBlack;
}

TEST(BitmapImageWindowFilters, PicturesSmallerThanTheWindowAndSizeOneAreUnchanged) {
    const std::pair<const char*, Operation> filters[] = {
        {"box", [](BitmapImage& i) { i.boxBlur(); }},
        {"blur", [](BitmapImage& i) { i.blur(); }},
        {"gauss3", [](BitmapImage& i) { i.gaussianBlur3(); }},
        {"median", [](BitmapImage& i) { i.medianFilter(); }},
        {"max", [](BitmapImage& i) { i.maxFilter(); }},
        {"min", [](BitmapImage& i) { i.minFilter(); }},
    };
    // One picture is too narrow for a 3 x 3 window and the other too low, so a filter that checks
    // only one dimension fails on one of them.
    const Bytes narrow = makeBmp(2, 5, [](int x, int y) {
        return Bgr{std::uint8_t(40 * x), std::uint8_t(30 * y), 9};
    });
    const Bytes low = makeBmp(5, 2, [](int x, int y) {
        return Bgr{std::uint8_t(40 * x), std::uint8_t(30 * y), 9};
    });
    for (const auto& [name, filter] : filters) {
        for (const Bytes* bmp : {&narrow, &low}) {
            ImageHarness h;
            filter(h.load(*bmp));
            EXPECT_EQ(h.bytes(), *bmp) << name;
        }
    }
    // Has room for a 3 x 3 window but not for 5 x 5, so the cases below with size 5 must leave it
    // alone.
    const Bytes four = makeBmp(4, 4, [](int x, int y) {
        return Bgr{std::uint8_t(60 * x), std::uint8_t(60 * y), 0};
    });
    // The huge size is the largest 32-bit int: adding 1 to it or squaring it in int would overflow
    // before any comparison with the picture size.
    const std::pair<const char*, Operation> identities[] = {
        {"gauss5 on 4 x 4", [](BitmapImage& i) { i.gaussianBlur5(); }},
        {"box 1", [](BitmapImage& i) { i.boxBlur(1); }},
        {"box 0", [](BitmapImage& i) { i.boxBlur(0); }},
        {"median 1", [](BitmapImage& i) { i.medianFilter(1); }},
        {"max 0", [](BitmapImage& i) { i.maxFilter(0); }},
        {"box -3", [](BitmapImage& i) { i.boxBlur(-3); }},
        {"median 5 on 4 x 4", [](BitmapImage& i) { i.medianFilter(5); }},
        {"box huge", [](BitmapImage& i) { i.boxBlur(2147483647); }},
    };
    for (const auto& [name, filter] : identities) {
        ImageHarness h;
        filter(h.load(four));
        EXPECT_EQ(h.bytes(), four) << name;
    }
}

struct SpotCase {
    const char* name;
    Operation filter;
    std::uint8_t centre, side, diagonal;  // blue byte at (2,2), (1,2), (1,1)
};

TEST(BitmapImageWindowFilters, SingleWhitePixelInBlack) {
    // Results are cut, not rounded. Box 3 gives 255 / 9 = 28.3, so 28, and each inner pixel has
    // the spot in its window. Gauss 3 weighs centre, side and diagonal 4, 2 and 1 of 16: 63.75,
    // 31.9 and 15.9 become 63, 31 and 15. For gauss 5 only (2,2) has a full window, so its
    // neighbours stay 0.
    const SpotCase cases[] = {
        {"box 3", [](BitmapImage& i) { i.boxBlur(3); }, 28, 28, 28},
        {"box 2 is box 3", [](BitmapImage& i) { i.boxBlur(2); }, 28, 28, 28},
        {"blur", [](BitmapImage& i) { i.blur(); }, 28, 28, 28},
        {"gauss 3", [](BitmapImage& i) { i.gaussianBlur3(); }, 63, 31, 15},
        {"gauss 5", [](BitmapImage& i) { i.gaussianBlur5(); }, 38, 0, 0},
        {"median", [](BitmapImage& i) { i.medianFilter(3); }, 0, 0, 0},
        {"max", [](BitmapImage& i) { i.maxFilter(3); }, 255, 255, 255},
        {"min", [](BitmapImage& i) { i.minFilter(3); }, 0, 0, 0},
    };
    for (const SpotCase& c : cases) {
        ImageHarness h;
        const Bytes bmp = makeBmp(5, 5, spot);
        c.filter(h.load(bmp));
        EXPECT_EQ(h.at(2, 2)[0], c.centre) << c.name;
        // All four sides and all four diagonals are read, so a window shifted by one cell or a
        // lopsided kernel shows up.
        for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}})
            EXPECT_EQ(h.at(x, y)[0], c.side) << c.name;
        for (auto [x, y] : {std::pair{1, 1}, {3, 3}, {1, 3}, {3, 1}}) {
            EXPECT_EQ(h.at(x, y)[0], c.diagonal) << c.name;
        }
        for (int i = 0; i < 5; ++i) {  // the border ring is never visited
            EXPECT_EQ(h.at(i, 0), kBlack) << c.name;
            EXPECT_EQ(h.at(0, i), kBlack) << c.name;
            EXPECT_EQ(h.at(i, 4), kBlack) << c.name;
            EXPECT_EQ(h.at(4, i), kBlack) << c.name;
        }
        const Bytes out = h.bytes();
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + 54, bmp.begin())) << c.name;
        // Row 0 has 15 bytes of pixels and one of padding, at offset 69. It must still hold the
        // fill value from makeBmp.
        EXPECT_EQ(out[54 + 15], 0xAA) << c.name;
    }
}

TEST(BitmapImageWindowFilters, BoxBlurOfALinearRampKeepsEveryInnerPixel) {
    // The mean of a window over a linear ramp is its centre value, for any window size.
    const auto ramp = [](int x, int y) {
        // The largest value is 10 + 80 = 90, so no byte wraps and the ramp stays linear. Window
        // means are whole numbers, so cutting the fraction loses nothing.
        return Bgr{std::uint8_t(x + 10 * y), std::uint8_t(2 * x), 50};
    };
    for (int size : {3, 5, 7}) {
        ImageHarness h;
        h.load(makeBmp(11, 9, ramp)).boxBlur(size);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(h.at(x, y), ramp(x, y)) << size << " " << x << "," << y;
        }
    }
}

TEST(BitmapImageWindowFilters, MedianTakesAWholePixelOrderedByRedThenGreenThenBlue) {
    // Three each of (10,10,0), (255,255,1), (0,0,2): the packed median is (255,255,1), whereas
    // per-channel medians would give (10,10,1).
    const Bgr a{10, 10, 0}, b{255, 255, 1}, c{0, 0, 2};
    // The middle cell is c, so a filter that does nothing fails as well. By red the order is a, b,
    // c with b in the middle; ordering by blue first would pick a.
    const Bgr cells[9] = {c, a, b, a, c, b, b, a, c};
    ImageHarness h;
    h.load(makeBmp(3, 3, [&](int x, int y) { return cells[3 * y + x]; })).medianFilter();
    EXPECT_EQ(h.at(1, 1), b);
}

TEST(BitmapImageWindowFilters, MaxAndMinPickTheFirstCellOnEqualGreys) {
    // Blue 0..8 with green and red 100: every grey is trunc(89 + 0.11 * blue) = 89.
    const auto equalGrey = [](int x, int y) { return Bgr{std::uint8_t(x + 3 * y), 100, 100}; };
    for (const Operation& filter : {Operation([](BitmapImage& i) { i.minFilter(); }),
                                    Operation([](BitmapImage& i) { i.maxFilter(); })}) {
        ImageHarness h;
        filter(h.load(makeBmp(3, 3, equalGrey)));
        // Greys are compared after the fraction is cut. On uncut values the maximum would be the
        // cell with blue 8; a tie must keep the cell met first, (0,0).
        EXPECT_EQ(h.at(1, 1), equalGrey(0, 0));
    }
    // All greys are 0 here, so no cell is greater than a running maximum that starts at 0. The
    // result must still be black.
    ImageHarness black;
    black.load(uniformBmp(4, 4, kBlack)).maxFilter();
    EXPECT_EQ(black.bytes(), uniformBmp(4, 4, kBlack));
}

}  // namespace
}  // namespace spotwise::test
