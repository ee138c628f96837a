#include "app/app.h"
#include "layouts/picker_window_controls.h"
#include "picker/brightness.h"
#include "picker/picker_routines.h"
#include "picker/selection_rect.h"

namespace spotwise {

void showSelection(App& app) {
    Windowing& win = app.win();
    // The selection in screen pixels, and where it lies on the canvas of the picker's monitor.
    const ScreenRect s = app.state.pickerSelection;
    const Point origin = app.state.pickerOrigin;
    const ScreenRect c = shiftedRect(s, {-origin.x, -origin.y});
    win.canvasClear(kPickerCanvas);
    win.canvasDrawRectangle(kPickerCanvas, c.left, c.top, c.right, c.bottom);

    // The screen now shows the picker itself, so the capture holds the dimmed snapshot with the
    // outline just drawn; brightening it by the dimming's amount restores the desktop inside.
    // A selection of zero or negative width or height captures nothing. Its inside then shows
    // the dimmed snapshot: the image object would otherwise hand back the last picture it held,
    // brightened once more and drawn at a place it was never taken from.
    const Bytes captured = app.platform.screen.captureScreenRect(s);
    if (!captured.empty() && app.state.pickerImage) {
        const Bytes shown = shiftedBrightness(*app.state.pickerImage, captured, +50);
        const auto picture = win.loadPicture(shown);
        win.canvasDrawPicture(kPickerCanvas, picture.get(), c.left, c.top);
    }

    const Point panel = arrowPanelPlace(c, win.controlWidth(kArrowPanel));
    win.moveControl(kArrowPanel, panel.x, panel.y);
    win.setVisible(kArrowPanel, true);
}

void nudgeSelection(App& app, Nudge nudge) {
    app.state.pickerSelection = nudgedSelection(app.state.pickerSelection, nudge);
    showSelection(app);
}

}  // namespace spotwise
