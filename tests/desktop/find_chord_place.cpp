/*
 * Checks by screen pictures that opening a panel draws a caption and a box only where the window's
 * layout puts them. One function clicks the panel open and closed, grabbing the main window after
 * each click, and hands both pictures to a comparison that needs no screen. That comparison sorts
 * the changed pixels by layout place and returns a fault text, empty when all is well, which
 * becomes the check's result.
 */
#include "find_chord_place.h"

#include <algorithm>

#include "layouts/layout.h"
#include "layouts/main_window_controls.h"

namespace desktop_test {

namespace {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool empty() const { return right <= left; }
    void add(int x, int y) {
        // The first pixel replaces the zero box; without this, left and top would stay at 0 for
        // ink further in.
        if (empty()) *this = {x, y, x + 1, y + 1};
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    std::string text() const {
        return std::to_string(left) + "," + std::to_string(top) + " to " + std::to_string(right) +
               "," + std::to_string(bottom);
    }
};

// A name the layout lacks gives an empty box, which holds no pixel, so a missing caption or box
// later counts as not shown.
Box placeOf(const spotwise::WindowLayout& layout, const char* name) {
    const spotwise::ControlLayout* c = layout.find(name);
    return c ? Box{c->x, c->y, c->x + c->width, c->y + c->height} : Box{};
}

}  // namespace

std::string findChordPlaceFault(const Pixels& closed, const Pixels& open,
                                spotwise::Language language) {
    namespace mw = spotwise::main_window;
    const spotwise::WindowLayout& layout = spotwise::mainWindowLayout(language);
    const Box caption = placeOf(layout, mw::findChordLabel);
    const Box box = placeOf(layout, mw::findChordBox);
    // The hotkey panel opens where the button panel stands; the status bar's text may scroll.
    const Box panel = placeOf(layout, mw::buttonPanel);
    const int statusTop = placeOf(layout, mw::statusBar).top;
    // The scan reads both pictures at the same coordinates down to statusTop, so sizes must match
    // and those rows must exist.
    if (closed.width != open.width || closed.height != open.height || open.width < 341 ||
        open.height < statusTop)
        return "the two pictures of the window differ in size or are too small";
    Box captionInk, boxInk, stray;
    for (int y = 0; y < statusTop; ++y)
        for (int x = 0; x < open.width; ++x) {
            if (open.at(x, y) == closed.at(x, y) || panel.holds(x, y)) continue;
            if (caption.holds(x, y))
                captionInk.add(x, y);
            else if (box.holds(x, y))
                boxInk.add(x, y);
            else
                stray.add(x, y);
        }
    // Tested before the missing-ink case, so that misplaced drawing is reported with its position.
    if (!stray.empty()) return "opening the panel changed pixels at " + stray.text();
    if (captionInk.empty() || boxInk.empty()) return "the find chord's caption or box is not shown";
    // Ink bounds are exclusive like the place's: in a place spanning x 10 to 60, ink at x 59 gives
    // right 60 and fails.
    if (captionInk.left == caption.left || captionInk.top == caption.top ||
        captionInk.right == caption.right || captionInk.bottom == caption.bottom)
        return "the caption's text at " + captionInk.text() + " reaches the edge of its place " +
               caption.text();
    return {};
}

void checkFindChordPlace(const FindChordPlaceContext& c) {
    const auto grabMain = [&] {
        const Rect m = c.mainWindow();
        return c.x.grab(m.x, m.y, m.width, m.height);
    };
    // Both pictures are taken with the window active after a click on it, and with the mouse
    // away from it, so that neither a focus frame nor a tooltip tells them apart.
    const auto clickThenMoveAway = [&](int x, int y) {
        // Asked anew for each click, since x and y count from the window's current corner.
        const Rect m = c.mainWindow();
        c.x.click(m.x + x, m.y + y);
        // A window at 100,30 sends the mouse to 60,0.
        c.x.moveTo(std::max(0, m.x - 40), std::max(0, m.y - 40));
        pause(400);
    };
    // This click opens the panel and the next closes it, so the open picture comes first.
    clickThenMoveAway(8 + 267 + 23, 88 + 8 + 6);
    const Pixels open = grabMain();
    clickThenMoveAway(8 + 267 + 24, 88 + 8 + 6);
    const Pixels closed = grabMain();
    const std::string fault = findChordPlaceFault(closed, open, c.language);
    c.results.check(c.what + ": the find chord's caption and box show in their places, inside " +
                        "the window and on no other control",
                    fault.empty(), fault);
}

}  // namespace desktop_test
