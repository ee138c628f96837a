/*
 * Checks the rectangles that make up one mark, its number tag, and the bounds that enclose several
 * marks.
 */
#include "platform/marks_shape.h"

#include <gtest/gtest.h>

namespace spotwise {
namespace {

TEST(MarkShape, OutlineAndInnerLineSurroundTheBoxWithoutCoveringIt) {
    const MarkShape shape = markShape({{100, 100, 120, 110}, 7});
    // Red from 3 px outside the box to 1 px outside it, white on the 1 px just outside.
    EXPECT_EQ(shape.outline[0], (ScreenRect{97, 97, 123, 99}));
    EXPECT_EQ(shape.outline[1], (ScreenRect{97, 111, 123, 113}));
    EXPECT_EQ(shape.inner[0], (ScreenRect{99, 99, 121, 100}));
    // The upright piece spans only the box's own height, 100 to 110; the corners belong to the top
    // and bottom pieces.
    EXPECT_EQ(shape.inner[3], (ScreenRect{120, 100, 121, 110}));
    for (const auto* side : {&shape.outline, &shape.inner})
        for (const ScreenRect& r : *side)
            EXPECT_FALSE(r.left < 120 && r.right > 100 && r.top < 110 && r.bottom > 100);
    EXPECT_EQ(shape.label, "7");
    EXPECT_EQ(shape.tag.bottom, 97);  // above the outline
    EXPECT_EQ(shape.tag.left, 97);
}

TEST(MarkShape, TagGoesBelowWhenThereIsNoRoomAboveAndBoundsHoldEverything) {
    const std::vector<Mark> marks{{{5, 2, 15, 12}, 12}, {{200, 300, 210, 310}, 3}};
    const MarkShape top = markShape(marks[0]);
    // Above, the tag would have to end at 2 - 3 = -1, off the screen, so it starts where the
    // outline ends below: 12 + 3 = 15.
    EXPECT_EQ(top.tag.top, 15);
    EXPECT_EQ(top.label, "12");
    const ScreenRect bounds = marksBounds(marks);
    // Each bound is the outermost box edge moved out by the 3 px of outline: 5 - 3, 2 - 3, 210 + 3
    // and 310 + 3.
    EXPECT_EQ(bounds.left, 2);
    EXPECT_EQ(bounds.top, -1);
    EXPECT_EQ(bounds.right, 213);
    EXPECT_EQ(bounds.bottom, 313);
    EXPECT_EQ(marksBounds({}), ScreenRect{});
}

}  // namespace
}  // namespace spotwise
