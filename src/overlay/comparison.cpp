/*
 * Ties the start and stop buttons and the overlay window's own events to the comparison routines.
 * Starting loads the overlay, whose Created event sets the blink timer; from then on its periodic
 * event drives flickerTick. Destroying the overlay raises the event that reports the end.
 */
#include "overlay/comparison.h"

#include "app/app.h"
#include "app/parameters.h"
#include "app/status_text.h"
#include "layouts/main_window_controls.h"
#include "layouts/overlay_window_controls.h"
#include "overlay/click_through.h"
#include "overlay/flicker.h"

namespace spotwise {

void startComparison(App& app) {
    applyParameters(app);
    showStatusMessage(app, app.texts(app.words().running));
    app.win().loadWindow(WindowId::Overlay, false);
}

void stopComparison(App& app) {
    // Returning here also leaves the status scroll alone when there is no comparison to stop.
    if (!app.win().isWindowCreated(WindowId::Overlay)) return;
    stopStatusScroll(app);
    app.win().destroyWindow(WindowId::Overlay);
}

// Hangs on the window's Destroying event rather than on stopComparison, so the message does not
// depend on who destroys the overlay.
void onOverlayDestroyed(App& app) {
    showStatusMessage(app, app.texts(app.words().finished));
}

void bindOverlayHandlers(App& app) {
    EventTable& events = app.events;
    events.bind(WindowId::Main, kStartButton.control, EventKind::Clicked,
                [&app](const Event&) { startComparison(app); });
    events.bind(WindowId::Main, kStopButton.control, EventKind::Clicked,
                [&app](const Event&) { stopComparison(app); });
    events.bind(WindowId::Overlay, "", EventKind::Created,
                [&app](const Event&) { startBlinking(app); });
    events.bind(WindowId::Overlay, "", EventKind::Destroying,
                [&app](const Event&) { onOverlayDestroyed(app); });
    events.bind(WindowId::Overlay, kOverlayTimer.control, EventKind::Periodic,
                [&app](const Event&) { flickerTick(app); });
    events.bind(WindowId::Overlay, kOverlayPicture.control, EventKind::LeftReleased,
                [&app](const Event&) { passClickThrough(app); });
}

}  // namespace spotwise
