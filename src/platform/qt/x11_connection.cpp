/*
 * Borrows the X connection, first screen and root window from the running Qt application, and
 * offers a round trip to the server.
 */
#include "platform/qt/x11_connection.h"

#include <QGuiApplication>

namespace spotwise {

X11Connection qtX11Connection() {
    X11Connection result;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without an application, or on another Qt platform, the caller gets null pointers and root 0.
    if (!x11) return result;
    result.connection = x11->connection();
    result.screen = xcb_setup_roots_iterator(xcb_get_setup(result.connection)).data;
    result.root = result.screen ? result.screen->root : 0;
    return result;
}

void syncWithServer(xcb_connection_t* connection) {
    // The server handles a client's requests in order, so this reply shows that the earlier ones
    // are done. Its content is unused.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace spotwise
