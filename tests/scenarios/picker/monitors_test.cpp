// The picker opens on the monitor under the mouse, and what is picked there is in screen pixels.
#include "picker/magnifier.h"
#include "picker/picker_keys.h"
#include "picker_fixture.h"

namespace spotwise {
namespace {

using Monitors = PickerScenario;

TEST_F(Monitors, ThePickerCoversTheMonitorUnderTheMouseAndPicksInScreenPixels) {
    // A second monitor right of the primary one, with the mouse on it (at the main window's
    // button, moved there).
    fake().setScreen(2 * kScreenWidth, kScreenHeight, desktop);
    fake().setMonitors(
        {{0, 0, kScreenWidth, kScreenHeight}, {kScreenWidth, 0, 2 * kScreenWidth, kScreenHeight}});
    fake().moveControl(kMainWindow, kScreenWidth + 100, 100);
    fake().setCursor(kScreenWidth + 390, 146);
    const int dx = kScreenWidth;

    pick(1, [&] {
        EXPECT_EQ(fake().controlRect(kPickerWindow),
                  (ScreenRect{dx, 0, 2 * kScreenWidth, kScreenHeight}));
        EXPECT_EQ(canvasPixels().at(10, 20), dimmed(desktop(dx + 10, 20)));

        fake().mousePress(canvas(), 100, 50);
        fake().mouseMove(canvas(), 300, 200);
        // The magnifier shows the second monitor's pixels around the cursor.
        const Point zoom = magnifierZoomOrigin();
        const int middle = (kMagnifierSpan / 2) * kMagnifierZoom + 2;
        EXPECT_EQ(canvasPixels().at(300 + kMagnifierGap + zoom.x + middle,
                                    200 + kMagnifierGap + zoom.y + middle),
                  desktop(dx + 300, 200));
        fake().mouseRelease(canvas(), 300, 200);

        EXPECT_EQ(state().pickerSelection, (ScreenRect{dx + 100, 50, dx + 300, 200}));
        const PixelImage shown = canvasPixels();
        EXPECT_EQ(shown.at(150, 100), restored(desktop(dx + 150, 100)));
        EXPECT_EQ(shown.at(99, 100), dimmed(desktop(dx + 99, 100)));
        EXPECT_EQ(fake().controlRect(panel()).right, 300);
        fake().windowKeyPress(WindowId::Picker, keys::kEnter);
    });
    EXPECT_EQ(boxes(), (std::vector<std::string>{"200", "150", "740", "50", "", ""}));
}

TEST_F(Monitors, WithTheMouseOnThePrimaryMonitorThePickerStaysThere) {
    fake().setScreen(2 * kScreenWidth, kScreenHeight, desktop);
    fake().setMonitors(
        {{0, 0, kScreenWidth, kScreenHeight}, {kScreenWidth, 0, 2 * kScreenWidth, kScreenHeight}});
    pick(1, [&] {
        EXPECT_EQ(fake().controlRect(kPickerWindow),
                  (ScreenRect{0, 0, kScreenWidth, kScreenHeight}));
        drag({100, 50}, {300, 200});
        EXPECT_EQ(state().pickerSelection, (ScreenRect{100, 50, 300, 200}));
        clickButton(picker_window::exitButton);
    });
}

}  // namespace
}  // namespace spotwise
