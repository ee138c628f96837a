#include "program/find_command.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "app/app.h"
#include "app/parameters.h"
#include "app/status_text.h"
#include "finder/finder.h"
#include "layouts/main_window_controls.h"
#include "layouts/overlay_window_controls.h"
#include "marks/pictures_alike.h"
#include "program/marks_display.h"
#include "text/text_to_int.h"

namespace spotwise {

namespace {

// While the blink's overlay covers picture 1 it is taken away for the snapshots and put back, so
// that they show the game.
class OverlayAside {
  public:
    explicit OverlayAside(Windowing& win)
        : win_(win),
          shown_(win.isWindowCreated(WindowId::Overlay) && win.isVisible(kOverlayWindow)) {
        if (shown_) win_.setVisible(kOverlayWindow, false);
    }
    ~OverlayAside() {
        if (!shown_) return;
        win_.setVisible(kOverlayWindow, true);
        win_.setTopmost(WindowId::Overlay, true);
    }
    OverlayAside(const OverlayAside&) = delete;
    OverlayAside& operator=(const OverlayAside&) = delete;

  private:
    Windowing& win_;
    bool shown_;
};

// A snapshot of part of the screen and where its top-left pixel lies on the virtual desktop.
struct Snapshot {
    Bytes bytes;
    ScreenRect area;
};

bool holds(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.left < inner.right && inner.top < inner.bottom && inner.left >= outer.left &&
           inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

ScreenRect screenRect(const FoundBox& b) {
    return {b.left, b.top, b.left + b.width, b.top + b.height};
}

// A rectangle moved by (dx, dy), its edges held within 32 bits: the boxes' numbers can be
// anything, and a place off the snapshot is refused by whatever reads it.
ScreenRect moved(const ScreenRect& r, std::int32_t dx, std::int32_t dy) {
    const auto at = [](std::int32_t v, std::int32_t d) {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{v} + d, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    };
    return {at(r.left, dx), at(r.top, dy), at(r.right, dx), at(r.bottom, dy)};
}

// The located pictures into the boxes, written in the order and with the events the picker's OK
// writes them (each write re-applies the parameters while comparison runs).
void writeIntoBoxes(App& app, const PicturePlaces& places) {
    AppState& s = app.state;
    s.pictureWidth = places.first.right - places.first.left;
    s.pictureHeight = places.first.bottom - places.first.top;
    s.picture1Rect = places.first;
    s.picture2Rect = places.second;
    Windowing& win = app.win();
    win.setControlText(kHeightBox, intToText(s.pictureHeight));
    win.setControlText(kWidthBox, intToText(s.pictureWidth));
    win.setControlText(kX1Box, intToText(places.first.left));
    win.setControlText(kY1Box, intToText(places.first.top));
    win.setControlText(kX2Box, intToText(places.second.left));
    win.setControlText(kY2Box, intToText(places.second.top));
}

}  // namespace

void runFindCommand(App& app) {
    // The picker covers the screen with its own picture while it is open.
    if (app.win().isWindowCreated(WindowId::Picker)) return;
    if (marksShown(app)) {
        if (!revealNextDifference(app)) removeMarks(app);
        return;
    }
    // Screen pixels are virtual-desktop pixels; a snapshot's own start at its top-left corner.
    // When the boxes hold the pictures, only the area around both is read: a whole desktop is
    // megabytes of fresh memory to fill on every press.
    const ScreenRect desktop = app.platform.screen.virtualDesktop();
    const PicturesInBoxes boxed = picturesInBoxes(app);
    PicturePlaces places{boxed.first, boxed.second, false};
    Snapshot snapshot;
    bool inBoxes = false;
    {
        const OverlayAside aside(app.win());
        const ScreenRect both = enclosingRect(places.first, places.second);
        if (holds(desktop, places.first) && holds(desktop, places.second)) {
            snapshot = {app.platform.screen.captureScreenRect(both), both};
            const std::optional<bool> mirrored =
                picturesLookAlike(snapshot.bytes, moved(places.first, -both.left, -both.top),
                                  moved(places.second, -both.left, -both.top));
            inBoxes = mirrored.has_value();
            places.mirrored = mirrored.value_or(false);
        }
        if (!inBoxes) snapshot = {app.platform.screen.captureScreenRect(desktop), desktop};
    }
    const auto onSnapshot = [&](const ScreenRect& r) {
        return moved(r, -snapshot.area.left, -snapshot.area.top);
    };
    const BgrView screen = viewOfBmpPixels(snapshot.bytes.data(), snapshot.bytes.size());

    if (!inBoxes) {
        const std::optional<PicturePair> pair = locatePicturePair(screen);
        if (!pair) {
            showStatusMessage(app, app.texts(app.words().noPicturePair));
            return;
        }
        places = {moved(screenRect(pair->first), desktop.left, desktop.top),
                  moved(screenRect(pair->second), desktop.left, desktop.top), pair->mirrored};
        writeIntoBoxes(app, places);
    }

    const auto box = [](const ScreenRect& r) {
        return FoundBox{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    const std::vector<FoundBox> found =
        findDifferences(subView(screen, box(onSnapshot(places.first))),
                        subView(screen, box(onSnapshot(places.second))), places.mirrored);
    std::vector<ScreenRect> differences;
    differences.reserve(found.size());
    for (const FoundBox& f : found) differences.push_back(screenRect(f));
    showFoundDifferences(app, places, differences);
}

}  // namespace spotwise
