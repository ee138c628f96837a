#include "app/app.h"
#include "finder/finder.h"
#include "layouts/picker_window_controls.h"
#include "picker/magnifier.h"
#include "picker/picker_routines.h"
#include "picker/selection_rect.h"

namespace spotwise {

namespace {

// Over the outline just drawn, beside the cursor; nothing when the snapshot is missing or the
// canvas has no room for it away from the cursor.
void showMagnifier(App& app, int x, int y) {
    AppState& state = app.state;
    const BgrView snapshot =
        viewOfBmpPixels(state.pickerSnapshot.data(), state.pickerSnapshot.size());
    if (!snapshot.pixels) return;
    const ScreenRect canvas = app.win().controlRect(kPickerCanvas);
    const auto place =
        magnifierPlace({x, y}, {canvas.right - canvas.left, canvas.bottom - canvas.top});
    if (!place) return;
    const ScreenRect s = state.pickerSelection;
    const Bytes picture =
        magnifierPicture(snapshot, {x, y}, {x + state.pickerOrigin.x, y + state.pickerOrigin.y},
                         {s.right - s.left, s.bottom - s.top});
    const auto drawable = app.win().loadPicture(picture);
    app.win().canvasDrawPicture(kPickerCanvas, drawable.get(), place->x, place->y);
    state.magnifierShown = true;
}

}  // namespace

void onCanvasLeftPressed(App& app, int x, int y) {
    app.state.dragging = true;
    app.state.pressPoint = {x, y};
}

void onCanvasMouseMoved(App& app, int x, int y) {
    AppState& state = app.state;
    if (!state.dragging) return;
    Windowing& win = app.win();
    win.setVisible(kArrowPanel, false);
    // Clearing shows the dimmed snapshot again, erasing the last outline, brightened area and
    // magnifier. Nothing is captured while dragging; that waits for the release.
    win.canvasClear(kPickerCanvas);
    win.canvasDrawRectangle(kPickerCanvas, state.pressPoint.x, state.pressPoint.y, x, y);
    state.pickerSelection = normaliseSelection(state.pressPoint, x, y);
    showMagnifier(app, x, y);
}

void onCanvasLeftReleased(App& app, int x, int y) {
    AppState& state = app.state;
    state.dragging = false;
    const bool magnifierShown = state.magnifierShown;
    state.magnifierShown = false;
    // A release on the press point's column or row keeps what the last move gave, outline and
    // all, so a plain click changes nothing; only the magnifier goes.
    if (x == state.pressPoint.x || y == state.pressPoint.y) {
        if (magnifierShown) {
            const ScreenRect s = state.pickerSelection;
            app.win().canvasClear(kPickerCanvas);
            app.win().canvasDrawRectangle(kPickerCanvas, s.left, s.top, s.right, s.bottom);
        }
        return;
    }
    state.pickerSelection = normaliseSelection(state.pressPoint, x, y);
    showSelection(app);
}

void onCanvasRightReleased(App& app) {
    app.win().popupMenu(WindowId::Picker, picker_window::holderMenu);
}

}  // namespace spotwise
