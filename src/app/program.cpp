/*
 * Connects an App to its platform, loads the main window and returns what the event loop returns.
 */
#include "app/program.h"

#include "app/app.h"
#include "app/main_window.h"
#include "app/state_lifecycle.h"
#include "hotkeys/hotkey_panel.h"
#include "overlay/comparison.h"
#include "picker/picker.h"

namespace spotwise {

void startProgram(App& app) {
    buildState(app);
    bindMainWindowHandlers(app);
    bindOverlayHandlers(app);
    bindHotkeyHandlers(app);
    bindPickerHandlers(app);

    Windowing& win = app.win();
    // Sink and teardown are in place before the window loads, after the handlers are bound.
    win.setEventSink(&app.events);
    win.setTeardown([&app] { releaseState(app); });
    app.state.moduleHandle = win.moduleHandle();
    win.loadWindow(WindowId::Main, false);
}

int runProgram(Platform& platform) {
    // The sink and teardown refer to this local, so it must outlive the loop.
    App app(platform);
    startProgram(app);
    return platform.windowing.runEventLoop();
}

}  // namespace spotwise
