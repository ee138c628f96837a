#include "overlay/flicker.h"

#include "app/app.h"
#include "app/blink_period.h"
#include "app/settings.h"
#include "app/settings_keys.h"
#include "layouts/overlay_window_controls.h"

namespace spotwise {

void placeOverlay(App& app) {
    const AppState& s = app.state;
    app.win().moveControl(kOverlayWindow, s.picture1Rect.left, s.picture1Rect.top, s.pictureWidth,
                          s.pictureHeight);
    app.win().moveControl(kOverlayPicture, 0, 0, s.pictureWidth, s.pictureHeight);
}

void startBlinking(App& app) {
    app.win().setTimerPeriod(kOverlayTimer,
                             blinkPeriodFromSetting(readSetting(app, settings_key::blinkPeriod)));
}

void flickerTick(App& app) {
    Windowing& win = app.win();
    if (win.isVisible(kOverlayWindow)) {
        win.setVisible(kOverlayWindow, false);
        return;
    }
    placeOverlay(app);
    // The overlay is hidden now, so the capture never contains the overlay itself. The last
    // capture goes first, so that two of them are never held at once.
    app.state.overlayPicture = Bytes{};
    app.state.overlayPicture = app.platform.screen.captureScreenRect(app.state.picture2Rect);
    win.setPicture(kOverlayPicture, app.state.overlayPicture);
    win.setVisible(kOverlayWindow, true);
    win.setTopmost(WindowId::Overlay, true);
}

}  // namespace spotwise
