// Marking a rectangle: drags, plain clicks, nudges, and what OK writes back.
#include "picker_fixture.h"

namespace spotwise {
namespace {

using Selection = PickerScenario;

// The two cases drag the same rectangle from opposite corners, and both must come out as 100, 50,
// 300, 200. The order of the writes is part of the check: height, width, then x and y of the
// chosen picture.
TEST_F(Selection, WorkedDragEitherWayStoresSizeAndCornerInTheBoxOrder) {
    struct Case {
        int target;
        Point from, to;
        std::vector<std::pair<std::string, std::string>> writes;
    };
    // The second case runs on the same program, so the width and height boxes already hold 200 and
    // 150, yet both writes are still expected as changes.
    const std::vector<Case> cases = {
        {1,
         {300, 200},
         {100, 50},
         {{main_window::heightBox, "150"},
          {main_window::widthBox, "200"},
          {main_window::x1Box, "100"},
          {main_window::y1Box, "50"}}},
        {2,
         {100, 50},
         {300, 200},
         {{main_window::heightBox, "150"},
          {main_window::widthBox, "200"},
          {main_window::x2Box, "100"},
          {main_window::y2Box, "50"}}},
    };
    const ScreenRect other{1, 2, 3, 4};
    for (const Case& c : cases) {
        // The picture that is not the target gets a recognisable rectangle, so that any write to
        // it by OK would show.
        SCOPED_TRACE(c.target);
        (c.target == 1 ? state().picture2Rect : state().picture1Rect) = other;
        BoxChangeRecorder recorder(env, app.events);
        fake().setEventSink(&recorder);
        pick(c.target, [&] {
            drag(c.from, c.to);
            EXPECT_EQ(state().pickerSelection, (ScreenRect{100, 50, 300, 200}));
            clickButton(picker_window::confirmButton);
        });
        // The recorder lives for one round only, so the platform must be pointed back at the
        // program before it is destroyed. A failed assertion inside pick() returns from pick()
        // alone, so this line still runs.
        fake().setEventSink(&app.events);

        EXPECT_EQ(recorder.changes, c.writes);
        EXPECT_EQ(state().pictureWidth, 200);
        EXPECT_EQ(state().pictureHeight, 150);
        EXPECT_EQ(c.target == 1 ? state().picture1Rect : state().picture2Rect,
                  (ScreenRect{100, 50, 300, 200}));
        EXPECT_EQ(c.target == 1 ? state().picture2Rect : state().picture1Rect, other);
        EXPECT_EQ(fake().timerPeriod(mainControl(main_window::statusTimer)), 0);
        EXPECT_TRUE(fake().isVisible(windowRef(WindowId::Main)));
    }
}

// A press and release on one point, with no move between, must not count as a new selection. The
// whole canvas is compared with its earlier pixels, so a leftover outline or magnifier anywhere
// would fail.
TEST_F(Selection, ReleaseOnThePressPointChangesNothing) {
    pick(1, [&] {
        drag({100, 50}, {300, 200});
        const PixelImage before = canvasPixels();
        const ScreenRect panelBefore = fake().controlRect(panel());

        fake().mousePress(canvas(), 400, 300);
        fake().mouseRelease(canvas(), 400, 300);

        EXPECT_FALSE(state().dragging);
        EXPECT_EQ(state().pickerSelection, (ScreenRect{100, 50, 300, 200}));
        EXPECT_EQ(canvasPixels().pixels, before.pixels);
        EXPECT_TRUE(fake().isVisible(panel()));
        EXPECT_EQ(fake().controlRect(panel()), panelBefore);
        clickButton(picker_window::exitButton);
    });
}

// The drag first spans a real rectangle and then returns to the column where it began. The release
// does not undo that last move: the selection keeps zero width, from y 50 to 220, and the arrow
// panel stays hidden.
TEST_F(Selection, DragEndingOnThePressColumnKeepsTheLastMove) {
    pick(1, [&] {
        fake().mousePress(canvas(), 100, 50);
        fake().mouseMove(canvas(), 300, 200);
        fake().mouseMove(canvas(), 100, 220);
        fake().mouseRelease(canvas(), 100, 220);

        EXPECT_EQ(state().pickerSelection, (ScreenRect{100, 50, 100, 220}));
        EXPECT_FALSE(fake().isVisible(panel()));
        // The last move's outline stays: with equal x it is the two columns 99 and 100.
        const PixelImage shown = canvasPixels();
        EXPECT_EQ(shown.at(99, 120), kOutlineDrawn);
        EXPECT_EQ(shown.at(100, 120), kOutlineDrawn);
        EXPECT_EQ(shown.at(101, 120), dimmed(desktop(101, 120)));
        // This point lay on the top edge of the outline drawn for the first move, to (300, 200).
        EXPECT_EQ(shown.at(200, 50), dimmed(desktop(200, 50)));  // the earlier outline is gone
        chooseFromPopup(picker_window::menuConfirm);
    });
    // A zero width is stored like any other size: 100 - 100 gives "0" and 220 - 50 gives "170".
    EXPECT_EQ(boxes(), (std::vector<std::string>{"0", "170", "100", "50", "", ""}));
}

TEST_F(Selection, EachArrowButtonNudgesByOnePixelAndMovesThePanel) {
    const ScreenRect start{100, 50, 300, 200};
    // The first four buttons shift the whole rectangle. The last four move only its right or
    // bottom edge, so the top left corner stays at 100, 50.
    const std::vector<std::pair<const char*, ScreenRect>> nudges = {
        {picker_window::leftButton, {99, 50, 299, 200}},       // ←
        {picker_window::rightButton, {101, 50, 301, 200}},     // →
        {picker_window::upButton, {100, 49, 300, 199}},        // ↑
        {picker_window::downButton, {100, 51, 300, 201}},      // ↓
        {picker_window::tallerButton, {100, 50, 300, 201}},    // 高↓
        {picker_window::widerButton, {100, 50, 301, 200}},     // 宽→
        {picker_window::lessTallButton, {100, 50, 300, 199}},  // 高↑
        {picker_window::narrowerButton, {100, 50, 299, 200}},  // 宽←
    };
    pick(1, [&] {
        drag({100, 50}, {300, 200});
        for (const auto& [button, expected] : nudges) {
            SCOPED_TRACE(button);
            // Put back before each click so that the nudges do not add up and every expected
            // rectangle is one step from the same start.
            state().pickerSelection = start;
            clickButton(button);
            EXPECT_EQ(state().pickerSelection, expected);
            EXPECT_TRUE(fake().isVisible(panel()));
            const ScreenRect placed = fake().controlRect(panel());
            // The panel follows the selection's bottom right corner: its left edge lies 175 left
            // of the right edge and its top one pixel below the bottom. After a nudge to the left,
            // 299 and 200 put it at 124, 201.
            EXPECT_EQ(placed.left, expected.right - 175);
            EXPECT_EQ(placed.top, expected.bottom + 1);
        }
        clickButton(picker_window::exitButton);
    });
}

// Unlike the single nudges, these add up: two steps wider and one less tall turn 200 by 150 into
// 202 by 149. OK must store the nudged rectangle, not the one that was dragged.
TEST_F(Selection, WorkedNudgesThenOk) {
    pick(2, [&] {
        drag({100, 50}, {300, 200});
        clickButton(picker_window::widerButton);
        clickButton(picker_window::widerButton);
        clickButton(picker_window::lessTallButton);
        EXPECT_EQ(state().pickerSelection, (ScreenRect{100, 50, 302, 199}));
        clickButton(picker_window::confirmButton);
    });
    EXPECT_EQ(state().pictureWidth, 202);
    EXPECT_EQ(state().pictureHeight, 149);
    EXPECT_EQ(state().picture2Rect, (ScreenRect{100, 50, 302, 199}));
    EXPECT_EQ(boxes(), (std::vector<std::string>{"202", "149", "", "", "100", "50"}));
}

}  // namespace
}  // namespace spotwise
