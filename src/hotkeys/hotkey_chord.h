// A key chord as shown and stored: virtual-key code, modifier mask (1 Ctrl, 2 Shift, 4 Alt; other
// bits carried along) and its display name (GBK).
#pragma once

#include <cstdint>
#include <string>

namespace spotwise {

struct HotkeyChord {
    std::int32_t keyCode = 0;
    std::int32_t modifiers = 0;
    std::string text;
    friend bool operator==(const HotkeyChord&, const HotkeyChord&) = default;
};

// The name is "Ctrl+", "Shift+", "Alt+" in that order for the mask's bits, then the key's name;
// keys without a name (space, Enter, punctuation, ...) leave the prefix alone. Other mask bits
// stay in the record but not in the name.
HotkeyChord makeHotkeyChord(std::int32_t keyCode, std::int32_t modifiers);

}  // namespace spotwise
