// The magnifier beside the cursor while a selection is dragged, and the picker without it at rest.
#include "picker/magnifier.h"
#include "picker_fixture.h"

namespace spotwise {
namespace {

using Magnifier = PickerScenario;

TEST_F(Magnifier, ShowsTheDesktopAroundTheCursorWhileDraggingAndGoesAtRelease) {
    const Size m = magnifierSize();
    const int z = kMagnifierZoom;
    const int half = kMagnifierSpan / 2;
    const Point zoom = magnifierZoomOrigin();
    // Beside the cursor, undimmed: the cursor's own pixel in the middle of the zoomed square.
    const auto expectMagnifierAt = [&](Point place, Point cursor) {
        const PixelImage shown = canvasPixels();
        const int middleX = place.x + zoom.x + half * z + 2;
        const int middleY = place.y + zoom.y + half * z + 2;
        EXPECT_EQ(shown.at(middleX, middleY), desktop(cursor.x, cursor.y));
        EXPECT_EQ(shown.at(middleX + 3 * z, middleY - 2 * z), desktop(cursor.x + 3, cursor.y - 2));
        EXPECT_EQ(shown.at(place.x, place.y), kMagnifierFrame);
        EXPECT_EQ(shown.at(cursor.x - 1, cursor.y - 1), kOutlineDrawn);  // the outline's corner
    };
    pick(1, [&] {
        fake().mousePress(canvas(), 100, 50);
        fake().mouseMove(canvas(), 300, 200);
        expectMagnifierAt({300 + kMagnifierGap, 200 + kMagnifierGap}, {300, 200});
        // Near the bottom right corner it moves to the other side of the cursor.
        fake().mouseMove(canvas(), 600, 400);
        expectMagnifierAt({600 - kMagnifierGap - m.width, 400 - kMagnifierGap - m.height},
                          {600, 400});
        fake().mouseRelease(canvas(), 600, 400);

        // At rest the picker looks as it always has: the selection undimmed, all else dimmed.
        const PixelImage shown = canvasPixels();
        for (int y = 0; y < kScreenHeight; y += 3)
            for (int x = 0; x < kScreenWidth; x += 3) {
                const bool inside = x >= 100 && x < 600 && y >= 50 && y < 400;
                if (inside && (x == 100 || x == 599 || y == 50 || y == 399)) continue;
                ASSERT_EQ(shown.at(x, y), inside ? restored(desktop(x, y)) : dimmed(desktop(x, y)))
                    << x << "," << y;
            }
        clickButton(picker_window::exitButton);
    });
}

TEST_F(Magnifier, AReleaseOnThePressColumnTakesItAwayAndKeepsTheOutline) {
    pick(1, [&] {
        fake().mousePress(canvas(), 100, 50);
        fake().mouseMove(canvas(), 100, 220);
        fake().mouseRelease(canvas(), 100, 220);
        const PixelImage shown = canvasPixels();
        EXPECT_EQ(shown.at(100, 120), kOutlineDrawn);
        const Point place{100 + kMagnifierGap, 220 + kMagnifierGap};
        EXPECT_EQ(shown.at(place.x, place.y), dimmed(desktop(place.x, place.y)));
        EXPECT_EQ(shown.at(place.x + 50, place.y + 50),
                  dimmed(desktop(place.x + 50, place.y + 50)));
        chooseFromPopup(picker_window::menuExit);
    });
}

}  // namespace
}  // namespace spotwise
