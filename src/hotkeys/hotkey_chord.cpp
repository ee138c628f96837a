/*
 * Builds a chord's display text from its modifier bits and key code, and keeps both numbers beside
 * it.
 */
#include "hotkeys/hotkey_chord.h"

namespace spotwise {

namespace {

std::string keyName(std::int32_t keyCode) {
    switch (keyCode) {
        case 19:
            return "Pause";
        case 33:
            return "PageUp";
        case 34:
            return "PageDown";
        case 35:
            return "End";
        case 36:
            return "Home";
        // The arrows are the two-byte GBK characters.
        case 37:
            return "\xA1\xFB";
        case 38:
            return "\xA1\xFC";
        case 39:
            return "\xA1\xFA";
        case 40:
            return "\xA1\xFD";
        case 45:
            return "Insert";
        case 46:
            return "Delete";
        default:
            break;
    }
    // These key codes equal the ASCII codes of digits and capitals. Small letters must stay out:
    // 112 is 'p' in ASCII but F1 here.
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z'))
        return std::string(1, static_cast<char>(keyCode));
    // 112 gives F1 and 123 gives F12.
    if (keyCode >= 112 && keyCode <= 123) {
        std::string name = "F";
        name.append(std::to_string(keyCode - 111));
        return name;
    }
    return {};
}

}  // namespace

HotkeyChord makeHotkeyChord(std::int32_t keyCode, std::int32_t modifiers) {
    std::string text;
    // Bits are tested one by one, so modifiers 5 with key 65 reads "Ctrl+Alt+A".
    if (modifiers & 1) text += "Ctrl+";
    if (modifiers & 2) text += "Shift+";
    if (modifiers & 4) text += "Alt+";
    text += keyName(keyCode);
    return HotkeyChord{keyCode, modifiers, std::move(text)};
}

}  // namespace spotwise
