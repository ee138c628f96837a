// The keys of config.ini, named once. Every value is a decimal number in one section.
#pragma once

namespace spotwise::settings_key {

inline constexpr char section[] = "rirarevozur";

inline constexpr char x1[] = "x1";
inline constexpr char y1[] = "y1";
inline constexpr char x2[] = "x2";
inline constexpr char y2[] = "y2";
inline constexpr char height[] = "gao";
inline constexpr char width[] = "kuan";

// The two hotkeys: virtual-key code and modifier mask each.
inline constexpr char startKey[] = "rjk";
inline constexpr char startModifiers[] = "rjk_";
inline constexpr char stopKey[] = "rjg";
inline constexpr char stopModifiers[] = "rjg_";
// The find chord, stored like the other two.
inline constexpr char findKey[] = "rjz";
inline constexpr char findModifiers[] = "rjz_";
// Hint mode: 1 reveals one difference per press of the find chord.
inline constexpr char hintMode[] = "tsms";
// The overlay's blink period in milliseconds (100 to 2000, default 400).
inline constexpr char blinkPeriod[] = "ssjg";
// The program's language: "zh" or "en"; anything else follows the user's locale.
inline constexpr char language[] = "lang";

}  // namespace spotwise::settings_key
