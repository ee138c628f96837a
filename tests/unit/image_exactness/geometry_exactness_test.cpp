/*
 * Checks the turns, flips, scaling, vertical shear and cropping of BitmapImage against references
 * that copy one pixel at a time. Turns and flips are written as a mapping from source to target
 * position, which movePixels applies; scaling and cropping go the other way and look up a source
 * pixel for every target pixel. Where the size may change, the expected file gets a freshly built
 * header and pixel area, so sizes and padding are compared along with the colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "reference_picture.h"

namespace spotwise::test {
namespace {

// A new picture of w x h with the 54-byte header of `in` (sizes rewritten), every byte `fill`.
Bytes newPicture(const Bytes& in, int w, int h, std::uint8_t fill) {
    // Rows are padded to a multiple of four bytes: w = 5 needs 15 bytes and takes 16. The padding
    // holds `fill` too, as nothing later writes to it.
    const std::size_t stride = (3 * static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
    Bytes out(54 + stride * h, fill);
    std::copy(in.begin(), in.begin() + 54, out.begin());
    // Writes four bytes, lowest first: 300 becomes 44, 1, 0, 0. widthOf and heightOf read back
    // only the first two of them.
    auto put = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(2, static_cast<std::uint32_t>(out.size()));
    put(18, w);
    put(22, h);
    put(34, static_cast<std::uint32_t>(stride * h));
    return out;
}

// Moves every pixel (x, y) of `in` to place(x, y) in `out`.
using Place = std::function<std::pair<int, int>(int x, int y, int w, int h)>;

// `out` is taken by value and serves as the canvas: whatever `place` does not hit keeps its bytes.
// `place` must stay inside the canvas, because Raster::at checks no bounds.
Bytes movePixels(const Bytes& in, Bytes out, const Place& place) {
    Bytes source = in;
    const int w = widthOf(in), h = heightOf(in);
    Raster src{source, w, h}, dst{out, widthOf(out), heightOf(out)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto [tx, ty] = place(x, y, w, h);
            std::copy(src.at(x, y), src.at(x, y) + 3, dst.at(tx, ty));
        }
    }
    return out;
}

// The canvas has width and height swapped. Row 0 is the first row in the file, which is the bottom
// one in a bitmap of positive height, so a clockwise turn sends (0, 0) of a 3 x 2 picture to (0,
// 2), the top left corner of the 2 x 3 result.
Bytes turnReference(const Bytes& in, bool clockwise) {
    const int w = widthOf(in), h = heightOf(in);
    return movePixels(in, newPicture(in, h, w, 0), [clockwise](int x, int y, int srcW, int srcH) {
        return clockwise ? std::pair{y, srcW - 1 - x} : std::pair{srcH - 1 - y, x};
    });
}

// The input doubles as the canvas, so header and padding carry over. `place` has to reach every
// position once, or old pixels would remain in the expected picture.
Bytes sameSizeReference(const Bytes& in, const Place& place) {
    return movePixels(in, in, place);
}

// Lifts a positive value that rounding left within 1e-12 below a whole number: 2.9999999999999996
// gives 3, while 2.9 still gives 2.
double floorTolerant(double v) {
    const double f = std::floor(v);
    return v > 0 && f + 1 - v <= 1e-12 ? f + 1 : f;
}

Bytes scaleReference(const Bytes& in, double px, double py) {
    Bytes source = in;
    const int w = widthOf(in), h = heightOf(in);
    // Partial pixels are dropped: 37 wide at 50 percent gives 18. A width of 1 at 50 percent gives
    // 0, an empty result that the test skips.
    const int nw = static_cast<int>(floorTolerant(w * px / 100));
    const int nh = static_cast<int>(floorTolerant(h * py / 100));
    Bytes out = newPicture(in, nw, nh, 0);
    Raster src{source, w, h}, dst{out, nw, nh};
    for (int i = 0; i < nh; ++i) {
        const int sy = static_cast<int>(floorTolerant((i / py) * 100));
        for (int j = 0; j < nw; ++j) {
            // Dividing first and multiplying by 100 afterwards rounds twice and may land just
            // under a whole number, which would pick the pixel before the right one without
            // floorTolerant. At 150 percent, j = 5 reads column 3.
            const int sx = static_cast<int>(floorTolerant(100 * ((3.0 * j / 3) / px)));
            std::copy(src.at(sx, sy), src.at(sx, sy) + 3, dst.at(j, i));
        }
    }
    return out;
}

Bytes cropReference(const Bytes& in, int x1, int y1, int x2, int y2) {
    Bytes source = in;
    // Both corners belong to the cut, hence the + 1: columns 12 to 36 make 25. The header comes
    // from a blank picture of the new size, not from `in`.
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    Bytes out = makeBlankBmp(w, h);
    Raster src{source, widthOf(in), heightOf(in)}, dst{out, w, h};
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j)
            std::copy(src.at(x1 + j, y1 + i), src.at(x1 + j, y1 + i) + 3, dst.at(j, i));
    }
    return out;
}

Bytes shearVerticalReference(const Bytes& in, float angle) {
    Bytes source = in;
    const int w = widthOf(in), h = heightOf(in);
    const double t = std::tan(std::fabs(double(angle)) * 3.1415926535 / 180);
    // Room for the largest shift: 37 x 23 at 20 degrees has t of about 0.364, so 23 + 13.47 + 0.5
    // gives 36 rows. The fill of 255 leaves the uncovered corners white.
    const int nh = static_cast<int>(floorTolerant(h + t * w + 0.5));
    Bytes out = newPicture(in, w, nh, 255);
    Raster src{source, w, h}, dst{out, w, nh};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int d = static_cast<int>(floorTolerant((x + 1.0 / 3.0) * t));
            // A positive angle moves later columns to higher rows; a negative one starts column 0
            // at the full offset and comes down. For 37 x 23 at -35 degrees the offset is 26,
            // column 0 begins at row 26 and column 36, with d = 25, at row 1.
            const int row = angle >= -1e-7 ? y + d : y + (nh - h) - d;
            std::copy(src.at(x, y), src.at(x, y) + 3, dst.at(x, row));
        }
    }
    return out;
}

struct GeometryCase {
    const char* name;
    std::function<void(BitmapImage&)> run;
    std::function<Bytes(const Bytes&)> reference;
};

TEST(GeometryExactness, MatchPlainPixelMovesOnEveryPicture) {
    const std::vector<GeometryCase> cases = {
        {"rotateClockwise", [](BitmapImage& i) { i.rotateClockwise(); },
         [](const Bytes& b) { return turnReference(b, true); }},
        {"rotateCounterClockwise", [](BitmapImage& i) { i.rotateCounterClockwise(); },
         [](const Bytes& b) { return turnReference(b, false); }},
        {"rotateHalfTurn", [](BitmapImage& i) { i.rotateHalfTurn(); },
         [](const Bytes& b) {
             return sameSizeReference(b, [](int x, int y, int w, int h) {
                 return std::pair{w - 1 - x, h - 1 - y};
             });
         }},
        {"flipVertical", [](BitmapImage& i) { i.flipVertical(); },
         [](const Bytes& b) {
             return sameSizeReference(b, [](int x, int y, int, int h) {
                 return std::pair{x, h - 1 - y};
             });
         }},
        {"flipHorizontal", [](BitmapImage& i) { i.flipHorizontal(); },
         [](const Bytes& b) {
             return sameSizeReference(b, [](int x, int y, int w, int) {
                 return std::pair{w - 1 - x, y};
             });
         }},
        {"scale 50", [](BitmapImage& i) { i.scale(50, 50); },
         [](const Bytes& b) { return scaleReference(b, 50, 50); }},
        {"scale 150 x 250", [](BitmapImage& i) { i.scale(150, 250); },
         [](const Bytes& b) { return scaleReference(b, 150, 250); }},
        {"scale 300 x 33", [](BitmapImage& i) { i.scale(300, 33); },
         [](const Bytes& b) { return scaleReference(b, 300, 33); }},
        // Shrinking a little: some groups of four pixels come from a span of source bytes too
        // wide to gather at once, between others that fit; shrinking further, groups gathered
        // in pairs beside groups that cannot be, and none gathered at all.
        {"scale 70 x 100", [](BitmapImage& i) { i.scale(70, 100); },
         [](const Bytes& b) { return scaleReference(b, 70, 100); }},
        {"scale 22 x 100", [](BitmapImage& i) { i.scale(22, 100); },
         [](const Bytes& b) { return scaleReference(b, 22, 100); }},
        {"scale 15 x 100", [](BitmapImage& i) { i.scale(15, 100); },
         [](const Bytes& b) { return scaleReference(b, 15, 100); }},
        {"shearVertical 20", [](BitmapImage& i) { i.shearVertical(20.0f); },
         [](const Bytes& b) { return shearVerticalReference(b, 20.0f); }},
        {"shearVertical -35", [](BitmapImage& i) { i.shearVertical(-35.0f); },
         [](const Bytes& b) { return shearVerticalReference(b, -35.0f); }},
    };
    // Besides the shared pictures, one whose turns and enlargements are written in several bands
    // of rows.
    std::vector<PictureCase> pictures = pictureCases();
    // `pictures` is a copy, so the list shared with the other tests stays as it is.
    pictures.push_back({401, 90, 0});
    unsigned seed = 300;
    for (const PictureCase& picture : pictures) {
        const Bytes in = randomBmp(picture.w, picture.h, seed++, picture.levels);
        for (const GeometryCase& c : cases) {
            const Bytes expected = c.reference(in);
            // The reference is computed first so that an operation whose result would have no
            // pixels is never run, such as 9 x 1 scaled to 33 percent of its height.
            if (widthOf(expected) < 1 || heightOf(expected) < 1) continue;
            ImageHarness harness;
            c.run(harness.load(in));
            EXPECT_EQ(harness.bytes(), expected) << c.name << " on " << describe(picture);
        }
        if (picture.w >= 2 && picture.h >= 2) {
            // The cut runs to the last column and to just past half the height, held inside the
            // picture: 23 rows give y2 = 12, while 2 rows would give 2 and are held to 1.
            const int x2 = picture.w - 1,
                      y2 = picture.h / 2 + 1 > picture.h - 1 ? picture.h - 1 : picture.h / 2 + 1;
            ImageHarness harness;
            EXPECT_TRUE(harness.load(in).crop(picture.w / 3, 0, x2, y2));
            EXPECT_EQ(harness.bytes(), cropReference(in, picture.w / 3, 0, x2, y2))
                << describe(picture);
        }
    }
}

}  // namespace
}  // namespace spotwise::test
