/*
 * Checks the translation between Windows virtual-key codes and X11 keysyms, and the folding of
 * keypad codes onto main-keyboard codes. Towards keysyms each key has one form, while several
 * keysyms may lead back to the same key.
 */
#include "platform/qt/virtual_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace spotwise {
namespace {

struct KeyCase {
    int virtualKey;
    std::uint32_t keysym;
};

// The keys a chord can be made of, each way round.
TEST(VirtualKeys, TranslateBothWays) {
    const KeyCase cases[] = {
        {112, XK_F1},         {123, XK_F12},       {135, XK_F24},   {65, XK_a},
        {90, XK_z},           {48, XK_0},          {57, XK_9},      {96, XK_KP_0},
        {105, XK_KP_9},       {37, XK_Left},       {38, XK_Up},     {39, XK_Right},
        {40, XK_Down},        {33, XK_Prior},      {34, XK_Next},   {35, XK_End},
        {36, XK_Home},        {45, XK_Insert},     {46, XK_Delete}, {19, XK_Pause},
        {32, XK_space},       {13, XK_Return},     {27, XK_Escape}, {186, XK_semicolon},
        {222, XK_apostrophe}, {111, XK_KP_Divide},
    };
    // Each pair must survive both directions. Letters map to the lower-case keysym, so 65 gives
    // XK_a.
    for (const KeyCase& c : cases) {
        EXPECT_EQ(keysymFromVirtualKey(c.virtualKey), c.keysym) << c.virtualKey;
        EXPECT_EQ(virtualKeyFromKeysym(c.keysym), c.virtualKey) << c.virtualKey;
    }
}

// These hold in one direction only: XK_A gives 65, but 65 gives XK_a. Zero stands for no key on
// both sides.
TEST(VirtualKeys, ShiftedAndKeypadFormsNameTheSameKey) {
    EXPECT_EQ(virtualKeyFromKeysym(XK_A), 65);
    EXPECT_EQ(virtualKeyFromKeysym(XK_question), 191);
    EXPECT_EQ(virtualKeyFromKeysym(XK_KP_Home), 36);
    EXPECT_EQ(virtualKeyFromKeysym(XK_Control_R), 17);
    EXPECT_EQ(virtualKeyFromKeysym(XK_VoidSymbol), 0);
    EXPECT_EQ(keysymFromVirtualKey(0), 0u);
    EXPECT_EQ(keysymFromVirtualKey(7), 0u);
}

TEST(VirtualKeys, KeypadIsNormalisedAsTheEditBoxesReportIt) {
    // Keypad digits drop by 48, so 103 becomes 55, the code of the 7 key. Minus, point and divide
    // move to their main-keyboard codes; 106 (multiply) and ordinary keys pass unchanged.
    const std::pair<int, int> cases[] = {{96, 48},   {103, 55},  {105, 57},  {109, 189},
                                         {110, 190}, {111, 191}, {106, 106}, {65, 65}};
    for (auto [in, out] : cases) EXPECT_EQ(normaliseKeypad(in), out) << in;
}

}  // namespace
}  // namespace spotwise
