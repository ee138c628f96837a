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

// Every monitor as the game shows it, the virtual desktop's top-left pixel first: the game may
// lie on any of them. The blink's overlay, when it covers picture 1 at this moment, is taken away
// for the snapshot and put back.
Bytes snapshotOfGame(App& app, const ScreenRect& desktop) {
    Windowing& win = app.win();
    const bool overlayShown =
        win.isWindowCreated(WindowId::Overlay) && win.isVisible(kOverlayWindow);
    if (overlayShown) win.setVisible(kOverlayWindow, false);
    Bytes snapshot = app.platform.screen.captureScreenRect(desktop);
    if (overlayShown) {
        win.setVisible(kOverlayWindow, true);
        win.setTopmost(WindowId::Overlay, true);
    }
    return snapshot;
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
    // Screen pixels are virtual-desktop pixels; the snapshot's own start at its top-left corner.
    const ScreenRect desktop = app.platform.screen.virtualDesktop();
    const auto onSnapshot = [&](const ScreenRect& r) {
        return moved(r, -desktop.left, -desktop.top);
    };
    const Bytes snapshot = snapshotOfGame(app, desktop);
    const BgrView screen = viewOfBmpPixels(snapshot.data(), snapshot.size());

    const PicturesInBoxes boxed = picturesInBoxes(app);
    PicturePlaces places{boxed.first, boxed.second, false};
    if (const std::optional<bool> mirrored =
            picturesLookAlike(snapshot, onSnapshot(places.first), onSnapshot(places.second))) {
        places.mirrored = *mirrored;
    } else {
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
