#include <gtest/gtest.h>

#include "picker/selection_rect.h"

namespace spotwise {
namespace {

TEST(SelectionGeometry, ADragGivesOrderedCornersFromEveryDirection) {
    const Point press{100, 50};
    const struct {
        int x, y;
        ScreenRect expected;
    } cases[] = {
        {300, 200, {100, 50, 300, 200}},  // down and right
        {20, 10, {20, 10, 100, 50}},      // up and left
        {300, 10, {100, 10, 300, 50}},    // up and right
        {20, 200, {20, 50, 100, 200}},    // down and left
        {100, 200, {100, 50, 100, 200}},  // on the press point's column: zero width
        {300, 50, {100, 50, 300, 50}},    // on its row: zero height
        {-5, -7, {-5, -7, 100, 50}},      // off the screen: nothing is clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(normaliseSelection(press, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(SelectionGeometry, EachNudgeChangesOnePixel) {
    const ScreenRect s{100, 50, 300, 200};
    const std::pair<Nudge, ScreenRect> cases[] = {
        {Nudge::Left, {99, 50, 299, 200}},
        {Nudge::Right, {101, 50, 301, 200}},
        {Nudge::Up, {100, 49, 300, 199}},
        {Nudge::Down, {100, 51, 300, 201}},
        {Nudge::Taller, {100, 50, 300, 201}},
        {Nudge::Wider, {100, 50, 301, 200}},
        {Nudge::LessTall, {100, 50, 300, 199}},
        {Nudge::Narrower, {100, 50, 299, 200}},
        // Not one of the eight: nothing changes.
        {static_cast<Nudge>(0), s},
        {static_cast<Nudge>(9), s},
    };
    for (const auto& [nudge, expected] : cases)
        EXPECT_EQ(nudgedSelection(s, nudge), expected) << static_cast<int>(nudge);
}

TEST(SelectionGeometry, NudgesMayShrinkASelectionBelowZero) {
    ScreenRect s{10, 10, 11, 11};
    for (int i = 0; i < 3; ++i) s = nudgedSelection(s, Nudge::Narrower);
    s = nudgedSelection(s, Nudge::LessTall);
    EXPECT_EQ(s, (ScreenRect{10, 10, 8, 10}));
}

TEST(SelectionGeometry, TheArrowPanelHangsBelowTheSelectionsRightEdge) {
    EXPECT_EQ(arrowPanelPlace({100, 50, 300, 200}, 175), (Point{125, 201}));
    // A selection narrower than the panel pushes it left of the selection.
    EXPECT_EQ(arrowPanelPlace({100, 50, 110, 60}, 175), (Point{-65, 61}));
}

}  // namespace
}  // namespace spotwise
