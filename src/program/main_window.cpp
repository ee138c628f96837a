#include "program/main_window.h"

#include "app/app.h"
#include "app/parameter_boxes.h"
#include "app/parameter_limits.h"
#include "app/parameters.h"
#include "app/settings.h"
#include "app/status_text.h"
#include "hotkeys/hotkey_panel.h"
#include "program/marks_display.h"
#include "skin/install_skin.h"
#include "tooltips/main_window_tooltips.h"

namespace spotwise {

namespace {

constexpr int kHotkeyPanelTop = 88;  // where the button panel lies; the two panels take turns
constexpr int kMainWindowHeight = 175;

}  // namespace

void onMainWindowCreated(App& app) {
    // The skin comes first, before anything else touches the window.
    installSkin(app, {});

    AppState& s = app.state;
    s.settingsPath = app.platform.files.settingsDirectory() / "config.ini";
    // Made exactly hidden at every start; nothing happens if the file does not exist yet.
    app.platform.files.setFileAttributes(s.settingsPath, HiddenAttribute);
    // The boxes' up-down range covers every monitor before any stored number is limited to it.
    const ScreenRect desktop = app.platform.screen.virtualDesktop();
    for (const ParameterBox& p : kParameterBoxes) {
        const BoxRange range = parameterBoxRange(p.box, desktop);
        app.win().setUpDownRange(p.box, range.low, range.high);
    }
    loadSettings(app);
    setUpHotkeys(app);

    Windowing& win = app.win();
    win.setWindowCaption(WindowId::Main, "Spotwise");
    win.moveControl(kHotkeyPanel, std::nullopt, kHotkeyPanelTop);
    // Cuts off the lower part of the layout, where the hotkey panel stood before the move.
    win.moveControl(windowRef(WindowId::Main), std::nullopt, std::nullopt, std::nullopt,
                    kMainWindowHeight);
    setUpTooltips(app);
}

bool onMainWindowClosing(App& app) {
    removeMarks(app);
    unregisterHotkeys(app);
    app.win().endProgram(0);
    // endProgram has destroyed the windows already; nothing is left for the close to do.
    return false;
}

void bindMainWindowHandlers(App& app) {
    EventTable& events = app.events;
    events.bind(WindowId::Main, "", EventKind::Created,
                [&app](const Event&) { onMainWindowCreated(app); });
    events.bind(WindowId::Main, "", EventKind::CanClose,
                EventTable::Handler([&app](const Event&) { return onMainWindowClosing(app); }));
    for (const ParameterBox& p : kParameterBoxes)
        events.bind(WindowId::Main, p.box.control, EventKind::TextChanged,
                    [&app](const Event&) { onParameterChanged(app); });
    events.bind(WindowId::Main, kStatusTimer.control, EventKind::Periodic,
                [&app](const Event&) { scrollStatusText(app); });
}

}  // namespace spotwise
