/*
 * Keeps the hotkeys in step across the settings, the system registration and the window's boxes
 * and captions. Opening the panel unregisters them, key presses in the boxes then change only the
 * chords in app.state, and finishing saves those chords and runs setUpHotkeys, which reads them
 * back and registers them. A press travels from the main window through dispatchHotkeyPressed to
 * the receiver's Feedback event, where onHotkeyFeedback picks the action by id.
 */
#include "hotkeys/hotkey_panel.h"

#include "app/app.h"
#include "app/settings.h"
#include "app/settings_keys.h"
#include "app/status_text.h"
#include "hotkeys/global_hotkeys.h"
#include "hotkeys/hotkey_chord.h"
#include "hotkeys/refused_chords.h"
#include "layouts/main_window_controls.h"
#include "text/text_to_int.h"

namespace spotwise {

namespace {

NativeHandle mainWindowHandle(App& app) {
    return app.win().windowHandle(windowRef(WindowId::Main));
}

std::int32_t readIntSetting(App& app, const char* key, const char* defaultValue) {
    return textToInt(readSetting(app, key, defaultValue));
}

}  // namespace

// The ids stay in app.state afterwards, so editing and then finishing unregisters the same ones
// twice, which unregisterGlobalHotkey allows.
void unregisterHotkeys(App& app) {
    const NativeHandle owner = mainWindowHandle(app);
    unregisterGlobalHotkey(app, owner, app.state.startHotkeyId);
    unregisterGlobalHotkey(app, owner, app.state.stopHotkeyId);
    unregisterGlobalHotkey(app, owner, app.state.findHotkeyId);
}

void setUpHotkeys(App& app) {
    // Must run before the ids are overwritten below: they are the only hold on the old
    // registrations, which would otherwise stay active with nothing left to remove them by.
    unregisterHotkeys(app);
    AppState& s = app.state;
    // The defaults 112, 113 and 114 without modifiers are F1, F2 and F3.
    s.startKeyCode = readIntSetting(app, settings_key::startKey, "112");
    s.startModifiers = readIntSetting(app, settings_key::startModifiers, "0");
    s.stopKeyCode = readIntSetting(app, settings_key::stopKey, "113");
    s.stopModifiers = readIntSetting(app, settings_key::stopModifiers, "0");
    s.findKeyCode = readIntSetting(app, settings_key::findKey, "114");
    s.findModifiers = readIntSetting(app, settings_key::findModifiers, "0");

    const NativeHandle owner = mainWindowHandle(app);
    // Every setup draws new ids. With the counters at their first values, start gets 33001, stop
    // 33002 and find 45001; the next setup gives 33003, 33004 and 45002.
    s.startHotkeyId =
        registerGlobalHotkey(app, owner, kHotkeyReceiver, s.startModifiers, s.startKeyCode);
    s.stopHotkeyId =
        registerGlobalHotkey(app, owner, kHotkeyReceiver, s.stopModifiers, s.stopKeyCode);
    s.findHotkeyId = registerGlobalHotkey(app, owner, kHotkeyReceiver, s.findModifiers,
                                          s.findKeyCode, HotkeyCounter::Find);

    // Built whether or not the system accepted the chord, so a refused one still shows in its box
    // and stays the chosen one.
    s.startChord = makeHotkeyChord(s.startKeyCode, s.startModifiers);
    s.stopChord = makeHotkeyChord(s.stopKeyCode, s.stopModifiers);
    s.findChord = makeHotkeyChord(s.findKeyCode, s.findModifiers);

    Windowing& win = app.win();
    win.setControlText(kStartChordBox, s.startChord.text);
    win.setControlText(kStopChordBox, s.stopChord.text);
    win.setControlText(kFindChordBox, s.findChord.text);
    // The captions are built from what the boxes show, read back.
    win.setControlText(kStartButton, app.texts(app.words().startButtonWithChord) +
                                         win.controlText(kStartChordBox) + "]");
    win.setControlText(kStopButton, app.texts(app.words().stopButtonWithChord) +
                                        win.controlText(kStopChordBox) + "]");
    showRefusedChords(app, s.startHotkeyId == 0, s.stopHotkeyId == 0, s.findHotkeyId == 0);
}

// dispatchHotkeyPressed lets through ids from earlier setups too; they match none of the three
// current ids and are dropped here. An action whose callback is not set does nothing.
void onHotkeyFeedback(App& app, std::intptr_t id) {
    // 0 is what a refused registration leaves behind; it never names a live hotkey.
    if (id == 0) return;
    if (id == app.state.startHotkeyId) {
        if (app.comparison.start) app.comparison.start();
    } else if (id == app.state.stopHotkeyId) {
        if (app.comparison.stop) app.comparison.stop();
    } else if (id == app.state.findHotkeyId) {
        if (app.find) app.find();
    }
}

// The new chord lives only in app.state and the box for now. startKeyCode, stopKeyCode and the
// registrations follow when onFinishHotkeys runs.
bool onChordKeyPressed(App& app, bool startBox, const Event& event) {
    HotkeyChord& slot = startBox ? app.state.startChord : app.state.stopChord;
    slot = makeHotkeyChord(event.keyCode, event.modifiers);
    app.win().setControlText(startBox ? kStartChordBox : kStopChordBox, slot.text);
    return false;
}

bool onFindChordKeyPressed(App& app, const Event& event) {
    app.state.findChord = makeHotkeyChord(event.keyCode, event.modifiers);
    app.win().setControlText(kFindChordBox, app.state.findChord.text);
    return false;
}

namespace {

// Label and box are switched separately from kHotkeyPanel, so a caller that shows or hides the
// panel must call this as well.
void showFindChordBox(App& app, bool shown) {
    app.win().setVisible(kFindChordLabel, shown);
    app.win().setVisible(kFindChordBox, shown);
}

}  // namespace

void onEditHotkeys(App& app) {
    stopStatusScroll(app);
    app.win().setVisible(kButtonPanel, false);
    app.win().setVisible(kHotkeyPanel, true);
    showFindChordBox(app, true);
    // While a chord is registered, pressing it would run its action, so the user could not simply
    // type it into a box.
    unregisterHotkeys(app);
}

// Writes all three chords, changed or not. An untouched one still holds what setUpHotkeys put
// there, so that must have run before the panel is first used.
void onFinishHotkeys(App& app) {
    const AppState& s = app.state;
    writeSetting(app, settings_key::startKey, intToText(s.startChord.keyCode));
    writeSetting(app, settings_key::stopKey, intToText(s.stopChord.keyCode));
    writeSetting(app, settings_key::startModifiers, intToText(s.startChord.modifiers));
    writeSetting(app, settings_key::stopModifiers, intToText(s.stopChord.modifiers));
    writeSetting(app, settings_key::findKey, intToText(s.findChord.keyCode));
    writeSetting(app, settings_key::findModifiers, intToText(s.findChord.modifiers));
    // Comes after the writes because it reads the key codes and modifiers from the settings, not
    // from the chords.
    setUpHotkeys(app);
    app.win().setVisible(kButtonPanel, true);
    app.win().setVisible(kHotkeyPanel, false);
    showFindChordBox(app, false);
}

// The handlers hold app by reference, so it must outlive their bindings.
void bindHotkeyHandlers(App& app) {
    EventTable& events = app.events;
    events.bind(
        WindowId::Main, kStartChordBox.control, EventKind::KeyPressed,
        EventTable::Handler([&app](const Event& e) { return onChordKeyPressed(app, true, e); }));
    events.bind(
        WindowId::Main, kStopChordBox.control, EventKind::KeyPressed,
        EventTable::Handler([&app](const Event& e) { return onChordKeyPressed(app, false, e); }));
    events.bind(
        WindowId::Main, kFindChordBox.control, EventKind::KeyPressed,
        EventTable::Handler([&app](const Event& e) { return onFindChordKeyPressed(app, e); }));
    events.bind(WindowId::Main, kHotkeyReceiver.control, EventKind::Feedback,
                [&app](const Event& e) { onHotkeyFeedback(app, e.param1); });
    events.bind(WindowId::Main, kEditHotkeysLabel.control, EventKind::LeftReleased,
                [&app](const Event&) { onEditHotkeys(app); });
    events.bind(WindowId::Main, kFinishHotkeysLabel.control, EventKind::LeftReleased,
                [&app](const Event&) { onFinishHotkeys(app); });
    // First step of a press: the Feedback handler bound above runs inside this call, before it
    // returns.
    events.bind(WindowId::Main, "", EventKind::HotkeyPressed,
                [&app](const Event& e) { dispatchHotkeyPressed(app, e); });
}

}  // namespace spotwise
