#include "scenarios/overlay/overlay_test_support.h"

namespace spotwise {
namespace {

using ClickThrough = Comparison;

TEST_F(ClickThrough, ClickOnTheShownOverlayReachesTheGame30MsLater) {
    fake.click(mainRef(main_window::startButton));
    fake.advance(400);
    ASSERT_TRUE(overlayShown());
    // (100, 100) in the picture box is screen point (200, 250).
    fake.mouseRelease(kPictureBox, 100, 100);
    ASSERT_EQ(fake.clickLog().size(), 1u);
    const auto& click = fake.clickLog()[0];
    EXPECT_EQ(click.at, (Point{200, 250}));
    EXPECT_EQ(click.time, 430);
    EXPECT_FALSE(click.deliveredToProgram);  // the overlay was out of the way
    EXPECT_EQ(fake.now(), 460);
    EXPECT_FALSE(overlayShown());
    // The next tick finds it hidden and shows it again.
    fake.advance(340);
    EXPECT_TRUE(overlayShown());
}

TEST_F(ClickThrough, TheClickGoesWhereTheCursorIsAfterTheFirstWait) {
    fake.click(mainRef(main_window::startButton));
    fake.advance(400);
    fake.post(10, [this] { fake.setCursor(300, 300); });
    fake.mouseRelease(kPictureBox, 100, 100);
    ASSERT_EQ(fake.clickLog().size(), 1u);
    EXPECT_EQ(fake.clickLog()[0].at, (Point{300, 300}));
}

TEST_F(ClickThrough, ATickInTheFirstWaitShowsTheOverlayAndTheClickComesBackNested) {
    fake.click(mainRef(main_window::startButton));
    fake.advance(780);  // shown since 400, the next tick is due at 800
    ASSERT_TRUE(overlayShown());
    fake.mouseRelease(kPictureBox, 100, 100);
    // 810: the tick at 800 showed the overlay again, so the click lands on it and the pass runs
    // once more; 840: that inner click reaches the game.
    ASSERT_EQ(fake.clickLog().size(), 2u);
    EXPECT_EQ(fake.clickLog()[0].time, 810);
    EXPECT_TRUE(fake.clickLog()[0].deliveredToProgram);
    EXPECT_EQ(fake.clickLog()[1].time, 840);
    EXPECT_FALSE(fake.clickLog()[1].deliveredToProgram);
    EXPECT_EQ(fake.clickLog()[1].at, (Point{200, 250}));
    EXPECT_EQ(fake.now(), 900);
    EXPECT_FALSE(overlayShown());
}

}  // namespace
}  // namespace spotwise
