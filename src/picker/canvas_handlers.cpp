#include "app/app.h"
#include "layouts/picker_window_controls.h"
#include "picker/picker_routines.h"
#include "picker/selection_rect.h"

namespace spotwise {

void onCanvasLeftPressed(App& app, int x, int y) {
    app.state.dragging = true;
    app.state.pressPoint = {x, y};
}

void onCanvasMouseMoved(App& app, int x, int y) {
    AppState& state = app.state;
    if (!state.dragging) return;
    Windowing& win = app.win();
    win.setVisible(kArrowPanel, false);
    // Clearing shows the dimmed snapshot again, erasing the last outline and brightened area.
    // Nothing is captured while dragging; that waits for the release.
    win.canvasClear(kPickerCanvas);
    win.canvasDrawRectangle(kPickerCanvas, state.pressPoint.x, state.pressPoint.y, x, y);
    state.pickerSelection = normaliseSelection(state.pressPoint, x, y);
}

void onCanvasLeftReleased(App& app, int x, int y) {
    AppState& state = app.state;
    state.dragging = false;
    // A release on the press point's column or row keeps what the last move gave, outline and
    // all, so a plain click changes nothing.
    if (x == state.pressPoint.x || y == state.pressPoint.y) return;
    state.pickerSelection = normaliseSelection(state.pressPoint, x, y);
    showSelection(app);
}

void onCanvasRightReleased(App& app) {
    app.win().popupMenu(WindowId::Picker, picker_window::holderMenu);
}

}  // namespace spotwise
