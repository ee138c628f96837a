#include "app/app.h"
#include "finder/finder.h"
#include "layouts/picker_window_controls.h"
#include "picker/magnifier.h"
#include "picker/picker_routines.h"
#include "picker/selection_rect.h"

namespace spotwise {

namespace {

// The canvas covers the picker's monitor; the press point and the selection are screen pixels.
Point toScreen(const AppState& state, int x, int y) {
    return {x + state.pickerOrigin.x, y + state.pickerOrigin.y};
}

void drawOutline(App& app, const ScreenRect& selection) {
    const Point origin = app.state.pickerOrigin;
    const ScreenRect c = shiftedRect(selection, {-origin.x, -origin.y});
    app.win().canvasDrawRectangle(kPickerCanvas, c.left, c.top, c.right, c.bottom);
}

// Over the outline just drawn, beside the cursor (canvas pixels); nothing when the snapshot is
// missing or the canvas has no room for it away from the cursor.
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
    const Bytes picture = magnifierPicture(snapshot, {x, y}, toScreen(state, x, y),
                                           {s.right - s.left, s.bottom - s.top});
    const auto drawable = app.win().loadPicture(picture);
    app.win().canvasDrawPicture(kPickerCanvas, drawable.get(), place->x, place->y);
    state.magnifierShown = true;
}

}  // namespace

void onCanvasLeftPressed(App& app, int x, int y) {
    app.state.dragging = true;
    app.state.pressPoint = toScreen(app.state, x, y);
}

void onCanvasMouseMoved(App& app, int x, int y) {
    AppState& state = app.state;
    if (!state.dragging) return;
    Windowing& win = app.win();
    win.setVisible(kArrowPanel, false);
    // Clearing shows the dimmed snapshot again, erasing the last outline, brightened area and
    // magnifier. Nothing is captured while dragging; that waits for the release.
    win.canvasClear(kPickerCanvas);
    const Point at = toScreen(state, x, y);
    state.pickerSelection = normaliseSelection(state.pressPoint, at.x, at.y);
    drawOutline(app, state.pickerSelection);
    showMagnifier(app, x, y);
}

void onCanvasLeftReleased(App& app, int x, int y) {
    AppState& state = app.state;
    state.dragging = false;
    const bool magnifierShown = state.magnifierShown;
    state.magnifierShown = false;
    const Point at = toScreen(state, x, y);
    // A release on the press point's column or row keeps what the last move gave, outline and
    // all, so a plain click changes nothing; only the magnifier goes.
    if (at.x == state.pressPoint.x || at.y == state.pressPoint.y) {
        if (magnifierShown) {
            app.win().canvasClear(kPickerCanvas);
            drawOutline(app, state.pickerSelection);
        }
        return;
    }
    state.pickerSelection = normaliseSelection(state.pressPoint, at.x, at.y);
    showSelection(app);
}

void onCanvasRightReleased(App& app) {
    app.win().popupMenu(WindowId::Picker, picker_window::holderMenu);
}

}  // namespace spotwise
