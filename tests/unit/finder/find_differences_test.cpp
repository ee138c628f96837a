/*
 * Checks findDifferences and locatePicturePair on pictures made by formula, so the true boxes are
 * known. The difference tests draw a scene, plant changes in a second copy and compare the boxes
 * found with those planted, in picture 1's coordinates. The locating tests paste two copies of a
 * picture on a plain screen, or build screens that hold no pair. Expected counts are asserted
 * before boxes are indexed, and the planted lists are written in the order in which results are
 * expected: top to bottom, then left to right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "finder/finder.h"

namespace spotwise {
namespace {

// A B G R picture in its own buffer, top row first.
struct Picture {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    // The bytes start at zero, so a picture that is never drawn on is black.
    Picture(std::int32_t w, std::int32_t h)
        : width(w),
          height(h),
          bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {}
    // Does no range check: callers must keep x and y inside the picture.
    std::uint8_t* at(std::int32_t x, std::int32_t y) {
        return bytes.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                                  3;
    }
    // The view points into this picture's own bytes, so the picture must outlive it and must not
    // be resized meanwhile.
    BgrView view() const { return {bytes.data(), width, height, std::ptrdiff_t{width} * 3}; }
};

// Detail at several scales, like a photograph: no two places alike, edges everywhere.
Picture scene(std::int32_t w, std::int32_t h, double dx = 0) {
    // Column x shows what the unshifted scene has at x + dx, so a positive dx moves the content
    // left, by fractions of a pixel too.
    Picture p(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const double u = x + dx, v = y;
            // The three waves add up to at most 1.8 either way. The widest channel is therefore
            // 128 plus or minus 126, which stays within a byte and never wraps.
            const double a = std::sin(u * 0.05) * std::cos(v * 0.043) +
                             0.5 * std::sin(u * 0.13 + v * 0.07) +
                             0.3 * std::sin(u * 0.31 - v * 0.23);
            std::uint8_t* px = p.at(x, y);
            px[0] = static_cast<std::uint8_t>(128 + 70 * a);
            px[1] = static_cast<std::uint8_t>(120 + 60 * std::sin(u * 0.021 + v * 0.037 + a));
            px[2] = static_cast<std::uint8_t>(110 + 50 * std::cos(u * 0.017 - v * 0.029 + a));
        }
    return p;
}

// Shifts one channel inside the box. The box must lie within the picture.
void paint(Picture& p, FoundBox b, int channel, int delta) {
    for (std::int32_t y = b.top; y < b.top + b.height; ++y)
        for (std::int32_t x = b.left; x < b.left + b.width; ++x) {
            std::uint8_t& v = p.at(x, y)[channel];
            // Goes down where going up would overflow, so each pixel changes by the full delta:
            // with 90, a value of 150 becomes 240 and 200 becomes 110. This needs a delta of at
            // most 128.
            v = static_cast<std::uint8_t>(v + delta > 255 ? v - delta : v + delta);
        }
}

// True when the two boxes overlap or just touch; it does not ask that one contain the other. The
// tests pair it with a check on the number of boxes, so that extra ones do not go unnoticed.
bool covers(const FoundBox& found, const FoundBox& truth) {
    return found.left <= truth.left + truth.width && truth.left <= found.left + found.width &&
           found.top <= truth.top + truth.height && truth.top <= found.top + found.height;
}

TEST(FindDifferences, IdenticalPicturesHaveNone) {
    const Picture a = scene(320, 240);
    EXPECT_TRUE(findDifferences(a.view(), a.view()).empty());
}

TEST(FindDifferences, FindsSmallAndSubtleChangesUnderOffsetAndMirror) {
    struct Case {
        const char* what;
        double offset;  // picture 2 drawn this many pixels to the left
        bool mirrored;
    };
    const Case cases[] = {{"aligned", 0, false},
                          {"one pixel off", 1, false},
                          {"half a pixel off", 0.5, false},
                          {"mirrored", 0, true}};
    // The last two boxes are 10 px apart because the first of them ends at 60 + 12 = 72 and the
    // next starts at 82.
    const std::vector<FoundBox> planted = {
        {40, 30, 5, 5},     // a tiny change
        {200, 60, 24, 18},  // 40 levels in one channel
        {60, 160, 12, 12},  // two changes 10 px apart stay two
        {82, 160, 12, 12},
    };
    for (const Case& c : cases) {
        const Picture one = scene(320, 240);
        Picture two = scene(320, 240, c.offset);
        paint(two, planted[0], 1, 120);
        paint(two, planted[1], 2, 40);
        paint(two, planted[2], 0, 90);
        paint(two, planted[3], 0, 90);
        // Flipping comes after painting, so the planted boxes keep their picture 1 coordinates.
        // The box at columns 40 to 44 is shown at columns 275 to 279 of picture 2, yet must be
        // reported at 40.
        if (c.mirrored) {
            Picture flipped(two.width, two.height);
            for (std::int32_t y = 0; y < two.height; ++y)
                for (std::int32_t x = 0; x < two.width; ++x)
                    for (int k = 0; k < 3; ++k)
                        flipped.at(two.width - 1 - x, y)[k] = two.at(x, y)[k];
            two = flipped;
        }
        const std::vector<FoundBox> found = findDifferences(one.view(), two.view(), c.mirrored);
        // Stops here on a wrong count, since the loop below indexes found by the planted list.
        ASSERT_EQ(found.size(), planted.size()) << c.what;
        // Ordered top to bottom, then left to right, as the planted list is.
        for (std::size_t i = 0; i < planted.size(); ++i)
            EXPECT_TRUE(covers(found[i], planted[i])) << c.what << " difference " << i;
    }
}

// An object that picture 2 shows mirrored matches its mirror image along its own axis, so its
// difference falls apart into two pieces, 12 px apart here: still one difference. Beside it, two
// plain changes as far apart stay two.
TEST(FindDifferences, AnObjectDrawnMirroredIsOneDifference) {
    struct Case {
        const char* what;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"left to right", true, false}, {"top to bottom", false, true}, {"half round", true, true}};
    const FoundBox object{100, 60, 48, 48};
    // The first box ends at column 80 and the second starts at 92: the same 12 px gap as between
    // the object's two pieces, so distance alone cannot decide what is joined.
    const std::vector<FoundBox> plain = {{60, 170, 20, 20}, {92, 170, 20, 20}};
    for (const Case& c : cases) {
        Picture one = scene(320, 240);
        // Dark on one side of the axis, light on the other, plain for 6 px either side of it.
        const std::int32_t cx = object.left + object.width / 2, cy = object.top + object.height / 2;
        for (std::int32_t y = object.top; y < object.top + object.height; ++y)
            for (std::int32_t x = object.left; x < object.left + object.width; ++x) {
                // The half round case is shaded across x, like the left to right case, and is
                // turned upside down as well.
                const std::int32_t t = c.flipX ? x - cx : y - cy;
                const std::int32_t along = c.flipX ? y - object.top : x - object.left;
                // The plain band is t = -6 to 5. Mirroring sends t to -1 - t, which maps the band
                // onto itself, so its 12 px stay equal in both pictures and part the difference
                // into two strips 18 px wide.
                const int side = t >= 6 ? 1 : (t < -6 ? -1 : 0);
                // The shade stays between 0.2 and 1, which keeps the pixel values below between 18
                // and 218.
                const double shade = 0.6 + 0.4 * std::sin(along * 0.2);
                for (int k = 0; k < 3; ++k)
                    one.at(x, y)[k] = static_cast<std::uint8_t>(128 + side * 90 * shade - 10 * k);
            }
        // The mirrored object is read from one and written to two, so no pixel is overwritten
        // before it has been read.
        Picture two = one;
        for (std::int32_t y = 0; y < object.height; ++y)
            for (std::int32_t x = 0; x < object.width; ++x) {
                const std::int32_t sx = c.flipX ? object.width - 1 - x : x;
                const std::int32_t sy = c.flipY ? object.height - 1 - y : y;
                for (int k = 0; k < 3; ++k)
                    two.at(object.left + x, object.top + y)[k] =
                        one.at(object.left + sx, object.top + sy)[k];
            }
        for (const FoundBox& b : plain) paint(two, b, 0, 90);
        const std::vector<FoundBox> found = findDifferences(one.view(), two.view());
        // One box for the object and two for the plain changes: three in all, with the object
        // first because it is highest.
        ASSERT_EQ(found.size(), 3u) << c.what;
        EXPECT_TRUE(covers(found[0], object)) << c.what;
        // Half the object is 1152 square pixels, while a single strip of 18 x 48 has 864. A box
        // around one piece alone does not pass.
        EXPECT_GE(found[0].width * found[0].height, object.width * object.height / 2) << c.what;
        EXPECT_TRUE(covers(found[1], plain[0]) && covers(found[2], plain[1])) << c.what;
    }
}

TEST(FindDifferences, UniformBrightnessChangeIsNoDifference) {
    const Picture one = scene(320, 240);
    Picture two = scene(320, 240);
    // Raises each byte by a twentieth plus 3, so 100 becomes 108, and caps the result at 255 to
    // stop bright values wrapping to dark ones.
    for (std::uint8_t& v : two.bytes) v = static_cast<std::uint8_t>(std::min(255, v * 21 / 20 + 3));
    // Painted after the brightening, this box is the one change that is not uniform. Exactly one
    // result shows that the brightness was discounted without losing a real change.
    paint(two, {150, 100, 10, 10}, 1, 100);
    const std::vector<FoundBox> found = findDifferences(one.view(), two.view());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(covers(found[0], {150, 100, 10, 10}));
}

// Over a tenth of a small picture changed: the noise level must not be read off the differences
// themselves.
TEST(FindDifferences, FindsLargeChangesThatCoverMuchOfASmallPicture) {
    const Picture one = scene(156, 110);
    Picture two = one;
    // The boxes cover 1325 + 1140 = 2465 of 17160 pixels, about 14 percent. They are listed by
    // their tops, 14 and then 24, to match the order of the results.
    const std::vector<FoundBox> planted = {{113, 14, 25, 53}, {40, 24, 38, 30}};
    for (const FoundBox& b : planted) paint(two, b, 1, 90);
    const std::vector<FoundBox> found = findDifferences(one.view(), two.view());
    ASSERT_EQ(found.size(), planted.size());
    for (std::size_t i = 0; i < planted.size(); ++i)
        EXPECT_TRUE(covers(found[i], planted[i])) << "difference " << i;
}

TEST(FindDifferences, UnusableInputGivesNothing) {
    const Picture a = scene(320, 240);
    const Picture tiny(3, 2);
    // One argument stays usable in each call, so the empty result is owed to the other: an empty
    // view, a picture of 3 x 2, and a negative width over real bytes.
    EXPECT_TRUE(findDifferences({}, a.view()).empty());
    EXPECT_TRUE(findDifferences(a.view(), tiny.view()).empty());
    EXPECT_TRUE(findDifferences(a.view(), {a.bytes.data(), -5, 240, 960}).empty());
}

TEST(LocatePicturePair, NoPairOnPlainOrTinyScreens) {
    Picture plain(640, 480);
    for (std::uint8_t& v : plain.bytes) v = 90;
    EXPECT_FALSE(locatePicturePair(plain.view()).has_value());
    EXPECT_FALSE(locatePicturePair({}).has_value());
    // Never drawn on, so it is plain black as well as small.
    const Picture tiny(50, 40);
    EXPECT_FALSE(locatePicturePair(tiny.view()).has_value());
}

// Blocks of 4 x 4 in colours from a hash: exact, fine detail that repeats nowhere.
Picture blocks(std::int32_t w, std::int32_t h) {
    Picture p(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // The integer division gives the 16 pixels of a block the same hash, and the loop
            // below takes one byte of it for each channel.
            std::uint32_t hash = static_cast<std::uint32_t>(x / 4) * 73856093u ^
                                 static_cast<std::uint32_t>(y / 4) * 19349663u;
            hash = (hash ^ (hash >> 13)) * 0x5bd1e995u;
            for (int k = 0; k < 3; ++k) p.at(x, y)[k] = static_cast<std::uint8_t>(hash >> (8 * k));
        }
    return p;
}

TEST(LocatePicturePair, FindsTwoCopiesSideBySideOnAPlainScreen) {
    struct Case {
        const char* what;
        Picture shot;
        std::int32_t screenWidth, screenHeight, left1, left2, top;
    };
    // Both screens leave background between the copies: columns 300 to 429 in the first, and only
    // 140 to 179 in the second.
    const Case cases[] = {{"smooth", scene(200, 150), 800, 400, 100, 430, 80},
                          {"fine blocks, small screen", blocks(120, 90), 320, 160, 20, 180, 30}};
    for (const Case& c : cases) {
        Picture screen(c.screenWidth, c.screenHeight);
        for (std::uint8_t& v : screen.bytes) v = 200;
        for (std::int32_t y = 0; y < c.shot.height; ++y)
            for (std::int32_t x = 0; x < c.shot.width; ++x)
                for (int k = 0; k < 3; ++k) {
                    const std::uint8_t v =
                        c.shot.bytes[(static_cast<std::size_t>(y) *
                                          static_cast<std::size_t>(c.shot.width) +
                                      static_cast<std::size_t>(x)) *
                                         3 +
                                     static_cast<std::size_t>(k)];
                    // Both copies get the same byte, so the true offset between them is exact: 330
                    // px in the first case and 160 in the second.
                    screen.at(c.left1 + x, c.top + y)[k] = v;
                    screen.at(c.left2 + x, c.top + y)[k] = v;
                }
        const auto pair = locatePicturePair(screen.view());
        ASSERT_TRUE(pair.has_value()) << c.what;
        // The edges may be a pixel off, unlike in the command test, where the printed pair must be
        // exact.
        EXPECT_NEAR(pair->first.left, c.left1, 1) << c.what;
        EXPECT_NEAR(pair->first.top, c.top, 1) << c.what;
        EXPECT_NEAR(pair->first.width, c.shot.width, 1) << c.what;
        EXPECT_NEAR(pair->first.height, c.shot.height, 1) << c.what;
        EXPECT_NEAR(pair->second.left, c.left2, 1) << c.what;
        EXPECT_FALSE(pair->mirrored) << c.what;
    }
}

TEST(LocatePicturePair, FindsAMirroredCopyBelow) {
    const Picture shot = scene(200, 150);
    Picture screen(500, 420);
    for (std::uint8_t& v : screen.bytes) v = 200;
    // Both copies start at column 140. The first ends at row 190 and the second starts at 230,
    // leaving 40 rows of background between them.
    const std::int32_t left = 140, top1 = 40, top2 = 230;
    for (std::int32_t y = 0; y < shot.height; ++y)
        for (std::int32_t x = 0; x < shot.width; ++x)
            for (int k = 0; k < 3; ++k) {
                const std::uint8_t v =
                    shot.bytes[(static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) *
                                   3 +
                               static_cast<std::size_t>(k)];
                screen.at(left + x, top1 + y)[k] = v;
                // Column x of the picture lands at 339 - x, so its left edge is drawn at the right
                // end of the second copy.
                screen.at(left + shot.width - 1 - x, top2 + y)[k] = v;
            }
    const auto pair = locatePicturePair(screen.view());
    ASSERT_TRUE(pair.has_value());
    EXPECT_TRUE(pair->mirrored);
    EXPECT_NEAR(pair->first.left, left, 1);
    EXPECT_NEAR(pair->first.top, top1, 1);
    EXPECT_NEAR(pair->first.width, shot.width, 1);
    EXPECT_NEAR(pair->first.height, shot.height, 1);
    // The second box is given by its own left edge on the screen, not by where the first picture's
    // left column went, so both boxes start at 140.
    EXPECT_NEAR(pair->second.left, left, 1);
    EXPECT_NEAR(pair->second.top, top2, 1);
}

// Smooth noise along one axis: random values every `period`, joined by cosine steps. Repeats
// nowhere, unlike a sum of a few waves.
double smoothNoise(double u, double period, std::uint32_t salt) {
    // With a period of 9, u = 12 gives t = 1.33, so cell 1 and a weight of 0.25: the result is
    // three quarters of value(1) and one quarter of value(2).
    const double t = u / period;
    const double cell = std::floor(t);
    // Gives a fixed number from -1 to just under 1 for each whole cell. Adding 100000 keeps
    // negative cells, which occur because u goes below zero here, from wrapping in the unsigned
    // conversion. The salt gives each layer of noise its own values.
    auto value = [salt](double c) {
        std::uint32_t h =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(c) + 100000) * 2654435761u ^ salt;
        h = (h ^ (h >> 15)) * 0x2c1b3c6du;
        h ^= h >> 12;
        return static_cast<double>(h & 0xffff) / 32768.0 - 1;
    };
    const double w = (1 - std::cos((t - cell) * 3.14159265358979)) / 2;
    return value(cell) * (1 - w) + value(cell + 1) * w;
}

// A background of long, nearly level streaks (blurred grass, brushed metal) with fine grain, and a
// row of identical icons: both match a copy of themselves a long way to the side (along the
// streaks, one icon on), and neither is a picture.
Picture streaksAndIcons(std::int32_t w, std::int32_t h) {
    Picture p(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // Going 16 px right and 1 px down leaves u unchanged, so the streaks match themselves
            // at that shift and its multiples.
            const double u = y - x / 16.0;
            // The weights add up to 2.4, so the channels below stay between 0 and 223 even with
            // the grain added.
            const double f =
                0.6 * smoothNoise(u, 3, 1) + smoothNoise(u, 9, 2) + 0.8 * smoothNoise(u, 25, 3);
            // Hashed from the pixel's own position, the grain does not follow the streaks and
            // differs between places where the streaks agree.
            std::uint32_t grain = static_cast<std::uint32_t>(x) * 73856093u ^
                                  static_cast<std::uint32_t>(y) * 19349663u;
            grain = ((grain ^ (grain >> 13)) * 0x5bd1e995u) >> 29;  // 0-7
            std::uint8_t* px = p.at(x, y);
            px[0] = static_cast<std::uint8_t>(60 + 25 * f + static_cast<double>(grain));
            px[1] = static_cast<std::uint8_t>(120 + 40 * f + static_cast<double>(grain));
            px[2] = static_cast<std::uint8_t>(100 + 35 * f + static_cast<double>(grain));
        }
    const Picture icon = blocks(40, 40);
    // The icons are 40 px wide and 56 px apart, so a shift of 56 lays seven of the eight exactly
    // on their neighbours. The last one ends at column 472, inside the 800 px screen.
    for (std::int32_t n = 0; n < 8; ++n)
        for (std::int32_t y = 0; y < icon.height; ++y)
            for (std::int32_t x = 0; x < icon.width; ++x)
                for (int k = 0; k < 3; ++k)
                    p.at(40 + 56 * n + x, 30 + y)[k] =
                        icon.bytes[(static_cast<std::size_t>(y) * 40 +
                                    static_cast<std::size_t>(x)) *
                                       3 +
                                   static_cast<std::size_t>(k)];
    return p;
}

TEST(LocatePicturePair, NoPairOnStreakedBackgroundAndIcons) {
    const Picture screen = streaksAndIcons(800, 450);
    const auto pair = locatePicturePair(screen.view());
    // The message reads the pair only when the expectation fails, and then the pair has a value.
    EXPECT_FALSE(pair.has_value())
        << pair->first.left << "," << pair->first.top << " " << pair->first.width << "x"
        << pair->first.height << " -> " << pair->second.left << "," << pair->second.top;
}

}  // namespace
}  // namespace spotwise
