/*
 * Runs key codes with modifier bits through two functions: keyNudgedSelection, which gives back
 * the changed rectangle or nothing, and pickerKeyAction, which names what a press means without
 * touching a rectangle. The two must agree on which presses are nudges, so arrows with Ctrl and
 * Shift are checked on both sides. Rectangles are left, top, right, bottom.
 */
#include "picker/picker_keys.h"

#include <gtest/gtest.h>

namespace spotwise {
namespace {

using namespace keys;

TEST(PickerKeys, ArrowsMoveOrResizeByOneOrTenPixels) {
    const ScreenRect s{100, 50, 300, 200};
    struct Case {
        int key, modifiers;
        ScreenRect expected;
    };
    // Shift raises the step from 1 to 10 and combines with Ctrl: Ctrl+Shift+Up takes the bottom
    // edge from 200 to 190 and leaves the top at 50.
    const Case cases[] = {
        {kLeft, 0, {99, 50, 299, 200}},
        {kRight, 0, {101, 50, 301, 200}},
        {kUp, 0, {100, 49, 300, 199}},
        {kDown, 0, {100, 51, 300, 201}},
        {kLeft, kShift, {90, 50, 290, 200}},
        {kDown, kShift, {100, 60, 300, 210}},
        // Ctrl: the top-left corner stays, the right or bottom edge moves.
        {kRight, kCtrl, {100, 50, 301, 200}},
        {kLeft, kCtrl, {100, 50, 299, 200}},
        {kDown, kCtrl, {100, 50, 300, 201}},
        {kUp, kCtrl | kShift, {100, 50, 300, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.modifiers);
        EXPECT_EQ(keyNudgedSelection(s, c.key, c.modifiers), c.expected);
    }
}

TEST(PickerKeys, ShrinkingStopsAtOnePixelAndMovingIsNotClamped) {
    // A full step of 10 would put the right edge at 5, left of the left edge; it stops at 10 + 1 =
    // 11 instead.
    EXPECT_EQ(keyNudgedSelection({10, 10, 15, 13}, kLeft, kCtrl | kShift),
              (ScreenRect{10, 10, 11, 13}));
    EXPECT_EQ(keyNudgedSelection({10, 10, 15, 13}, kUp, kCtrl | kShift),
              (ScreenRect{10, 10, 15, 11}));
    // Already empty (a click's selection): left as it is, never turned inside out further.
    EXPECT_EQ(keyNudgedSelection({10, 10, 10, 10}, kLeft, kCtrl), (ScreenRect{10, 10, 10, 10}));
    // Moving may take the selection off the screen, as the arrow buttons do.
    EXPECT_EQ(keyNudgedSelection({0, 0, 5, 5}, kLeft, kShift), (ScreenRect{-10, 0, -5, 5}));
}

TEST(PickerKeys, OtherKeysAndChordsAreNoNudge) {
    const ScreenRect s{1, 2, 3, 4};
    // Alt turns even an arrow into no nudge, so the result is empty rather than an unchanged
    // rectangle.
    EXPECT_FALSE(keyNudgedSelection(s, kLeft, kAlt));
    EXPECT_FALSE(keyNudgedSelection(s, 'A', 0));
    EXPECT_FALSE(keyNudgedSelection(s, kTab, 0));

    EXPECT_EQ(pickerKeyAction(kEnter, 0), PickerKeyAction::Confirm);
    EXPECT_EQ(pickerKeyAction(kEnter, kCtrl), PickerKeyAction::None);
    EXPECT_EQ(pickerKeyAction(kTab, 0), PickerKeyAction::SnapNext);
    EXPECT_EQ(pickerKeyAction(kTab, kShift), PickerKeyAction::SnapPrevious);
    EXPECT_EQ(pickerKeyAction(kTab, kCtrl), PickerKeyAction::None);
    EXPECT_EQ(pickerKeyAction(kDown, kCtrl | kShift), PickerKeyAction::Nudge);
    // 27 is Escape, which has no action in this mapping.
    EXPECT_EQ(pickerKeyAction(27, 0), PickerKeyAction::None);
}

}  // namespace
}  // namespace spotwise
