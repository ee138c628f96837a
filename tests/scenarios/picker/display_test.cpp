// What the canvas shows for a selection: the desktop undimmed inside a grey outline, the dimmed
// snapshot around it, and what happens at the screen's edges and for an empty selection.
#include "picker_fixture.h"

#include "image/bitmap_image.h"

namespace spotwise {
namespace {

using Display = PickerScenario;

// Reads width and height from a BMP header, where they are 32-bit little-endian values at offsets
// 18 and 22. The second ends at byte 26, so anything shorter gives an empty Size.
Size pictureSize(const Bytes& picture) {
    if (picture.size() < 26) return {};
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(picture[at] | picture[at + 1] << 8 |
                                         picture[at + 2] << 16 |
                                         static_cast<std::uint32_t>(picture[at + 3]) << 24);
    };
    return {le32(18), le32(22)};
}

TEST_F(Display, SelectionShowsUndimmedInsideAGreyOutlineWithThePanelBelow) {
    pick(1, [&] {
        // Dragged from the bottom right to the top left; the selection is still ordered as (100,
        // 50) to (300, 200).
        drag({300, 200}, {100, 50});
        const PixelImage shown = canvasPixels();
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                // Right and bottom are exclusive, so the outline's last column is 299 and its last
                // row 199.
                const bool inside = x >= 100 && x < 300 && y >= 50 && y < 200;
                const bool outline = inside && (x == 100 || x == 299 || y == 50 || y == 199);
                // kOutlineShown is the outline as it appears through the capture drawn over it;
                // where no capture covers it, the colour is kOutlineDrawn.
                const std::uint32_t expected = outline  ? kOutlineShown
                                               : inside ? restored(desktop(x, y))
                                                        : dimmed(desktop(x, y));
                ASSERT_EQ(shown.at(x, y), expected) << x << "," << y;
            }
        }
        // The panel's right edge lines up with the selection's right edge: 300 - 175 = 125. Its
        // top is one row below the selection's bottom, 200 + 1 = 201.
        EXPECT_EQ(fake().controlRect(panel()), (ScreenRect{125, 201, 300, 237}));
        const PixelImage screen = fake().composeScreen();
        EXPECT_EQ(screen.at(125, 201), FakePlatform::kPanelColour);
        EXPECT_EQ(screen.at(299, 236), FakePlatform::kPanelColour);
        EXPECT_EQ(screen.at(124, 201), dimmed(desktop(124, 201)));
        EXPECT_EQ(screen.at(200, 200), dimmed(desktop(200, 200)));  // the row under the outline
        clickButton(picker_window::exitButton);
    });
}

TEST_F(Display, PastTheTopLeftEdgeTheClippedCaptureIsDrawnAtTheSelectionsCorner) {
    pick(1, [&] {
        drag({0, 0}, {40, 30});
        clickButton(picker_window::leftButton);  // ←
        clickButton(picker_window::upButton);    // ↑
        ASSERT_EQ(state().pickerSelection, (ScreenRect{-1, -1, 39, 29}));
        // The selection is still 40 x 30, but column -1 and row -1 lie off the screen and can't be
        // captured.
        EXPECT_EQ(pictureSize(state().pickerImage->toPictureBytes()), (Size{39, 29}));

        // The capture of (0, 0)-(39, 29), drawn at (-1, -1): its content shows shifted one pixel
        // left and up, the outline's right column and bottom row included.
        const PixelImage shown = canvasPixels();
        EXPECT_EQ(shown.at(5, 5), restored(desktop(6, 6)));
        EXPECT_EQ(shown.at(0, 0), restored(desktop(1, 1)));
        // The outline's right column is 39 - 1 = 38 on the screen; in the shifted capture it lands
        // at 37. In the same way the bottom row moves from 28 to 27.
        EXPECT_EQ(shown.at(37, 5), kOutlineShown);
        EXPECT_EQ(shown.at(5, 27), kOutlineShown);
        // The capture is 39 wide and starts at -1, so it ends at column 37 and leaves 38
        // uncovered.
        EXPECT_EQ(shown.at(38, 5), kOutlineDrawn);  // the outline itself, not covered
        EXPECT_EQ(shown.at(39, 5), dimmed(desktop(39, 5)));
        clickButton(picker_window::exitButton);
    });
}

TEST_F(Display, PastTheBottomRightEdgeTheCaptureStopsAtTheEdge) {
    pick(1, [&] {
        drag({600, 440}, {639, 479});
        // Each click adds one pixel, taking the right edge from 639 to 641 and the bottom from 479
        // to 481.
        for (const char* button : {picker_window::widerButton, picker_window::widerButton,
                                   picker_window::tallerButton, picker_window::tallerButton})
            clickButton(button);
        ASSERT_EQ(state().pickerSelection, (ScreenRect{600, 440, 641, 481}));
        // The screen ends at 640 x 480, leaving 640 - 600 = 40 columns and 480 - 440 = 40 rows.
        EXPECT_EQ(pictureSize(state().pickerImage->toPictureBytes()), (Size{40, 40}));

        const PixelImage shown = canvasPixels();
        // The screen's last pixel shows the desktop, because the outline's right column (640) and
        // bottom row (480) fall outside it.
        EXPECT_EQ(shown.at(639, 479), restored(desktop(639, 479)));
        EXPECT_EQ(shown.at(620, 440), kOutlineShown);
        EXPECT_EQ(shown.at(600, 460), kOutlineShown);
        EXPECT_EQ(shown.at(599, 460), dimmed(desktop(599, 460)));
        clickButton(picker_window::exitButton);
    });
}

TEST_F(Display, EmptySelectionShowsTheDimmedSnapshotInsideItsOutline) {
    pick(1, [&] {
        drag({100, 50}, {102, 200});
        clickButton(picker_window::narrowerButton);
        // Taken at width 1, the last selection that could be captured. Going to width 0 must leave
        // this picture in place.
        const Bytes heldBefore = state().pickerImage->toPictureBytes();
        clickButton(picker_window::narrowerButton);  // 宽←: width 0
        ASSERT_EQ(state().pickerSelection, (ScreenRect{100, 50, 100, 200}));

        // Nothing is drawn over the snapshot: only the outline's two columns 99 and 100 differ.
        const PixelImage shown = canvasPixels();
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                // With left and right both 100, the left column is drawn at 100 and the right one
                // at 100 - 1 = 99.
                const bool outline = (x == 99 || x == 100) && y >= 50 && y < 200;
                ASSERT_EQ(shown.at(x, y), outline ? kOutlineDrawn : dimmed(desktop(x, y)))
                    << x << "," << y;
            }
        }
        EXPECT_EQ(state().pickerImage->toPictureBytes(), heldBefore);
        EXPECT_TRUE(fake().isVisible(panel()));
        // The panel keeps to the selection's right edge even though that puts its left at -75, off
        // the screen.
        EXPECT_EQ(fake().controlRect(panel()).left, 100 - 175);
        EXPECT_EQ(fake().controlRect(panel()).top, 201);

        // Set directly to height 0, so that a single click moves the bottom from 50 to 49.
        state().pickerSelection = {100, 50, 100, 50};
        clickButton(picker_window::lessTallButton);  // 高↑: a negative height
        EXPECT_EQ(state().pickerSelection, (ScreenRect{100, 50, 100, 49}));
        EXPECT_EQ(canvasPixels().at(150, 100), dimmed(desktop(150, 100)));
        clickButton(picker_window::confirmButton);
    });
    // Confirming passes the size on unclamped: width 100 - 100 = 0 and height 49 - 50 = -1. The
    // pick was for picture 1, so picture 2's boxes stay empty.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"0", "-1", "100", "50", "", ""}));
}

}  // namespace
}  // namespace spotwise
