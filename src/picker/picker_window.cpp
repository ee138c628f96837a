#include "app/app.h"
#include "layouts/main_window_controls.h"
#include "layouts/picker_window_controls.h"
#include "picker/brightness.h"
#include "picker/monitor_choice.h"
#include "picker/picker.h"
#include "picker/picker_routines.h"

namespace spotwise {

void openPicker(App& app, PickTarget target) {
    Windowing& win = app.win();
    if (win.isWindowCreated(WindowId::Overlay)) return;
    win.setVisible(kMainWindow, false);
    app.state.pickTarget = target;
    // Modal: returns only after the picker has been destroyed, and onPickerDestroyed has shown
    // the main window again by then.
    win.loadWindow(WindowId::Picker, true);
}

void onPickerCreated(App& app) {
    Windowing& win = app.win();
    AppState& state = app.state;
    // The monitor under the mouse: the picker, its canvas and its snapshot cover that one.
    const Size primary = app.platform.screen.screenSize();
    const ScreenRect monitor =
        monitorUnder(app.platform.screen.monitors(), app.platform.input.cursorPosition())
            .value_or(ScreenRect{0, 0, primary.width, primary.height});
    const int width = monitor.right - monitor.left;
    const int height = monitor.bottom - monitor.top;
    win.moveControl(kPickerWindow, monitor.left, monitor.top, width, height);
    win.moveControl(kPickerCanvas, 0, 0, width, height);
    state.pickerOrigin = {monitor.left, monitor.top};

    // Lets the hidden main window and anything it covered repaint before the snapshot, so the
    // snapshot shows the desktop rather than the program.
    win.delayProcessingEvents(100);
    win.processEvents();
    // The program may have ended, or the picker been closed, during the wait.
    if (!win.isWindowCreated(WindowId::Picker) || !state.pickerImage) return;

    state.pickerSnapshot = app.platform.screen.captureScreenRect(monitor);
    state.snapTargetsLocated = false;
    state.snapTargets.clear();
    state.snapIndex = -1;
    state.dimmedSnapshot = shiftedBrightness(*state.pickerImage, state.pickerSnapshot, -50);
    win.setCanvasBackground(kPickerCanvas, state.dimmedSnapshot);
    state.dragging = false;
    state.magnifierShown = false;
}

void closePicker(App& app) {
    app.win().destroyWindow(WindowId::Picker);
}

void onPickerDestroyed(App& app) {
    app.state.pickerSnapshot = Bytes{};
    app.win().setVisible(kMainWindow, true);
}

}  // namespace spotwise
