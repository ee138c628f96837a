// Global hotkeys as the program sees them: ids from one counter for the whole process (33001
// first, never reused, a refused registration uses its id too), the Ctrl/Shift/Alt mask turned
// into the system's flags, and presses passed to the target control's Feedback event. Every
// backend only registers with the system; all of this behaves the same everywhere.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace spotwise {

struct App;

inline constexpr std::int32_t kFirstHotkeyId = 33001;
// The find chord's ids count from here on a counter of their own, so that the start and stop
// hotkeys keep the ids they always had; far enough apart never to meet.
inline constexpr std::int32_t kFirstFindHotkeyId = 45001;

enum class HotkeyCounter { StartStop, Find };

// Mask 1 Ctrl / 2 Shift / 4 Alt -> system flags Alt 1 / Ctrl 2 / Shift 4. Values outside 1..6
// pass unchanged (7 then means all three, 8 is the system's Windows-key flag).
unsigned systemHotkeyFlags(std::int32_t modifiers);

// The id if the system accepted the chord, else 0. Presses go to `target` (the target of the
// most recent call).
std::int32_t registerGlobalHotkey(App& app, NativeHandle owner, const ControlRef& target,
                                  std::int32_t modifiers, std::int32_t keyCode,
                                  HotkeyCounter counter = HotkeyCounter::StartStop);

// An id that is 0, stale or removed already does no harm.
void unregisterGlobalHotkey(App& app, NativeHandle owner, std::int32_t id);

// HotkeyPressed on the owner window: an id this process handed out is passed synchronously to the
// target's Feedback event with param1 = id, param2 = 0.
void dispatchHotkeyPressed(App& app, const Event& event);

}  // namespace spotwise
