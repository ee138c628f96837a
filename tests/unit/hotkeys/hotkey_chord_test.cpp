#include "hotkeys/hotkey_chord.h"

#include <gtest/gtest.h>

namespace spotwise {
namespace {

struct ChordCase {
    std::int32_t keyCode;
    std::int32_t modifiers;
    std::string name;  // GBK
};

TEST(HotkeyChord, NamesFollowTheKeyTableAndTheModifierOrder) {
    const ChordCase cases[] = {
        {112, 0, "F1"},
        {113, 0, "F2"},
        {123, 0, "F12"},
        {124, 0, ""},  // F13 has no name
        {111, 0, ""},  // keypad slash as the system reports it before normalising
        {65, 3, "Ctrl+Shift+A"},
        {123, 7, "Ctrl+Shift+Alt+F12"},
        {46, 4, "Alt+Delete"},
        {38, 1, "Ctrl+\xA1\xFC"},
        {37, 0, "\xA1\xFB"},
        {39, 2, "Shift+\xA1\xFA"},
        {40, 0, "\xA1\xFD"},
        {19, 0, "Pause"},
        {33, 0, "PageUp"},
        {34, 0, "PageDown"},
        {35, 0, "End"},
        {36, 0, "Home"},
        {45, 0, "Insert"},
        {48, 0, "0"},
        {57, 6, "Shift+Alt+9"},
        {90, 0, "Z"},
        {17, 0, ""},        // Ctrl pressed alone
        {17, 2, "Shift+"},  // Ctrl pressed while Shift is held
        {32, 1, "Ctrl+"},   // space has no name
        {32, 0, ""},
        {13, 0, ""},
        {9, 0, ""},
        {27, 0, ""},
        {186, 0, ""},
        {222, 5, "Ctrl+Alt+"},
        {65, 9, "Ctrl+A"},  // other bits stay out of the name
        {97, 0, ""},        // lower-case codes are not letters
    };
    for (const ChordCase& c : cases) {
        const HotkeyChord chord = makeHotkeyChord(c.keyCode, c.modifiers);
        EXPECT_EQ(chord.text, c.name) << c.keyCode << " / " << c.modifiers;
        EXPECT_EQ(chord.keyCode, c.keyCode);
        EXPECT_EQ(chord.modifiers, c.modifiers);  // extra bits are carried along
    }
}

}  // namespace
}  // namespace spotwise
