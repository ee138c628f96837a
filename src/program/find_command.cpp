#include "program/find_command.h"

#include <optional>
#include <vector>

#include "app/app.h"
#include "app/status_text.h"
#include "finder/finder.h"
#include "layouts/main_window_controls.h"
#include "layouts/overlay_window_controls.h"
#include "marks/pictures_alike.h"
#include "program/marks_display.h"
#include "text/text_to_int.h"

namespace spotwise {

namespace {

// The whole screen as the game shows it: the blink's overlay, when it covers picture 1 at this
// moment, is taken away for the snapshot and put back.
Bytes snapshotOfGame(App& app) {
    Windowing& win = app.win();
    const bool overlayShown =
        win.isWindowCreated(WindowId::Overlay) && win.isVisible(kOverlayWindow);
    if (overlayShown) win.setVisible(kOverlayWindow, false);
    Bytes snapshot = app.platform.screen.snapshotScreen();
    if (overlayShown) {
        win.setVisible(kOverlayWindow, true);
        win.setTopmost(WindowId::Overlay, true);
    }
    return snapshot;
}

std::int32_t boxNumber(App& app, const ControlRef& box) {
    return textToInt(app.win().controlText(box));
}

// The pictures as the six boxes describe them now.
PicturePlaces placesInBoxes(App& app) {
    const std::int32_t width = boxNumber(app, kWidthBox), height = boxNumber(app, kHeightBox);
    const std::int32_t x1 = boxNumber(app, kX1Box), y1 = boxNumber(app, kY1Box);
    const std::int32_t x2 = boxNumber(app, kX2Box), y2 = boxNumber(app, kY2Box);
    return {{x1, y1, x1 + width, y1 + height}, {x2, y2, x2 + width, y2 + height}, false};
}

ScreenRect screenRect(const FoundBox& b) {
    return {b.left, b.top, b.left + b.width, b.top + b.height};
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
    const Bytes snapshot = snapshotOfGame(app);
    const BgrView screen = viewOfBmpPixels(snapshot.data(), snapshot.size());

    PicturePlaces places = placesInBoxes(app);
    if (const std::optional<bool> mirrored =
            picturesLookAlike(snapshot, places.first, places.second)) {
        places.mirrored = *mirrored;
    } else {
        const std::optional<PicturePair> pair = locatePicturePair(screen);
        if (!pair) {
            showStatusMessage(app, app.texts(app.words().noPicturePair));
            return;
        }
        places = {screenRect(pair->first), screenRect(pair->second), pair->mirrored};
        writeIntoBoxes(app, places);
    }

    const auto box = [](const ScreenRect& r) {
        return FoundBox{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    const std::vector<FoundBox> found = findDifferences(
        subView(screen, box(places.first)), subView(screen, box(places.second)), places.mirrored);
    std::vector<ScreenRect> differences;
    differences.reserve(found.size());
    for (const FoundBox& f : found) differences.push_back(screenRect(f));
    showFoundDifferences(app, places, differences);
}

}  // namespace spotwise
