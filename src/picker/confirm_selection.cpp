#include "app/app.h"
#include "picker/picker_controls.h"
#include "picker/picker_routines.h"
#include "text/text_to_int.h"

namespace spotwise {

using namespace picker;

void confirmSelection(App& app) {
    AppState& state = app.state;
    const ScreenRect s = state.pickerSelection;
    state.pictureHeight = s.bottom - s.top;
    state.pictureWidth = s.right - s.left;
    if (state.pickTarget == 1) state.picture1Rect = s;
    if (state.pickTarget == 2) state.picture2Rect = s;
    writeBackParameters(app);
    app.win().destroyWindow(WindowId::Picker);
}

void writeBackParameters(App& app) {
    Windowing& win = app.win();
    const AppState& state = app.state;
    // Each write raises the box's change event as any change of its text does; with comparison
    // running (started by its hotkey while the picker was open) each one re-applies the
    // parameters, so the order of the writes matters.
    win.setControlText(mainControl("编辑框_g"), intToText(state.pictureHeight));
    win.setControlText(mainControl("编辑框_k"), intToText(state.pictureWidth));
    if (state.pickTarget == 1) {
        win.setControlText(mainControl("编辑框_X1"), intToText(state.picture1Rect.left));
        win.setControlText(mainControl("编辑框_y1"), intToText(state.picture1Rect.top));
    } else if (state.pickTarget == 2) {
        win.setControlText(mainControl("编辑框_x2"), intToText(state.picture2Rect.left));
        win.setControlText(mainControl("编辑框_y2"), intToText(state.picture2Rect.top));
    }
    win.setTimerPeriod(mainControl("时钟1"), 0);
}

}  // namespace spotwise
