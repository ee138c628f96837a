/*
 * Covers the two halves of stepping through snap targets: nextSnapIndex picks the next index with
 * wrap-around, and snapTargets turns a picture pair into the screen rectangles such an index can
 * select.
 */
#include "picker/snap_order.h"

#include <gtest/gtest.h>

namespace spotwise {
namespace {

TEST(SnapOrder, TabWrapsForwardsAndShiftTabBackwards) {
    struct Case {
        int current, count;
        bool forwards;
        int expected;
    };
    // An index of -1 means nothing is chosen yet: forwards starts at 0, backwards at count - 1. A
    // stale index such as 5 of 2 restarts at 0, and a count of 0 gives -1.
    const Case cases[] = {
        {-1, 2, true, 0}, {0, 2, true, 1},   {1, 2, true, 0}, {-1, 2, false, 1}, {1, 2, false, 0},
        {0, 2, false, 1}, {-1, 0, true, -1}, {5, 2, true, 0}, {0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.count << " " << c.forwards);
        EXPECT_EQ(nextSnapIndex(c.current, c.count, c.forwards), c.expected);
    }
}

TEST(SnapOrder, TargetsAreThePairsBoxesOnTheScreenFirstCopyFirst) {
    PicturePair pair;
    pair.first = {10, 20, 200, 150};
    pair.second = {300, 20, 200, 150};
    // Boxes hold position and size, targets hold edges: left is 10 - 1280 = -1270 and right is
    // -1270 + 200 = -1070.
    const std::vector<ScreenRect> targets = snapTargets(pair, {-1280, 100});
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], (ScreenRect{-1270, 120, -1070, 270}));
    EXPECT_EQ(targets[1], (ScreenRect{-980, 120, -780, 270}));
    EXPECT_TRUE(snapTargets(std::nullopt, {0, 0}).empty());
}

}  // namespace
}  // namespace spotwise
