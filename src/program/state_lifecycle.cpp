/*
 * Creates the picker image and the tooltip helper that the state owns, and at teardown destroys
 * both and empties the rectangles, chords, path and picture bytes.
 */
#include "program/state_lifecycle.h"

#include "app/app.h"
#include "image/bitmap_image.h"
#include "tooltips/tooltip_helper.h"

namespace spotwise {

void buildState(App& app) {
    AppState& s = app.state;
    s.picture1Rect = {};
    s.picture2Rect = {};
    s.pickerSelection = {};
    s.pickerImage = std::make_unique<BitmapImage>(app.platform.imageServices());
    s.startChord = {};
    s.stopChord = {};
    s.tooltips =
        std::make_unique<TooltipHelper>(app.platform.tooltipControl, app.win().moduleHandle());
    s.pressPoint = {};
}

void releaseState(App& app) {
    AppState& s = app.state;
    s.picture1Rect = {};
    s.picture2Rect = {};
    s.settingsPath.clear();
    s.pickerSelection = {};
    // reset() destroys the object during teardown instead of leaving it until the App itself goes.
    s.pickerImage.reset();
    s.overlayPicture = Bytes{};
    s.startChord = {};
    s.stopChord = {};
    s.tooltips.reset();
    s.pressPoint = {};
    s.dimmedSnapshot = Bytes{};
}

}  // namespace spotwise
