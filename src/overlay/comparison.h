// Switching comparison on and off. Comparison is on exactly while OverlayWindow exists.
#pragma once

namespace spotwise {

struct App;

// Binds 按钮4 / 按钮5 of the main window and OverlayWindow's events.
void bindOverlayHandlers(App& app);

// Applies the parameters (a failed check does not stop it) and opens the overlay hidden; a second
// start keeps the one overlay.
void startComparison(App& app);

// Nothing while comparison is off; otherwise the status scroll stops and the overlay goes.
void stopComparison(App& app);

void onOverlayDestroyed(App& app);

}  // namespace spotwise
