/*
 * Checks the operations that move pixels or change the picture's size: turns, mirrors, shears,
 * scaling and cropping. Many sources encode a pixel's position in its colour, so a result pixel
 * tells where it came from. Alongside the pixels, expectDescribes compares the header's sizes with
 * the actual file through field(), since a resized picture needs them rewritten together.
 * Coordinates count from the bottom left, as stored, and padding bytes are checked where an
 * operation keeps, clears or carries them along.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image_fixture.h"

namespace spotwise::test {
namespace {

// Reads a signed header field, lowest byte first. The top byte is widened to unsigned before the
// shift, because a uint8_t promotes to int and a set high bit would run into its sign.
std::int32_t field(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

// Every pixel different: blue = x, green = y, red = 7.
Bgr coordinates(int x, int y) {
    // The casts keep the low byte, so colours are unique only while both sides are at most 256.
    return {std::uint8_t(x), std::uint8_t(y), 7};
}

// Offsets 2, 18, 22 and 34 hold the file size, width, height and image size. The stride rounds 3
// bytes a pixel up to a multiple of 4: 141 pixels take 423 bytes, stored as 424.
void expectDescribes(const Bytes& file, int w, int h) {
    const int stride = (3 * w + 3) & ~3;
    EXPECT_EQ(field(file, 2), static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(field(file, 18), w);
    EXPECT_EQ(field(file, 22), h);
    EXPECT_EQ(field(file, 34), stride * h);
}

// `destination` tells where source pixel (x, y) must end up, so the checks walk the source and
// look up the result.
struct TurnCase {
    const char* name;
    std::function<void(BitmapImage&)> turn;
    bool swapsSides;
    std::function<std::pair<int, int>(int x, int y)> destination;  // for a 3 x 2 source
};

// Angles that differ by 360 must agree: 450 and -270 both behave as 90. Clockwise sends the lower
// left pixel (0, 0) to (0, 2), the upper left of the 2 x 3 result.
TEST(BitmapImageGeometry, QuarterAndHalfTurnsAndMirrors) {
    const TurnCase cases[] = {
        {"clockwise", [](BitmapImage& i) { i.rotateClockwise(); }, true,
         [](int x, int y) {
             return std::pair{y, 2 - x};
         }},
        {"counter-clockwise", [](BitmapImage& i) { i.rotateCounterClockwise(); }, true,
         [](int x, int y) {
             return std::pair{1 - y, x};
         }},
        {"half turn", [](BitmapImage& i) { i.rotateHalfTurn(); }, false,
         [](int x, int y) {
             return std::pair{2 - x, 1 - y};
         }},
        {"rotate 90", [](BitmapImage& i) { i.rotate(90); }, true,
         [](int x, int y) {
             return std::pair{y, 2 - x};
         }},
        {"rotate -270", [](BitmapImage& i) { i.rotate(-270); }, true,
         [](int x, int y) {
             return std::pair{y, 2 - x};
         }},
        {"rotate 450", [](BitmapImage& i) { i.rotate(450); }, true,
         [](int x, int y) {
             return std::pair{y, 2 - x};
         }},
        {"rotate -90", [](BitmapImage& i) { i.rotate(-90); }, true,
         [](int x, int y) {
             return std::pair{1 - y, x};
         }},
        {"rotate 180", [](BitmapImage& i) { i.rotate(180); }, false,
         [](int x, int y) {
             return std::pair{2 - x, 1 - y};
         }},
        {"flip vertical", [](BitmapImage& i) { i.flipVertical(); }, false,
         [](int x, int y) {
             return std::pair{x, 1 - y};
         }},
        {"flip horizontal", [](BitmapImage& i) { i.flipHorizontal(); }, false,
         [](int x, int y) {
             return std::pair{2 - x, y};
         }},
    };
    for (const TurnCase& c : cases) {
        ImageHarness h;
        c.turn(h.load(makeBmp(3, 2, coordinates)));
        const Bytes out = h.bytes();
        const int w = c.swapsSides ? 2 : 3, hgt = c.swapsSides ? 3 : 2;
        EXPECT_EQ(h.image.width(), w) << c.name;
        EXPECT_EQ(h.image.height(), hgt) << c.name;
        expectDescribes(out, w, hgt);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const auto [dx, dy] = c.destination(x, y);
                // Six distinct source pixels at six distinct places fill the whole result, so none
                // can be lost or doubled unnoticed.
                EXPECT_EQ(h.at(dx, dy), coordinates(x, y)) << c.name << " " << x << "," << y;
            }
        }
        // New files from the quarter turns have zero padding; same-size copies keep theirs.
        const std::uint8_t padding = c.swapsSides ? 0 : 0xAA;
        const int stride = (3 * w + 3) & ~3;
        for (int y = 0; y < hgt; ++y) {
            for (int i = 3 * w; i < stride; ++i)
                EXPECT_EQ(out[54 + y * stride + i], padding) << c.name;
        }
    }
}

// The bytes must be identical, padding included, so a full turn may not rebuild the file with zero
// padding as the quarter turns do.
TEST(BitmapImageGeometry, NoTurnAnglesAndDoubleMirrorChangeNothing) {
    const Bytes bmp = makeBmp(3, 2, coordinates);
    for (float angle : {0.0f, 360.0f, -360.0f, 720.0f}) {
        ImageHarness h;
        h.load(bmp).rotate(angle);
        EXPECT_EQ(h.bytes(), bmp) << angle;
    }
    ImageHarness h;
    h.load(bmp).flipHorizontal();
    h.image.flipHorizontal();
    EXPECT_EQ(h.bytes(), bmp);
}

// The new side is 100 * (cos 45 + sin 45) = 141.42, kept as 141. The corners of that square lie
// outside the turned picture and get white.
TEST(BitmapImageGeometry, RotateByAnyAngleGrowsThePictureWithWhiteCorners) {
    ImageHarness h;
    h.load(uniformBmp(100, 100, {0, 0, 0})).rotate(45);
    EXPECT_EQ(h.image.width(), 141);
    EXPECT_EQ(h.image.height(), 141);
    expectDescribes(h.bytes(), 141, 141);
    for (auto [x, y] : {std::pair{0, 0}, {140, 0}, {0, 140}, {140, 140}}) {
        EXPECT_EQ(h.at(x, y), (Bgr{255, 255, 255}));
    }
    EXPECT_EQ(h.at(70, 70), (Bgr{0, 0, 0}));
}

// 10 * (cos 30 + sin 30) = 13.66 becomes 14. Pixel (7, 7), at half the new sides, must show source
// pixel (5, 5), at half the old ones.
TEST(BitmapImageGeometry, RotateTakesTheCentreFromTheSourceCentre) {
    ImageHarness h;
    h.load(makeBmp(10, 10, coordinates)).rotate(30);
    ASSERT_EQ(h.image.width(), 14);
    ASSERT_EQ(h.image.height(), 14);
    EXPECT_EQ(h.at(7, 7), coordinates(5, 5));
}

// Bottom-left quadrant red, the rest grey: where the red ends up shows the turn's direction.
Bgr redCorner(int x, int y) {
    return x < 10 && y < 10 ? Bgr{0, 0, 255} : Bgr{128, 128, 128};
}

TEST(BitmapImageGeometry, PositiveAnglesTurnClockwiseLikeTheQuarterTurns) {
    // Clockwise as displayed moves the bottom-left corner to the top-left; stored row 0 is the
    // bottom, so "top" is the highest stored row.
    for (float angle : {89.9f, 60.0f}) {
        ImageHarness h;
        h.load(makeBmp(20, 20, redCorner)).rotate(angle);
        const int w = h.image.width(), hgt = h.image.height();
        SCOPED_TRACE(angle);
        // At 60 degrees this point comes from about 6.8 left of and 1.8 below the source centre,
        // inside the red quadrant; a turn the other way would bring grey here.
        EXPECT_EQ(h.at(w / 2 - 5, hgt / 2 + 5), (Bgr{0, 0, 255}));  // upper left of the centre
        EXPECT_EQ(h.at(w / 2 - 5, hgt / 2 - 5), (Bgr{128, 128, 128}));
        EXPECT_EQ(h.at(w / 2 + 5, hgt / 2 - 5), (Bgr{128, 128, 128}));
    }
    ImageHarness h;
    // Turned the other way, the lower left corner goes to the lower right.
    h.load(makeBmp(20, 20, redCorner)).rotate(-89.9f);
    const int w = h.image.width(), hgt = h.image.height();
    EXPECT_EQ(h.at(w / 2 + 5, hgt / 2 - 5), (Bgr{0, 0, 255}));  // lower right
}

TEST(BitmapImageGeometry, HorizontalShear) {
    const Bytes bmp = makeBmp(3, 2, coordinates);
    ImageHarness none;
    none.load(bmp).shearHorizontal(0);
    EXPECT_EQ(none.bytes(), bmp);

    // tan 60 = 1.73: 3 + 3.46 + 0.5 floors to 6 wide; rows move whole, padding included.
    const Bgr white{255, 255, 255}, pad{0xAA, 0xAA, 0xAA};
    ImageHarness pos;
    pos.load(bmp).shearHorizontal(60);
    ASSERT_EQ(pos.image.width(), 6);
    expectDescribes(pos.bytes(), 6, 2);
    // The expected pixels run from left to right. The 3 padding bytes of a moved row land as a
    // fourth pixel of 0xAA, and what no row covers stays white.
    const std::vector<Bgr> row0 = {
        coordinates(0, 0), coordinates(1, 0), coordinates(2, 0), pad, white, white};
    const std::vector<Bgr> row1 = {
        white, coordinates(0, 1), coordinates(1, 1), coordinates(2, 1), pad, white};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(pos.at(x, 0), row0[x]) << x;
        EXPECT_EQ(pos.at(x, 1), row1[x]) << x;
    }
    // Negative: the bottom row moves furthest, floor(3.46 + 0.5) = 3 pixels.
    ImageHarness neg;
    neg.load(bmp).shearHorizontal(-60);
    // Row 0 now starts at column 3 and row 1 at column 2, so the lean is reversed.
    EXPECT_EQ(neg.at(3, 0), coordinates(0, 0));
    EXPECT_EQ(neg.at(2, 1), coordinates(0, 1));
    EXPECT_EQ(neg.at(0, 0), white);
}

TEST(BitmapImageGeometry, HorizontalShearRowsRunningPastTheEndLengthenTheFile) {
    // Rows 40 bytes apart (image-size field 80) although 3 pixels need 12: each moved row takes
    // its 40 bytes along, and the last one runs past the new file's end.
    Bytes bmp = makeBmp(3, 2, coordinates);
    bmp.resize(54 + 80, 0x55);
    // Row 1 is copied from 12 bytes in to 40 bytes in, where the new stride of 80 / 2 = 40 expects
    // it; the rest of each row is filler.
    std::copy(bmp.begin() + 54 + 12, bmp.begin() + 54 + 24, bmp.begin() + 54 + 40);
    bmp[34] = 80;
    ImageHarness h;
    h.load(bmp).shearHorizontal(60);
    const Bytes out = h.bytes();
    // New stride 20 (6 pixels and 2 padding bytes); row 1 starts 3 bytes in: 54 + 20 + 3 + 40.
    EXPECT_EQ(out.size(), 117u);
    // The new file first ends at 54 + 2 * 20 = 94. Row 0 covers 54 to 94, then row 1 goes from 77
    // to 117 and adds 23 bytes. Row 1 must be written second, or the tail of row 0 would cover it.
    EXPECT_EQ(field(out, 2), 54 + 40);  // the length before the rows were written
    EXPECT_EQ(h.image.width(), 6);
    EXPECT_EQ(h.at(1, 1), coordinates(0, 1));
    EXPECT_EQ(out.back(), 0x55);
}

TEST(BitmapImageGeometry, VerticalShear) {
    // tan 60: column 0 lifts floor(0.58) = 0 rows, column 1 floor(2.31) = 2; 3 + 3.46 + 0.5 -> 6.
    const Bgr white{255, 255, 255};
    ImageHarness pos;
    pos.load(makeBmp(2, 3, coordinates)).shearVertical(60);
    ASSERT_EQ(pos.image.height(), 6);
    expectDescribes(pos.bytes(), 2, 6);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(pos.at(0, y), coordinates(0, y));
        EXPECT_EQ(pos.at(1, y + 2), coordinates(1, y));
    }
    EXPECT_EQ(pos.at(0, 3), white);
    EXPECT_EQ(pos.at(1, 0), white);
    ImageHarness neg;
    neg.load(makeBmp(2, 3, coordinates)).shearVertical(-60);
    // With the lean reversed, column 0 lifts by 3 rows and column 1 by 1.
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(neg.at(0, y + 3), coordinates(0, y));
        EXPECT_EQ(neg.at(1, y + 1), coordinates(1, y));
    }
}

// The size of the angle decides, since -60 does shear: past 90 degrees its tangent is negative, -1
// for 135 and -5.67 for 100. NaN and infinity have to be turned away early, because converting
// them to an integer size is undefined.
TEST(BitmapImageGeometry, ShearsWithANegativeTangentOrNoFiniteAngleDoNothing) {
    const Bytes bmp = makeBmp(3, 2, coordinates);
    for (float angle : {135.0f, -100.0f}) {
        ImageHarness h;
        h.load(bmp).shearHorizontal(angle);
        h.image.shearVertical(angle);
        EXPECT_EQ(h.bytes(), bmp) << angle;
    }
    for (float angle :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        ImageHarness h;
        h.load(bmp).shearHorizontal(angle);
        h.image.shearVertical(angle);
        h.image.rotate(angle);
        EXPECT_EQ(h.bytes(), bmp) << angle;
    }
}

// A result pixel takes the source pixel at its own position divided by the scale, cut down: at 50
// % column 1 reads column 2, at 200 % column 5 also reads column 2. Sizes are cut down too: half
// of 5 is 2.5, giving 2.
TEST(BitmapImageGeometry, Scale) {
    ImageHarness half;
    half.load(makeBmp(5, 5, coordinates)).scale(50, 50);
    ASSERT_EQ(half.image.width(), 2);
    ASSERT_EQ(half.image.height(), 2);
    expectDescribes(half.bytes(), 2, 2);
    EXPECT_EQ(half.at(0, 0), coordinates(0, 0));
    EXPECT_EQ(half.at(1, 0), coordinates(2, 0));
    EXPECT_EQ(half.at(0, 1), coordinates(0, 2));
    EXPECT_EQ(half.at(1, 1), coordinates(2, 2));

    ImageHarness twice;
    twice.load(makeBmp(3, 2, coordinates)).scale(200, std::nullopt);
    ASSERT_EQ(twice.image.width(), 6);
    ASSERT_EQ(twice.image.height(), 2);
    EXPECT_EQ(twice.at(5, 1), coordinates(2, 1));

    // 100 % (also given as 0 or omitted) rebuilds the same pixels, with zero padding.
    for (auto [px, py] :
         {std::pair<std::optional<int>, std::optional<int>>{std::nullopt, std::nullopt},
          {0, 0},
          {100, 100}}) {
        ImageHarness same;
        same.load(makeBmp(7, 3, coordinates)).scale(px, py);
        const Bytes out = same.bytes();
        ASSERT_EQ(same.image.width(), 7);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) EXPECT_EQ(same.at(x, y), coordinates(x, y));
            // Seven pixels take 21 bytes, so bytes 21 to 23 of each 24-byte row are padding.
            for (int i = 21; i < 24; ++i) EXPECT_EQ(out[54 + 24 * y + i], 0);
        }
    }
    // Down to no pixels, or negative: nothing happens.
    const Bytes bmp = makeBmp(5, 5, coordinates);
    // 1 % of 5 is 0.05 and leaves no column. Two negative sides have a positive product, so a
    // check on the pixel count alone would let the last pair through.
    for (auto [px, py] : {std::pair{1, 100}, {100, -50}, {-100, -100}}) {
        ImageHarness h;
        h.load(bmp).scale(px, py);
        EXPECT_EQ(h.bytes(), bmp) << px << " " << py;
    }
}

// Both corners belong to the cut, so x2 = 4 and y2 = 3 are already outside a 4 x 3 picture. In the
// last case x2 - x1 overflows an int, so the corners have to be tested before a width is formed. A
// refused crop leaves the bytes as they were.
TEST(BitmapImageGeometry, CropIsInclusiveAndWritesAFreshHeader) {
    ImageHarness h;
    const Bytes bmp = makeBmp(4, 3, coordinates);
    h.load(bmp);
    for (auto [x1, y1, x2, y2] : {std::array{2, 2, 2, 5},
                                  {1, 0, 0, 1},
                                  {-1, 0, 1, 1},
                                  {0, 0, 4, 1},
                                  {0, 0, 1, 3},
                                  {-2147483647 - 1, 0, 2147483647, 1}}) {
        EXPECT_FALSE(h.image.crop(x1, y1, x2, y2));
        EXPECT_EQ(h.bytes(), bmp);
    }
    EXPECT_TRUE(h.image.crop(0, 0, 1, 1));
    const Bytes out = h.bytes();
    Bytes expected = makeBlankBmp(2, 2);
    // The first 54 bytes must match a blank 2 x 2 file, so the header is written anew and not
    // patched from the source.
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 54, out.begin()));
    EXPECT_EQ(field(out, 38), 3780);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) EXPECT_EQ(h.at(x, y), coordinates(x, y));
        EXPECT_EQ(out[54 + 8 * y + 6], 255);  // padding of the blank file stays white
    }
    // The first crop replaced the held picture, so the source is loaded again; result pixel (x, y)
    // then comes from (x + 1, y + 1).
    h.load(bmp);
    EXPECT_TRUE(h.image.crop(1, 1, 3, 2));
    EXPECT_EQ(h.image.width(), 3);
    EXPECT_EQ(h.at(0, 0), coordinates(1, 1));
    EXPECT_EQ(h.at(2, 1), coordinates(3, 2));
}

}  // namespace
}  // namespace spotwise::test
