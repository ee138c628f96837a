/*
 * Translates between X11 keysyms and Windows virtual-key codes in both directions. Letters,
 * digits, keypad digits and function keys form unbroken runs in both systems and are converted by
 * arithmetic; other keys go through one shared table. Both directions return 0 for a key they do
 * not know. A further step folds keypad codes onto their main-keyboard counterparts.
 */
#include "platform/qt/virtual_keys.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace spotwise {
namespace {

// Named keys, first match wins when translating back, so the preferred keysym comes first.
constexpr std::array<std::pair<std::uint32_t, int>, 66> kNamedKeys{{
    {XK_BackSpace, 8},      {XK_Tab, 9},           {XK_ISO_Left_Tab, 9},
    {XK_Return, 13},        {XK_KP_Enter, 13},     {XK_Shift_L, 16},
    {XK_Shift_R, 16},       {XK_Control_L, 17},    {XK_Control_R, 17},
    {XK_Alt_L, 18},         {XK_Alt_R, 18},        {XK_Meta_L, 18},
    {XK_Meta_R, 18},        {XK_Pause, 19},        {XK_Caps_Lock, 20},
    {XK_Escape, 27},        {XK_space, 32},        {XK_Prior, 33},
    {XK_Next, 34},          {XK_End, 35},          {XK_Home, 36},
    {XK_Left, 37},          {XK_Up, 38},           {XK_Right, 39},
    {XK_Down, 40},          {XK_Print, 44},        {XK_Insert, 45},
    {XK_Delete, 46},        {XK_Super_L, 91},      {XK_Super_R, 92},
    {XK_Menu, 93},          {XK_KP_Multiply, 106}, {XK_KP_Add, 107},
    {XK_KP_Separator, 108}, {XK_KP_Subtract, 109}, {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},    {XK_Num_Lock, 144},    {XK_Scroll_Lock, 145},
    {XK_semicolon, 186},    {XK_equal, 187},       {XK_comma, 188},
    {XK_minus, 189},        {XK_period, 190},      {XK_slash, 191},
    {XK_grave, 192},        {XK_bracketleft, 219}, {XK_backslash, 220},
    {XK_bracketright, 221}, {XK_apostrophe, 222},  {XK_KP_Prior, 33},
    {XK_KP_Next, 34},       {XK_KP_End, 35},       {XK_KP_Home, 36},
    {XK_KP_Left, 37},       {XK_KP_Up, 38},        {XK_KP_Right, 39},
    {XK_KP_Down, 40},       {XK_KP_Insert, 45},    {XK_KP_Delete, 46},
    {XK_colon, 186},        {XK_plus, 187},        {XK_less, 188},
    {XK_underscore, 189},   {XK_greater, 190},     {XK_question, 191},
}};

}  // namespace

// The result names the key, not the character, so both cases of a letter give one code: XK_c and
// XK_C are both 67. In the same way the table gives 186 for semicolon and colon.
int virtualKeyFromKeysym(std::uint32_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>(keysym - XK_a) + 65;
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>(keysym - XK_A) + 65;
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>(keysym - XK_0) + 48;
    // Keypad digits keep codes of their own: XK_KP_5 gives 101, while XK_5 gives 53.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<int>(keysym - XK_KP_0) + 96;
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<int>(keysym - XK_F1) + 112;
    for (const auto& [sym, vk] : kNamedKeys)
        if (sym == keysym) return vk;
    return 0;
}

// Not an exact inverse, since several keysyms share a code. Letters come back in lower case, so 67
// gives XK_c.
std::uint32_t keysymFromVirtualKey(int virtualKey) {
    if (virtualKey >= 65 && virtualKey <= 90)
        return XK_a + static_cast<std::uint32_t>(virtualKey - 65);
    if (virtualKey >= 48 && virtualKey <= 57)
        return XK_0 + static_cast<std::uint32_t>(virtualKey - 48);
    if (virtualKey >= 96 && virtualKey <= 105)
        return XK_KP_0 + static_cast<std::uint32_t>(virtualKey - 96);
    if (virtualKey >= 112 && virtualKey <= 135)
        return XK_F1 + static_cast<std::uint32_t>(virtualKey - 112);
    // The order of the table decides here: 13 gives XK_Return and not XK_KP_Enter, and 33 gives
    // XK_Prior and not XK_KP_Prior. Reordering the entries changes these results.
    for (const auto& [sym, vk] : kNamedKeys)
        if (vk == virtualKey) return sym;
    return 0;
}

// Lets a keypad key compare equal to its main-keyboard twin: 101 becomes 53, the digit 5, and
// keypad minus, 109, becomes 189. Codes not handled here, such as 106 and 107, come back
// unchanged.
int normaliseKeypad(int virtualKey) {
    if (virtualKey >= 96 && virtualKey <= 105) return virtualKey - 48;
    switch (virtualKey) {
        case 109:
            return 189;
        case 110:
            return 190;
        case 111:
            return 191;
        default:
            return virtualKey;
    }
}

}  // namespace spotwise
