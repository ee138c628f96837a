#include "program/program.h"

#include "app/app.h"
#include "app/settings_keys.h"
#include "hotkeys/hotkey_panel.h"
#include "overlay/comparison.h"
#include "picker/picker.h"
#include "program/find_command.h"
#include "program/main_window.h"
#include "program/marks_display.h"
#include "program/state_lifecycle.h"
#include "text/language_choice.h"

namespace spotwise {

namespace {

// The hotkeys start and stop comparison through these, without knowing the overlay.
void bindComparisonSwitch(App& app) {
    app.comparison.start = [&app] { startComparison(app); };
    // The stop chord also takes away the marks of the find chord.
    app.comparison.stop = [&app] {
        removeMarks(app);
        stopComparison(app);
    };
    app.find = [&app] { runFindCommand(app); };
}

// Chosen before the main window is built, so that every window is built in that language.
void chooseProgramLanguage(App& app) {
    Files& files = app.platform.files;
    const std::string stored = files.readIniValue(files.settingsDirectory() / "config.ini",
                                                  settings_key::section, settings_key::language);
    app.language = chooseLanguage(stored, app.win().userLocale());
    app.win().setLanguage(app.language);
}

}  // namespace

void startProgram(App& app) {
    buildState(app);
    bindComparisonSwitch(app);
    bindMainWindowHandlers(app);
    bindOverlayHandlers(app);
    bindHotkeyHandlers(app);
    bindPickerHandlers(app);
    bindMarksHandlers(app);

    Windowing& win = app.win();
    win.setEventSink(&app.events);
    win.setTeardown([&app] { releaseState(app); });
    app.state.moduleHandle = win.moduleHandle();
    chooseProgramLanguage(app);
    win.loadWindow(WindowId::Main, false);
}

int runProgram(Platform& platform) {
    App app(platform);
    startProgram(app);
    const int exitCode = platform.windowing.runEventLoop();
    // The state and the handlers end with this function: nothing the backend does afterwards
    // (a teardown it had not run, an event of a window it tears down) may reach them.
    platform.windowing.setTeardown({});
    platform.windowing.setEventSink(nullptr);
    return exitCode;
}

}  // namespace spotwise
