/*
 * Runs the comparison from its buttons and checks the overlay as the fake clock advances. Starting
 * creates the overlay hidden; at the default period of 400 ms it then alternates between shown and
 * hidden. A showing lays a new capture of picture 2 over picture 1, so a repainted screen or a
 * changed parameter appears at the next showing. Since a screen pixel's colour encodes its
 * position, reading single pixels is enough to tell where a capture was taken.
 */
#include "overlay/comparison.h"

#include "scenarios/overlay/overlay_test_support.h"

namespace spotwise {
namespace {

TEST_F(Comparison, OverlayAlternatesWithFreshCapturesOfPictureTwo) {
    ASSERT_TRUE(fake.click(mainRef(main_window::startButton)));
    EXPECT_EQ(statusPane(), gbk("正在运行中..."));
    ASSERT_TRUE(fake.isWindowCreated(WindowId::Overlay));
    EXPECT_FALSE(overlayShown());

    fake.advance(399);
    EXPECT_FALSE(overlayShown());
    fake.advance(1);
    ASSERT_TRUE(overlayShown());
    // Picture 1's corner (100, 150) plus the size 300 x 200. The picture box is measured from the
    // overlay's own corner, so it starts at (0, 0).
    EXPECT_EQ(fake.controlRect(kOverlay), (ScreenRect{100, 150, 400, 350}));
    EXPECT_EQ(fake.controlRect(kPictureBox), (ScreenRect{0, 0, 300, 200}));
    EXPECT_TRUE(fake.isTopmost(WindowId::Overlay));
    Bytes picture = overlayPicture();
    EXPECT_EQ(picture, app.state.overlayPicture);
    ASSERT_EQ(pictureWidth(picture), 300);
    ASSERT_EQ(pictureHeight(picture), 200);
    EXPECT_EQ(picturePixel(picture, 0, 0), screenPixel(500, 150));
    // The last pixel of picture 2: 500 + 300 - 1 = 799 and 150 + 200 - 1 = 349.
    EXPECT_EQ(picturePixel(picture, 299, 199), screenPixel(799, 349));

    fake.advance(400);
    EXPECT_FALSE(overlayShown());

    paintScreen(1);  // the game changed: the next showing holds a new capture
    fake.advance(400);
    ASSERT_TRUE(overlayShown());
    picture = overlayPicture();
    EXPECT_EQ(picturePixel(picture, 0, 0), screenPixel(500, 150, 1));
    EXPECT_EQ(picturePixel(picture, 299, 199), screenPixel(799, 349, 1));
}

TEST_F(Comparison, CaptureOverlappingPictureOneNeverShowsTheOverlay) {
    // Picture 2 now covers columns 250 to 549 and picture 1 columns 100 to 399. A capture taken
    // while the overlay is up would contain the overlay itself in columns 250 to 399.
    setBoxes("300", "200", "100", "150", "250", "150");
    fake.click(mainRef(main_window::startButton));
    fake.advance(400);
    paintScreen(7);
    fake.advance(800);  // hidden, then shown again with a capture taken while hidden
    ASSERT_TRUE(overlayShown());
    const Bytes picture = overlayPicture();
    EXPECT_EQ(picturePixel(picture, 0, 0), screenPixel(250, 150, 7));
    // This is screen point (350, 200), well inside the shared area.
    EXPECT_EQ(picturePixel(picture, 100, 50), screenPixel(350, 200, 7));
}

TEST_F(Comparison, StartingTwiceKeepsOneOverlayAndReappliesTheParameters) {
    fake.click(mainRef(main_window::startButton));
    fake.advance(400);
    // Clearing the pane first makes the later check prove that the second start wrote the text
    // again.
    fake.setStatusText(mainRef(main_window::statusBar), 0, "");
    fake.click(mainRef(main_window::startButton));
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Overlay));
    EXPECT_EQ(statusPane(), gbk("正在运行中..."));
    // Six parameters for each of the two starts.
    EXPECT_EQ(fake.fakeFiles().iniWrites().size(), 12u);
    // The one overlay keeps its rhythm.
    EXPECT_TRUE(overlayShown());
    // The second start came at 400 and did not restart the period, so the overlay hides at 800 as
    // it would have anyway.
    fake.advance(400);
    EXPECT_FALSE(overlayShown());
}

TEST_F(Comparison, StoppingRemovesTheOverlayAndTheScroll) {
    fake.click(mainRef(main_window::startButton));
    fake.advance(400);
    ASSERT_TRUE(fake.click(mainRef(main_window::stopButton)));
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Overlay));
    EXPECT_EQ(statusPane(), gbk("运行完毕..."));
    EXPECT_EQ(statusTimer(), 0);
    // Long enough for several turns of the status timer, which reads 300 before a start; the
    // unchanged text shows that the scroll has ended.
    fake.advance(1200);
    EXPECT_EQ(statusPane(), gbk("运行完毕..."));
}

TEST_F(Comparison, StoppingWhileOffDoesNothing) {
    const std::string pane = statusPane();
    ASSERT_TRUE(fake.click(mainRef(main_window::stopButton)));
    EXPECT_EQ(statusPane(), pane);
    // A real stop sets this timer to 0 and changes the pane, so a stop while off must return
    // before doing either.
    EXPECT_EQ(statusTimer(), 300);
}

TEST_F(Comparison, InvalidParametersStillStart) {
    setBoxes("", "", "", "", "", "");
    fake.click(mainRef(main_window::startButton));
    EXPECT_EQ(statusPane(), gbk("正在运行中..."));
    // Empty boxes are not saved, but the overlay still blinks, with a zero rectangle and an empty
    // picture.
    EXPECT_TRUE(fake.fakeFiles().iniWrites().empty());
    fake.advance(400);
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(fake.controlRect(kOverlay), (ScreenRect{0, 0, 0, 0}));
    EXPECT_TRUE(overlayPicture().empty());
}

TEST_F(Comparison, PictureTwoOffScreenIsClipped) {
    struct Case {
        const char* x2;
        const char* y2;
        std::int32_t width;
        std::int32_t height;
    };
    // The screen is 1024 x 768, which leaves 1024 - 900 = 124 columns in the first case and 768 -
    // 700 = 68 rows in the second.
    const Case cases[] = {
        {"900", "150", 124, 200},  // right part off screen
        {"500", "700", 300, 68},   // lower part off screen
        {"1100", "150", 0, 0},     // wholly off screen: empty capture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x2);
        setBoxes("300", "200", "100", "150", c.x2, c.y2);
        fake.click(mainRef(main_window::startButton));
        fake.advance(400);
        ASSERT_TRUE(overlayShown());
        // The overlay keeps the pictures' size; the capture is what lies on the screen.
        EXPECT_EQ(fake.controlRect(kOverlay), (ScreenRect{100, 150, 400, 350}));
        const Bytes picture = overlayPicture();
        EXPECT_EQ(pictureWidth(picture), c.width);
        EXPECT_EQ(pictureHeight(picture), c.height);
        // An empty capture has no pixel rows to read.
        if (c.width > 0) {
            EXPECT_EQ(picturePixel(picture, 0, 0), screenPixel(std::atoi(c.x2), std::atoi(c.y2)));
        }
        // Without the stop, the next case would begin with the overlay shown, and its 400 ms step
        // would hide it.
        fake.click(mainRef(main_window::stopButton));
    }
}

TEST_F(Comparison, ParameterChangeTakesEffectAtTheNextShowing) {
    fake.click(mainRef(main_window::startButton));
    fake.advance(400);
    ASSERT_TRUE(fake.upDown(mainRef(main_window::x2Box), 1));
    EXPECT_EQ(picturePixel(overlayPicture(), 0, 0), screenPixel(500, 150));
    // The start wrote entries 0 to 5, so index 8 belongs to the writes caused by the up-down step.
    EXPECT_EQ(fake.fakeFiles().iniWrites()[8].key, "x2");
    EXPECT_EQ(fake.fakeFiles().iniWrites()[8].value, "501");
    // One hidden phase and then the next showing, the first to be captured with x2 at 501.
    fake.advance(800);
    ASSERT_TRUE(overlayShown());
    EXPECT_EQ(picturePixel(overlayPicture(), 0, 0), screenPixel(501, 150));
}

}  // namespace
}  // namespace spotwise
