// A key chord as the state keeps it: virtual-key code, modifier mask (1 Ctrl, 2 Shift, 4 Alt;
// other bits carried along) and its display name (GBK). The hotkeys build and name it.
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

}  // namespace spotwise
