/*
 * Reads the monitor layout from Qt and goes to the X server for captures, the cursor position and
 * clicks. Callers count in device pixels from the primary screen's top-left corner, while the
 * server counts from the root window's. origin() is the offset between the two: it is added to
 * what is sent and subtracted from what comes back.
 */
#include "platform/qt/qt_screen.h"

#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/picture_bytes.h"

namespace spotwise {

QtScreen::QtScreen(const X11Connection& x11, Diagnostics& diagnostics)
    : x11_(x11), capture_(x11.connection, x11.screen, diagnostics) {}

Point QtScreen::origin() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QPoint topLeft = screen->geometry().topLeft() * screen->devicePixelRatio();
    return {topLeft.x(), topLeft.y()};
}

Size QtScreen::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {x11_.screen->width_in_pixels, x11_.screen->height_in_pixels};
    const double ratio = screen->devicePixelRatio();
    const QSize size = screen->geometry().size();
    return {static_cast<int>(std::lround(size.width() * ratio)),
            static_cast<int>(std::lround(size.height() * ratio))};
}

std::vector<ScreenRect> QtScreen::monitors() const {
    // Every screen's geometry in device pixels (Xinerama places them on one root window), moved
    // so that the primary screen's top-left pixel is (0, 0) as everywhere else.
    const Point at = origin();
    const Size primary = screenSize();
    // The primary screen goes in first, even when Qt reports no screen at all, so the list is
    // never empty and virtualDesktop() can call front() on it.
    std::vector<ScreenRect> all{{0, 0, primary.width, primary.height}};
    const QScreen* primaryScreen = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == primaryScreen) continue;
        const double ratio = screen->devicePixelRatio();
        const QRect g = screen->geometry();
        // With the primary screen at x 1920 and another at x 0, both at ratio 1, the other's left
        // edge becomes -1920. Negative coordinates are normal here.
        const int left = static_cast<int>(std::lround(g.x() * ratio)) - at.x;
        const int top = static_cast<int>(std::lround(g.y() * ratio)) - at.y;
        all.push_back({left, top, left + static_cast<int>(std::lround(g.width() * ratio)),
                       top + static_cast<int>(std::lround(g.height() * ratio))});
    }
    return all;
}

ScreenRect QtScreen::virtualDesktop() const {
    const std::vector<ScreenRect> screens = monitors();
    ScreenRect all = screens.front();
    for (const ScreenRect& m : screens) all = enclosingRect(all, m);
    return all;
}

Bytes QtScreen::snapshotScreen() {
    const Size size = screenSize();
    return captureScreenRect({0, 0, size.width, size.height});
}

Bytes QtScreen::captureScreenRect(const ScreenRect& rect) {
    // The rectangle is cut to the desktop while both are still relative to the primary screen; the
    // offset is added afterwards. If nothing is left, the result is empty.
    const auto clipped = clipToArea(rect, virtualDesktop());
    if (!clipped) return {};
    const Point at = origin();
    // Our own windows' last drawing must reach the server before it is read back.
    xcb_flush(x11_.connection);
    return capture_.capture(
        {clipped->left + at.x, clipped->top + at.y, clipped->right + at.x, clipped->bottom + at.y});
}

Point XTestInput::cursorPosition() const {
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
        x11_.connection, xcb_query_pointer(x11_.connection, x11_.root), nullptr);
    if (!reply) return {};
    const Point at = screen_.origin();
    // The reply belongs to the caller, so its values are copied out before it is freed.
    Point result{reply->root_x - at.x, reply->root_y - at.y};
    std::free(reply);
    return result;
}

void XTestInput::clickAt(int x, int y) {
    const Point at = screen_.origin();
    xcb_connection_t* c = x11_.connection;
    // The motion must come before the press and release, because button events act wherever the
    // pointer is. Detail 0 makes the position absolute.
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x11_.root,
                        static_cast<std::int16_t>(x + at.x), static_cast<std::int16_t>(y + at.y),
                        0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    syncWithServer(c);
}

}  // namespace spotwise
