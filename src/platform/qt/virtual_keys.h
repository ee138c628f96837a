// Translation between the Windows virtual-key codes that the settings and the core use (F1 = 112,
// "A" = 65, ...) and X keysyms.
#pragma once

#include <cstdint>

namespace spotwise {

// The virtual-key code of a keysym; 0 when the key has none. Keypad keys keep their own codes
// (96..111); normaliseKeypad folds them as the edit boxes report them.
int virtualKeyFromKeysym(std::uint32_t keysym);
// The keysym to grab for a virtual-key code; 0 when there is none.
std::uint32_t keysymFromVirtualKey(int virtualKey);
// Keypad digits become the main-block digits, keypad minus, point and slash the main-block keys.
int normaliseKeypad(int virtualKey);

}  // namespace spotwise
