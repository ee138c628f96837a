// Opening and closing the picker: when it opens, what it shows first, and every way out.
#include "picker_fixture.h"

namespace spotwise {
namespace {

using Opening = PickerScenario;

// The comparison is started first, and the overlay window's presence shows that it runs. Both pick
// buttons still accept the click, so the refusal shows only in its results: no picker window, the
// main window still visible and no pick target set.
TEST_F(Opening, IsRefusedWhileComparisonRuns) {
    ASSERT_TRUE(fake().click(mainControl(main_window::startButton)));
    ASSERT_TRUE(fake().isWindowCreated(WindowId::Overlay));
    for (const char* button : {main_window::pickPicture1Button, main_window::pickPicture2Button}) {
        // No modal script is queued: a picker that opened would stay open and fail the test.
        EXPECT_TRUE(fake().click(mainControl(button)));
        EXPECT_FALSE(fake().isWindowCreated(WindowId::Picker));
        EXPECT_TRUE(fake().isVisible(windowRef(WindowId::Main)));
        EXPECT_EQ(state().pickTarget, PickTarget::None);
    }
}

TEST_F(Opening, CoversTheScreenWithTheDimmedSnapshotAndOkAtOnceStoresZeros) {
    // Read before the click that opens the picker, so the difference taken inside the script
    // covers the whole set-up, which must take at least 100 on the fake clock.
    const std::int64_t openedAt = fake().now();
    pick(1, [&] {
        EXPECT_FALSE(fake().isVisible(windowRef(WindowId::Main)));
        EXPECT_EQ(state().pickTarget, PickTarget::Picture1);
        EXPECT_GE(fake().now() - openedAt, 100);
        const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
        EXPECT_EQ(fake().controlRect(windowRef(WindowId::Picker)), whole);
        EXPECT_EQ(fake().controlRect(canvas()), whole);
        EXPECT_FALSE(fake().isVisible(panel()));

        const PixelImage shown = canvasPixels();
        ASSERT_EQ(shown.width, kScreenWidth);
        ASSERT_EQ(shown.height, kScreenHeight);
        // The points take in both extreme corners, so a snapshot that is short or shifted shows
        // up. Dark channels must stop at 0: the desktop at (3, 2) is (21, 10, 7) and dims to
        // black, while (320, 240) is (192, 176, 32) and dims to (142, 126, 0).
        for (Point p : {Point{0, 0}, Point{3, 2}, Point{320, 240}, Point{639, 479}})
            EXPECT_EQ(shown.at(p.x, p.y), dimmed(desktop(p.x, p.y))) << p.x << "," << p.y;

        // The arrow panel is hidden, so the popup menu is the only way to OK.
        fake().rightRelease(canvas(), 200, 150);
        ASSERT_TRUE(fake().openPopupMenu());
        EXPECT_EQ(fake().openPopupMenu()->menu, picker_window::holderMenu);
        // The menu opens 3 pixels right of and below the release point, here (200, 150).
        EXPECT_EQ(fake().openPopupMenu()->at, (Point{203, 153}));
        ASSERT_TRUE(fake().chooseMenuItem(picker_window::menuConfirm));
    });
    EXPECT_TRUE(fake().isVisible(windowRef(WindowId::Main)));
    // With no selection made the rectangle is all zeros, and OK still writes it: size and corner
    // become "0" for picture 1, while the boxes of picture 2's corner stay empty.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"0", "0", "0", "0", "", ""}));
    EXPECT_EQ(state().picture1Rect, ScreenRect{});
    EXPECT_EQ(state().pictureWidth, 0);
    EXPECT_EQ(state().pictureHeight, 0);
    EXPECT_EQ(fake().timerPeriod(mainControl(main_window::statusTimer)), 0);
}

// Each way out runs after a real selection, so empty boxes and zero sizes prove that leaving
// discards it for the picture. The status timer keeps its period of 300 here, whereas after OK it
// reads 0.
TEST_F(Opening, EveryWayOutStoresNothingAndShowsTheMainWindow) {
    const std::vector<std::function<void()>> ways = {
        [this] { EXPECT_TRUE(fake().pressEsc(WindowId::Picker)); },
        [this] { clickButton(picker_window::exitButton); },
        [this] { chooseFromPopup(picker_window::menuExit); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        pick(2, [&] {
            // The left edge differs in each round (100, 101, 102), because the program lives on
            // between rounds and a selection left from the round before would otherwise pass the
            // last check.
            drag({100 + static_cast<int>(i), 50}, {300, 200});
            ways[i]();
        });
        EXPECT_TRUE(fake().isVisible(windowRef(WindowId::Main)));
        EXPECT_EQ(boxes(), std::vector<std::string>(6, ""));
        EXPECT_EQ(state().picture2Rect, ScreenRect{});
        EXPECT_EQ(state().pictureWidth, 0);
        EXPECT_EQ(state().pictureHeight, 0);
        EXPECT_EQ(fake().timerPeriod(mainControl(main_window::statusTimer)), 300);
        // The selection itself is kept for the next opening.
        EXPECT_EQ(state().pickerSelection, (ScreenRect{100 + static_cast<int>(i), 50, 300, 200}));
    }
}

TEST_F(Opening, ALaterOpeningStartsCleanOnAFreshSnapshotAndKeepsTheSelection) {
    // The first opening ends through the popup menu in the middle of a drag.
    pick(1, [&] {
        drag({100, 50}, {300, 200});
        // A press and a move with no release: the move already replaces the finished selection by
        // 10, 10, 20, 20, and the drag is still under way when the menu closes the picker.
        fake().mousePress(canvas(), 10, 10);
        fake().mouseMove(canvas(), 20, 20);
        chooseFromPopup(picker_window::menuExit);
    });
    ASSERT_EQ(state().pickerSelection, (ScreenRect{10, 10, 20, 20}));
    // The flag outlives the window, which is the precondition for the next opening: only then does
    // finding it false there prove that opening resets it.
    ASSERT_TRUE(state().dragging);

    const auto otherDesktop = [](int x, int y) { return rgb(255 - (x & 0xFF), 90, y & 0xFF); };
    fake().setScreen(kScreenWidth, kScreenHeight, otherDesktop);
    pick(2, [&] {
        EXPECT_FALSE(state().dragging);
        EXPECT_FALSE(fake().isVisible(panel()));
        // A move without a press draws nothing: the canvas is the new dimmed snapshot alone.
        fake().mouseMove(canvas(), 200, 100);
        const PixelImage shown = canvasPixels();
        for (int y = 0; y < kScreenHeight; y += 7)
            for (int x = 0; x < kScreenWidth; x += 3)
                ASSERT_EQ(shown.at(x, y), dimmed(otherDesktop(x, y))) << x << "," << y;
        EXPECT_EQ(state().pickerSelection, (ScreenRect{10, 10, 20, 20}));
        chooseFromPopup(picker_window::menuConfirm);
    });
    // The kept selection can be confirmed without a new drag. It gives a 10 by 10 size and the
    // corner 10, 10 for picture 2, and picture 1's corner boxes stay empty because the first
    // opening was left without OK.
    EXPECT_EQ(state().picture2Rect, (ScreenRect{10, 10, 20, 20}));
    EXPECT_EQ(boxes(), (std::vector<std::string>{"10", "10", "", "", "10", "10"}));
}

TEST_F(Opening, ProgramEndingDuringTheSetUpWaitLeavesTheReleasedStateAlone) {
    // The program ends at 50, inside the wait of at least 100 that opening takes, so the click
    // returns with the program gone. The picker must not be created after that, and teardown must
    // have run exactly once.
    fake().post(50, [this] { fake().endProgram(0); });
    EXPECT_TRUE(fake().click(mainControl(main_window::pickPicture1Button)));
    EXPECT_TRUE(fake().ended());
    EXPECT_EQ(fake().teardownRuns(), 1);
    EXPECT_FALSE(fake().isWindowCreated(WindowId::Picker));
}

}  // namespace
}  // namespace spotwise
