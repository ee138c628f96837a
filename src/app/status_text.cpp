/*
 * The pane itself holds the scroll position: each step reads its text back, so a new message
 * replaces the scrolling one.
 */
#include "app/status_text.h"

#include "app/app.h"
#include "layouts/main_window_controls.h"

namespace spotwise {

void showStatusMessage(App& app, const std::string& text) {
    app.win().setStatusText(kStatusBar, 0, text);
}

void stopStatusScroll(App& app) {
    app.win().setTimerPeriod(kStatusTimer, 0);
}

std::string rotateStatusText(const std::string& text) {
    // "abcd" becomes "cdab"; substr(2) would throw on an empty or one-byte text.
    if (text.size() <= 2) return text;
    return text.substr(2) + text.substr(0, 2);
}

void scrollStatusText(App& app) {
    showStatusMessage(app, rotateStatusText(app.win().statusText(kStatusBar, 0)));
}

}  // namespace spotwise
