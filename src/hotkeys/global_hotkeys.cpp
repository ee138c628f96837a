/*
 * Hands out hotkey ids, registers chords with the platform and turns presses into Feedback events.
 * All hotkeys share one target in app.state, while the two id counters tell dispatchHotkeyPressed
 * which ids to let through.
 */
#include "hotkeys/global_hotkeys.h"

#include "app/app.h"

namespace spotwise {

// Each bit moves on its own: 1 to 2, 2 to 4, 4 to 1. So 3 (Ctrl and Shift) becomes 2 + 4 = 6.
unsigned systemHotkeyFlags(std::int32_t modifiers) {
    switch (modifiers) {
        case 1:
            return 2;
        case 2:
            return 4;
        case 3:
            return 6;
        case 4:
            return 1;
        case 5:
            return 3;
        case 6:
            return 5;
        default:
            return static_cast<unsigned>(modifiers);
    }
}

std::int32_t registerGlobalHotkey(App& app, NativeHandle owner, const ControlRef& target,
                                  std::int32_t modifiers, std::int32_t keyCode,
                                  HotkeyCounter counter) {
    const std::int32_t id =
        counter == HotkeyCounter::Find ? app.state.nextFindHotkeyId++ : app.state.nextHotkeyId++;
    // Set before the outcome is known, so even a refused chord redirects the presses of earlier
    // ones.
    app.state.hotkeyTarget = target;
    const bool accepted =
        app.platform.hotkeys.registerHotkey(owner, id, systemHotkeyFlags(modifiers), keyCode);
    return accepted ? id : 0;
}

void unregisterGlobalHotkey(App& app, NativeHandle owner, std::int32_t id) {
    app.platform.hotkeys.unregisterHotkey(owner, id);
}

void dispatchHotkeyPressed(App& app, const Event& event) {
    const std::intptr_t id = event.param1;
    // The ranges also cover refused and removed ids; the receiver must compare with the ids it
    // holds now.
    const bool handedOut = (id >= kFirstHotkeyId && id < app.state.nextHotkeyId) ||
                           (id >= kFirstFindHotkeyId && id < app.state.nextFindHotkeyId);
    if (!handedOut) return;
    const ControlRef target = app.state.hotkeyTarget;
    Event feedback;
    feedback.window = target.window;
    feedback.control = target.control;
    feedback.kind = EventKind::Feedback;
    feedback.param1 = id;
    feedback.param2 = 0;
    app.events.handleEvent(feedback);
}

}  // namespace spotwise
