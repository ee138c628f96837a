// Building a chord record from a pressed key, with its display name.
#pragma once

#include <cstdint>

#include "app/hotkey_chord.h"

namespace spotwise {

// The name is "Ctrl+", "Shift+", "Alt+" in that order for the mask's bits, then the key's name;
// keys without a name (space, Enter, punctuation, ...) leave the prefix alone. Other mask bits
// stay in the record but not in the name.
HotkeyChord makeHotkeyChord(std::int32_t keyCode, std::int32_t modifiers);

}  // namespace spotwise
