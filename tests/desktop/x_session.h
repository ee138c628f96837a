// The desktop suite's own connection to the X server: it looks at the screen and drives it
// through XTest, as a user would, and never talks to the program in any other way.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Pixels as 0x00RRGGBB, row by row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> data;
    std::uint32_t at(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
    Pixels crop(int x, int y, int w, int h) const;
    friend bool operator==(const Pixels&, const Pixels&) = default;
};

class XSession {
  public:
    static std::optional<XSession*> open(const std::string& display);
    explicit XSession(xcb_connection_t* connection);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    int screenWidth() const { return screen_->width_in_pixels; }
    int screenHeight() const { return screen_->height_in_pixels; }

    Pixels grab(int x, int y, int width, int height);

    void moveTo(int x, int y);
    void button(int button, bool down);
    void click(int x, int y, int button = 1);
    void drag(int x1, int y1, int x2, int y2);
    // Presses the modifiers (keysyms) in order, the key, and releases them all.
    void key(std::uint32_t keysym, const std::vector<std::uint32_t>& modifiers = {});

    // The client window whose name is `name`, searched through the whole tree; 0 if none.
    xcb_window_t findWindow(const std::string& name);
    // The client area in root coordinates.
    std::optional<Rect> geometry(xcb_window_t window);
    bool viewable(xcb_window_t window);
    // Moves a top-level window, as a user dragging it by its title would (no window manager).
    void moveWindow(xcb_window_t window, int x, int y);
    xcb_window_t focus();
    bool isAncestorOrSelf(xcb_window_t ancestor, xcb_window_t window);
    // Mapped top-level windows of the given _NET_WM_WINDOW_TYPE (e.g.
    // "_NET_WM_WINDOW_TYPE_TOOLTIP").
    int viewableWindowsOfType(const std::string& type);

    // A key grab of our own on the root window; false when another client holds the chord.
    bool grabKey(std::uint32_t keysym, std::uint16_t modifiers);
    void ungrabKey(std::uint32_t keysym, std::uint16_t modifiers);

    // Asks the window to close: through the window manager when one runs, else as one would.
    void closeWindow(xcb_window_t window, bool windowManager);

    void sync();

  private:
    xcb_atom_t atom(const std::string& name);
    std::string property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    std::vector<xcb_window_t> children(xcb_window_t window);
    xcb_keycode_t keycode(std::uint32_t keysym);

    xcb_connection_t* c_;
    xcb_screen_t* screen_;
    xcb_key_symbols_t* symbols_;
};

}  // namespace desktop_test
