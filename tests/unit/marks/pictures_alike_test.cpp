/*
 * Exercises two judgements made from pixels alone: whether two boxes in one snapshot show the same
 * picture, and whether a later capture shows a new one. The pictures are painted from functions of
 * x and y, so a test alters a picture by altering its function. The likeness result has three
 * outcomes: empty for no match, false for a match as it stands and true for a mirrored match. An
 * answer of false is therefore still a match, which is why the tests compare it with a full
 * optional.
 */
#include "marks/pictures_alike.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "marks/picture_fingerprint.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

using PixelFn = std::function<Colour(int x, int y)>;

// Asks the function for each pixel and stores the three channels in order, blue first, so {0, 0,
// 255} is red. Rows are found through pictureRow, which leaves their layout to that helper.
// Channels are narrowed to a byte, so the function must return 0 to 255.
Bytes picture(int width, int height, const PixelFn& pixel) {
    Bytes bytes = makePictureBytes(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pictureRow(bytes, y);
        for (int x = 0; x < width; ++x) {
            const Colour c = pixel(x, y);
            for (int i = 0; i < 3; ++i) row[x * 3 + i] = static_cast<std::uint8_t>(c[i]);
        }
    }
    return bytes;
}

// A busy picture: smooth enough that a block of 4 px has a meaningful mean.
Colour scene(int x, int y) {
    return {(x * 7 + y * 3) % 256, (x * x / 13 + y * 5) % 256, ((x / 9) * (y / 7) * 37) % 256};
}

constexpr int kWidth = 120, kHeight = 90;

// Two copies of the scene on a grey snapshot: picture 1 at (10, 10), picture 2 at (200, 10),
// drawn by `second` (given picture coordinates).
Bytes snapshot(const std::function<Colour(int, int)>& second) {
    return picture(400, 120, [&](int x, int y) -> Colour {
        if (y >= 10 && y < 10 + kHeight && x >= 10 && x < 10 + kWidth) return scene(x - 10, y - 10);
        if (y >= 10 && y < 10 + kHeight && x >= 200 && x < 200 + kWidth)
            return second(x - 200, y - 10);
        return {128, 128, 128};
    });
}

const ScreenRect kFirst{10, 10, 10 + kWidth, 10 + kHeight};
const ScreenRect kSecond{200, 10, 200 + kWidth, 10 + kHeight};

TEST(PicturesLookAlike, SamePictureWithDifferencesAndNoiseOrMirrored) {
    const Bytes same = snapshot([](int x, int y) {
        Colour c = scene(x, y);
        if (x > 20 && x < 40 && y > 20 && y < 35) c = {0, 0, 255};  // a planted difference
        // The cap prevents wrapping: 253 plus noise of 5 would be 258 and end up as 2, a far
        // larger change than noise.
        c[0] = std::min(255, c[0] + (x + y) % 7);                   // noise
        return c;
    });
    EXPECT_EQ(picturesLookAlike(same, kFirst, kSecond), std::optional<bool>(false));

    // Column 0 shows the scene's column 119, and column 119 shows column 0.
    const Bytes mirrored = snapshot([](int x, int y) { return scene(kWidth - 1 - x, y); });
    EXPECT_EQ(picturesLookAlike(mirrored, kFirst, kSecond), std::optional<bool>(true));
}

TEST(PicturesLookAlike, NothingForOtherPicturesPlainAreasOrBoxesThatDoNotFit) {
    // Swapping x and y keeps the texture as busy as before but gives a different picture, so being
    // detailed is not enough to match.
    const Bytes other = snapshot([](int x, int y) { return scene(y, x); });
    EXPECT_FALSE(picturesLookAlike(other, kFirst, kSecond));

    const Bytes plain = picture(400, 120, [](int, int) { return Colour{40, 40, 40}; });
    EXPECT_FALSE(picturesLookAlike(plain, kFirst, kSecond));

    const Bytes same = snapshot(scene);
    // The second box lies within the snapshot but is 91 px high against 90, and boxes of different
    // sizes are not compared.
    EXPECT_FALSE(picturesLookAlike(same, kFirst, {200, 10, 200 + kWidth, 11 + kHeight}));
    EXPECT_FALSE(picturesLookAlike(same, {10, 10, 30, 30}, {200, 10, 220, 30}));  // too small
    // This box would end at x 470 in a snapshot 400 px wide; the next one starts 5 px left of it.
    EXPECT_FALSE(picturesLookAlike(same, kFirst, {350, 10, 350 + kWidth, 10 + kHeight}));
    EXPECT_FALSE(picturesLookAlike(same, {-5, 10, kWidth - 5, 10 + kHeight}, kSecond));

    Bytes cut = same;
    cut.resize(cut.size() / 2);  // claims more rows than it holds
    EXPECT_FALSE(picturesLookAlike(cut, kFirst, kSecond));
    EXPECT_FALSE(picturesLookAlike(Bytes{'B', 'M'}, kFirst, kSecond));
}

TEST(PictureFingerprint, ANewPictureChangesItButMarksAndASmallChangeDoNot) {
    // The area and marks are in screen coordinates, while the capture starts at the area's corner.
    // The mark is thus at 20..60 by 20..50 in the capture. The red block painted below is larger,
    // 15..65 by 0..55, because a mark's outline and tag reach beyond its box.
    const ScreenRect area{200, 10, 200 + kWidth, 10 + kHeight};
    const std::vector<Mark> marks{{{220, 30, 260, 60}, 1}};
    const Bytes before = picture(kWidth, kHeight, scene);
    const PictureFingerprint print = pictureFingerprint(before, area, marks);

    // The marks window drawn into the capture, and a circle the game drew elsewhere.
    const Bytes marked = picture(kWidth, kHeight, [](int x, int y) -> Colour {
        if (x >= 15 && x < 65 && y >= 0 && y < 55) return {0, 0, 255};
        if (x >= 90 && x < 100 && y >= 70 && y < 80) return {255, 255, 255};
        return scene(x, y);
    });
    EXPECT_FALSE(picturesChanged(print, pictureFingerprint(marked, area, marks)));

    const Bytes next = picture(kWidth, kHeight, [](int x, int y) { return scene(y * 2, x); });
    EXPECT_TRUE(picturesChanged(print, pictureFingerprint(next, area, marks)));
    // A capture that yields no picture counts as changed, not as unchanged.
    EXPECT_TRUE(picturesChanged(print, pictureFingerprint(Bytes{}, area, marks)));
}

}  // namespace
}  // namespace spotwise
