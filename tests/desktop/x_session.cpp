/*
 * Talks to an X server over one xcb connection: it injects input through the XTEST extension,
 * reads pixels of the root window, and inspects or closes windows. Input methods end in a round
 * trip, so the server has handled the events when they return, though the program receiving them
 * may not have reacted yet. Queries wait for their reply and turn a failed one into an empty
 * value, zero, false or nothing, so a window that vanishes meanwhile does not stop a search.
 * Coordinates are pixels of the root window.
 */
#include "x_session.h"

#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace desktop_test {
namespace {

// Owns one reply, which xcb allocates with malloc and leaves to the caller to free. It is null if
// the request failed, so test it before reading.
template <typename T>
struct Reply {
    T* p;
    explicit Reply(T* reply) : p(reply) {}
    ~Reply() { std::free(p); }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

Pixels Pixels::crop(int x, int y, int w, int h) const {
    Pixels out{w, h, {}};
    out.data.reserve(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) out.data.push_back(at(x + col, y + row));
    return out;
}

// The caller owns the returned session and must delete it.
std::optional<XSession*> XSession::open(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect returns an object even on failure, and that too has to be released.
        xcb_disconnect(c);
        return std::nullopt;
    }
    return new XSession(c);
}

XSession::XSession(xcb_connection_t* connection)
    : c_(connection),
      screen_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data),
      symbols_(xcb_key_symbols_alloc(connection)) {}

XSession::~XSession() {
    // The symbol table refers to the connection, so it goes first.
    xcb_key_symbols_free(symbols_);
    xcb_disconnect(c_);
}

void XSession::sync() {
    // The reply itself is unimportant: the server answers requests in order, so its arrival proves
    // that everything sent earlier has been processed.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

// Reads from the root window, so the result is what all windows together show there. A rectangle
// reaching beyond the screen makes the request fail; the result then has its width and height but
// no data.
Pixels XSession::grab(int x, int y, int width, int height) {
    Pixels out{width, height, {}};
    Reply reply(xcb_get_image_reply(
        c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), ~0u),
        nullptr));
    if (!reply) return out;
    const std::uint8_t* data = xcb_get_image_data(reply.p);
    out.data.resize(static_cast<std::size_t>(width) * height);
    for (int i = 0; i < width * height; ++i) {
        // Expects 4 bytes per pixel in the order blue, green, red, unused: bytes 10 20 30 00 (hex)
        // become 0x302010.
        const std::uint8_t* px = data + 4 * i;
        out.data[i] = static_cast<std::uint32_t>(px[2]) << 16 | px[1] << 8 | px[0];
    }
    return out;
}

void XSession::moveWindow(xcb_window_t window, int x, int y) {
    // Negative positions survive the cast, since the server reads the low 16 bits as a signed
    // number.
    const std::uint32_t place[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    sync();
}

void XSession::moveTo(int x, int y) {
    // The 0 after the event type asks for an absolute position rather than a relative move.
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    sync();
}

// Acts wherever the pointer is, so move it first; each press needs its own release.
void XSession::button(int button, bool down) {
    xcb_test_fake_input(c_, static_cast<std::uint8_t>(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE),
                        static_cast<std::uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void XSession::click(int x, int y, int b) {
    moveTo(x, y);
    pause(30);
    button(b, true);
    pause(20);
    button(b, false);
}

void XSession::drag(int x1, int y1, int x2, int y2) {
    moveTo(x1, y1);
    pause(40);
    button(1, true);
    pause(40);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the end point: from 0 to
        // 100 the stops are 12, 25, 37, 50, 62, 75, 87, 100.
        moveTo(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
        pause(25);
    }
    pause(40);
    button(1, false);
}

// Takes the first key that carries the symbol, or 0 if the keyboard map has none. Shift is not
// implied: a capital letter gives the same key as its small one, so pass Shift as a modifier.
xcb_keycode_t XSession::keycode(std::uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

void XSession::key(std::uint32_t keysym, const std::vector<std::uint32_t>& modifiers) {
    // Modifiers go down before the key and come up after it in reverse order, so the key is
    // pressed and released while they are held.
    for (std::uint32_t m : modifiers)
        xcb_test_fake_input(c_, XCB_KEY_PRESS, keycode(m), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_KEY_PRESS, keycode(keysym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
    pause(20);
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, keycode(keysym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        xcb_test_fake_input(c_, XCB_KEY_RELEASE, keycode(*it), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

xcb_atom_t XSession::atom(const std::string& name) {
    Reply reply(xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads at most 1024 units of 4 bytes, 4096 bytes in all. A missing property or one of another
// type gives an empty string.
std::string XSession::property(xcb_window_t window, xcb_atom_t prop, xcb_atom_t type) {
    Reply reply(
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, prop, type, 0, 1024), nullptr));
    if (!reply) return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.p));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.p)));
}

std::vector<xcb_window_t> XSession::children(xcb_window_t window) {
    Reply reply(xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
    if (!reply) return {};
    const xcb_window_t* list = xcb_query_tree_children(reply.p);
    return std::vector<xcb_window_t>(list, list + xcb_query_tree_children_length(reply.p));
}

// Walks the whole window tree, since a window manager may put program windows inside its frames.
// Pass a name that is not empty: a window without a title reads as an empty one and would match.
xcb_window_t XSession::findWindow(const std::string& name) {
    const xcb_atom_t netName = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    std::vector<xcb_window_t> pending{screen_->root};
    while (!pending.empty()) {
        const xcb_window_t w = pending.back();
        pending.pop_back();
        if (property(w, netName, utf8) == name ||
            property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == name)
            return w;
        for (xcb_window_t child : children(w)) pending.push_back(child);
    }
    return 0;
}

std::optional<Rect> XSession::geometry(xcb_window_t window) {
    Reply g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
    // The position in the geometry reply is relative to the parent, which may be a frame, so the
    // window's own corner is translated to the root instead.
    Reply t(xcb_translate_coordinates_reply(
        c_, xcb_translate_coordinates(c_, window, screen_->root, 0, 0), nullptr));
    if (!g || !t) return std::nullopt;
    return Rect{t->dst_x, t->dst_y, g->width, g->height};
}

bool XSession::viewable(xcb_window_t window) {
    Reply a(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; it may still be covered by
    // others.
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t XSession::focus() {
    Reply f(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return f ? f->focus : 0;
}

// Climbs from `window` towards the root, as the focus can lie on a child of the window of
// interest. The root itself is never a match.
bool XSession::isAncestorOrSelf(xcb_window_t ancestor, xcb_window_t window) {
    while (window != 0 && window != screen_->root) {
        if (window == ancestor) return true;
        Reply tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
        if (!tree) return false;
        window = tree->parent;
    }
    return false;
}

// Looks at direct children of the root only, so windows that a window manager has put into frames
// are not counted.
int XSession::viewableWindowsOfType(const std::string& type) {
    const xcb_atom_t typeAtom = atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t wanted = atom(type);
    int count = 0;
    for (xcb_window_t w : children(screen_->root)) {
        if (!viewable(w)) continue;
        const std::string value = property(w, typeAtom, XCB_ATOM_ATOM);
        // The property is a list of 4-byte atoms, from the most to the least preferred type; 8
        // bytes hold two, and each is compared.
        for (std::size_t i = 0; i + 4 <= value.size(); i += 4) {
            xcb_atom_t a;
            std::memcpy(&a, value.data() + i, 4);
            if (a == wanted) ++count;
        }
    }
    return count;
}

// The server refuses the grab if another client holds the same key with the same modifiers, so
// false means the combination is taken or the request was otherwise rejected.
bool XSession::grabKey(std::uint32_t keysym, std::uint16_t modifiers) {
    xcb_generic_error_t* error =
        xcb_request_check(c_, xcb_grab_key_checked(c_, 1, screen_->root, modifiers, keycode(keysym),
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
}

// Needs the same key and modifiers as the grab.
void XSession::ungrabKey(std::uint32_t keysym, std::uint16_t modifiers) {
    xcb_ungrab_key(c_, keycode(keysym), screen_->root, modifiers);
    sync();
}

// Asks for the window to be closed and does not wait for it; the program may still refuse or show
// a question first.
void XSession::closeWindow(xcb_window_t window, bool windowManager) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    if (windowManager) {
        event.type = atom("_NET_CLOSE_WINDOW");
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = 2;  // a user's request
        // A close request is sent to the root with these masks because the window manager listens
        // there, while the event names the window meant.
        xcb_send_event(c_, 0, screen_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty mask the event goes to the client that created the window, which is how
        // WM_DELETE_WINDOW reaches a program without a window manager.
        xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
    }
    sync();
}

}  // namespace desktop_test
