#include "app/app.h"
#include "layouts/main_window_controls.h"
#include "picker/picker_routines.h"
#include "text/text_to_int.h"

namespace spotwise {

void confirmSelection(App& app) {
    AppState& state = app.state;
    const ScreenRect s = state.pickerSelection;
    state.pictureHeight = s.bottom - s.top;
    state.pictureWidth = s.right - s.left;
    if (state.pickTarget == PickTarget::Picture1) state.picture1Rect = s;
    if (state.pickTarget == PickTarget::Picture2) state.picture2Rect = s;
    writeBackParameters(app);
    app.win().destroyWindow(WindowId::Picker);
}

void writeBackParameters(App& app) {
    Windowing& win = app.win();
    const AppState& state = app.state;
    // Each write raises the box's change event as any change of its text does; with comparison
    // running (started by its hotkey while the picker was open) each one re-applies the
    // parameters, so the order of the writes matters.
    win.setControlText(kHeightBox, intToText(state.pictureHeight));
    win.setControlText(kWidthBox, intToText(state.pictureWidth));
    if (state.pickTarget == PickTarget::Picture1) {
        win.setControlText(kX1Box, intToText(state.picture1Rect.left));
        win.setControlText(kY1Box, intToText(state.picture1Rect.top));
    } else if (state.pickTarget == PickTarget::Picture2) {
        win.setControlText(kX2Box, intToText(state.picture2Rect.left));
        win.setControlText(kY2Box, intToText(state.picture2Rect.top));
    }
    win.setTimerPeriod(kStatusTimer, 0);
}

}  // namespace spotwise
