/*
 * Checks effects that depend on neighbouring pixels, using pictures small enough to work out by
 * hand. The tests build a bitmap from a function of x and y, apply an effect through the harness
 * and read pixels back. Stored row 0 is the bottom row, so y + 1 is the row above. Pixels that
 * must stay unchanged are checked along with the computed ones, because several effects skip edges
 * where a neighbour or a whole block is lacking.
 */
#include <gtest/gtest.h>

#include "image_fixture.h"

namespace spotwise::test {
namespace {

using Operation = std::function<void(BitmapImage&)>;

const Bgr kWhite{255, 255, 255}, kBlack{0, 0, 0};

Bgr grey(int v) {
    return {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
}

// The picture is filled with grey `v` except for `n` at (1, 1); `result` is the grey expected at
// (0, 0).
struct NeighbourCase {
    const char* name;
    Operation effect;
    int v, n;  // pixel (0, 0) and its neighbour (1, 1)
    int result;
};

// In a 2 x 2 picture only (0, 0) has a pixel above and to the right. The emboss values fit |v - n
// + 128| held to 255: 10 - 200 + 128 = -62 gives 62, and 250 - 0 + 128 = 378 gives 255.
TEST(BitmapImageEffects, AgainstTheUpperRightNeighbour) {
    const Operation emboss = [](BitmapImage& i) { i.emboss(); };
    const Operation engrave = [](BitmapImage& i) { i.engrave(); };
    const NeighbourCase cases[] = {
        {"emboss uniform", emboss, 90, 90, 128}, {"emboss", emboss, 10, 200, 62},
        {"emboss clamps", emboss, 250, 0, 255},  {"engrave wraps", engrave, 100, 40, 236},
        {"engrave", engrave, 40, 100, 40},
    };
    for (const NeighbourCase& c : cases) {
        ImageHarness h;
        h.load(
            makeBmp(2, 2, [&](int x, int y) { return x == 1 && y == 1 ? grey(c.n) : grey(c.v); }));
        c.effect(h.image);
        EXPECT_EQ(h.at(0, 0), grey(c.result)) << c.name;
        EXPECT_EQ(h.at(1, 1), grey(c.n)) << c.name;  // top row and right column stay
        EXPECT_EQ(h.at(1, 0), grey(c.v)) << c.name;
    }
}

// A white pixel beside black ones differs by 255 in two directions, and the root of 2 * 255 * 255
// is 360.62. Only the low byte is stored: 360 - 256 = 104.
TEST(BitmapImageEffects, GradientEdgesWrapPast255) {
    ImageHarness h;
    h.load(makeBmp(2, 2, [](int x, int y) {
         return x == 0 && y == 0 ? kWhite : kBlack;
     })).gradientEdges();
    EXPECT_EQ(h.at(0, 0), grey(104));  // trunc(360.62) = 360
    ImageHarness flat;
    flat.load(uniformBmp(3, 3, grey(77))).gradientEdges();
    EXPECT_EQ(flat.at(1, 1), kBlack);
    EXPECT_EQ(flat.at(2, 1), grey(77));
    EXPECT_EQ(flat.at(1, 2), grey(77));
}

// The values fit the centre gaining half its difference from the lower left pixel, with the
// quotient cut toward zero: 10 + (10 - 15) / 2 = 10 - 2 = 8, where flooring would give 7. 250 +
// 125 and 0 - 125 run into the limits.
TEST(BitmapImageEffects, SharpenTruncatesTowardZeroAndClamps) {
    const std::tuple<int, int, int> cases[] = {
        {10, 15, 8}, {15, 10, 17}, {250, 0, 255}, {0, 250, 0}};
    for (const auto& [v, d, want] : cases) {
        ImageHarness h;
        h.load(makeBmp(3, 3, [&](int x, int y) {
             return x == 0 && y == 0 ? grey(d) : grey(v);
         })).sharpen();
        EXPECT_EQ(h.at(1, 1), grey(want)) << v << " " << d;
        EXPECT_EQ(h.at(2, 2), grey(v));  // the ring stays
    }
}

TEST(BitmapImageEffects, InnerRingOperationsLeaveTheBorder) {
    // Neighbouring greys differ, so a border pixel that was overwritten from beside it shows up.
    const auto pattern = [](int x, int y) { return grey((x * 37 + y * 91) % 256); };
    const Bytes bmp = makeBmp(5, 4, pattern);
    const std::pair<const char*, Operation> effects[] = {
        {"sharpen", [](BitmapImage& i) { i.sharpen(); }},
        {"diffuse", [](BitmapImage& i) { i.diffuse(); }},
        {"sketch", [](BitmapImage& i) { i.sketch(); }},
    };
    for (const auto& [name, effect] : effects) {
        ImageHarness h;
        effect(h.load(bmp));
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(h.at(x, 0), pattern(x, 0)) << name;
            EXPECT_EQ(h.at(x, 3), pattern(x, 3)) << name;
        }
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(h.at(0, y), pattern(0, y)) << name;
            EXPECT_EQ(h.at(4, y), pattern(4, y)) << name;
        }
    }
}

// The four draws fit a numbering of the 3 x 3 block row by row from its lower left, and the inner
// pixels use them up row by row, left to right. Since the colour encodes the position, each result
// names the pixel it came from. One seeding serves the whole picture.
TEST(BitmapImageEffects, DiffuseTakesTheDrawnNeighbourFromTheUntouchedPicture) {
    const auto coordinates = [](int x, int y) { return Bgr{std::uint8_t(x), std::uint8_t(y), 1}; };
    ImageHarness h;
    h.random.draws = {1, 9, 5, 3};  // (x-1, y-1), (x+1, y+1), itself, (x+1, y-1)
    h.load(makeBmp(4, 4, coordinates)).diffuse();
    EXPECT_EQ(h.random.seeds, 1);
    EXPECT_EQ(h.at(1, 1), coordinates(0, 0));
    EXPECT_EQ(h.at(2, 1), coordinates(3, 2));
    EXPECT_EQ(h.at(1, 2), coordinates(1, 2));
    EXPECT_EQ(h.at(2, 2), coordinates(3, 1));
}

TEST(BitmapImageEffects, SketchWhitensFlatAreasAndKeepsEdges) {
    ImageHarness flat;
    flat.load(uniformBmp(4, 4, grey(40))).sketch();
    EXPECT_EQ(flat.at(1, 1), kWhite);
    EXPECT_EQ(flat.at(0, 0), grey(40));

    // Beside a vertical edge between grey 40 and grey 200 the block differs by 3 x 160: the pixel
    // keeps its colour while 8k is below that (k omitted or out of range counts as 3).
    const auto edge = [](int x, int) { return x < 2 ? grey(40) : grey(200); };
    for (std::optional<int> k :
         {std::optional<int>(0), std::optional<int>(), std::optional<int>(255),
          std::optional<int>(-1), std::optional<int>(256)}) {
        ImageHarness h;
        h.load(makeBmp(5, 3, edge)).sketch(k);
        // `!k` comes first so that an empty option is not dereferenced. The edge differs by 480: k
        // = 0 keeps it, 255 * 8 = 2040 does not, and the default 3 * 8 = 24 does.
        const bool keepsEdge = !k || *k < 0 || *k > 255 || *k * 8 < 3 * 160;
        EXPECT_EQ(h.at(1, 1), keepsEdge ? grey(40) : kWhite) << k.value_or(-99);
        EXPECT_EQ(h.at(3, 1), kWhite) << k.value_or(-99);  // its block is flat
    }
}

// Tiles are 3 x 3 from the lower left, so a fourth row or column belongs to no whole tile and
// keeps its values. The average of 10x + y is its value at the tile's middle: 11 at (1, 1), 44 at
// (4, 4), 41 at (4, 1).
TEST(BitmapImageEffects, MosaicAveragesOnlyWholeTiles) {
    const auto ramp = [](int x, int y) { return grey(10 * x + y); };
    ImageHarness four;
    four.load(makeBmp(4, 4, ramp)).mosaic();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(four.at(x, y), grey(11)) << x << "," << y;
        EXPECT_EQ(four.at(3, y), ramp(3, y));
    }
    EXPECT_EQ(four.at(0, 3), ramp(0, 3));
    ImageHarness six;
    six.load(makeBmp(6, 6, ramp)).mosaic();
    EXPECT_EQ(six.at(5, 5), grey(44));
    EXPECT_EQ(six.at(3, 0), grey(41));
}

// Uniform pictures pin the ties: a grey pixel equal to its surroundings goes white, a black one
// stays black, and at width 15 even white turns black.
TEST(BitmapImageEffects, AdaptiveThreshold) {
    struct Case {
        const char* name;
        int width;
        Bgr colour;
        Bgr result;
    };
    const Case cases[] = {
        {"uniform grey", 16, grey(120), kWhite},
        {"uniform black", 20, kBlack, kBlack},
        {"narrower than 16", 15, kWhite, kBlack},
    };
    for (const Case& c : cases) {
        ImageHarness h;
        h.load(uniformBmp(c.width, 5, c.colour)).adaptiveThreshold();
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < c.width; ++x) EXPECT_EQ(h.at(x, y), c.result) << c.name;
        }
    }
    // A dark dot in a bright area goes black, the area around it white.
    ImageHarness dot;
    dot.load(
           makeBmp(32, 32, [](int x, int y) { return x == 10 && y == 12 ? grey(30) : grey(200); }))
        .adaptiveThreshold();
    EXPECT_EQ(dot.at(10, 12), kBlack);
    EXPECT_EQ(dot.at(11, 12), kWhite);
    EXPECT_EQ(dot.at(30, 30), kWhite);
}

}  // namespace
}  // namespace spotwise::test
