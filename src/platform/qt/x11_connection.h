// Qt's own connection to the X server. Captures, clicks and key grabs go through it, so that they
// are ordered with the drawing of our own windows (a capture after a repaint sees the repaint).
#pragma once

#include <xcb/xcb.h>

namespace spotwise {

struct X11Connection {
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_window_t root = 0;
};

// Needs a QGuiApplication on the xcb platform.
X11Connection qtX11Connection();

// Sends everything queued and waits until the server has handled it.
void syncWithServer(xcb_connection_t* connection);

}  // namespace spotwise
