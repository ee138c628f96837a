/*
 * Turns a click caught by the overlay into a synthetic one at the cursor, after hiding the window
 * that would otherwise take it.
 */
#include "overlay/click_through.h"

#include "app/app.h"
#include "layouts/overlay_window_controls.h"

namespace spotwise {

namespace {
constexpr int kClickWaitMs = 30;
}

void passClickThrough(App& app) {
    Windowing& win = app.win();
    win.setVisible(kOverlayWindow, false);
    win.delayProcessingEvents(kClickWaitMs);
    const Point cursor = app.platform.input.cursorPosition();
    app.platform.input.clickAt(cursor.x, cursor.y);
    win.delayProcessingEvents(kClickWaitMs);
}

}  // namespace spotwise
