/*
 * Turns differences given in picture coordinates into numbered boxes on the screen, and ranks
 * differences for hints. The result lists the boxes over picture 1 first and then those over
 * picture 2, and both boxes of a pair carry the same number.
 */
#include "marks/mark_placement.h"

#include <gtest/gtest.h>

namespace spotwise {
namespace {

TEST(MarksOnScreen, EachDifferenceOverBothPicturesAtTheSamePlaceOrMirrored) {
    const ScreenRect first{100, 50, 300, 200}, second{400, 50, 600, 200};
    const std::vector<Mark> found{{{10, 20, 30, 25}, 1}, {{190, 0, 200, 150}, 2}};

    const std::vector<Mark> plain = marksOnScreen({first, second, false}, found);
    const std::vector<Mark> plainWanted{{{110, 70, 130, 75}, 1},
                                        {{290, 50, 300, 200}, 2},
                                        {{410, 70, 430, 75}, 1},
                                        {{590, 50, 600, 200}, 2}};
    EXPECT_EQ(plain, plainWanted);

    // Mirrored: a box at x 10..30 of a 200 px picture shows at 170..190 in picture 2.
    const std::vector<Mark> mirrored = marksOnScreen({first, second, true}, found);
    // The second difference, x 190 to 200, touches the right edge of picture 1, so mirrored it
    // becomes 0 to 10, which is 400 to 410 on the screen.
    const std::vector<Mark> mirroredWanted{{{110, 70, 130, 75}, 1},
                                           {{290, 50, 300, 200}, 2},
                                           {{570, 70, 590, 75}, 1},
                                           {{400, 50, 410, 200}, 2}};
    EXPECT_EQ(mirrored, mirroredWanted);
}

TEST(MarksOnScreen, BoxesAreClippedToThePictureAndEmptyOnesDropped) {
    const ScreenRect first{0, 0, 100, 80}, second{0, 100, 100, 180};
    // Mark 1 is cut to 0..10 by 70..80. Mark 2 starts at 100, just past the last column, and mark
    // 3 has no width, so both vanish.
    const std::vector<Mark> found{
        {{-5, 70, 10, 90}, 1}, {{100, 10, 120, 20}, 2}, {{5, 5, 5, 9}, 3}};
    const std::vector<Mark> wanted{{{0, 70, 10, 80}, 1}, {{0, 170, 10, 180}, 1}};
    EXPECT_EQ(marksOnScreen({first, second, false}, found), wanted);
}

TEST(HintOrder, LargestFirstAndEqualAreasInReadingOrder) {
    // The areas are 25, 200, 100, 100 and 2. Indexes 2 and 3 tie, and the higher one on the screen
    // goes first.
    const std::vector<ScreenRect> differences{
        {0, 0, 5, 5}, {10, 0, 30, 10}, {0, 20, 10, 30}, {40, 40, 50, 50}, {0, 50, 2, 51}};
    EXPECT_EQ(hintOrder(differences), (std::vector<std::size_t>{1, 2, 3, 0, 4}));
    EXPECT_TRUE(hintOrder({}).empty());
}

}  // namespace
}  // namespace spotwise
