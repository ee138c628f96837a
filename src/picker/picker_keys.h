// What the picker does with a key, apart from any window: the arrows nudge or resize the
// selection, Enter confirms it and Tab steps through the located pictures.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace spotwise {

// Virtual-key codes and modifier bits as KeyPressed events carry them.
namespace keys {
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kCtrl = 1;
inline constexpr int kShift = 2;
inline constexpr int kAlt = 4;
}  // namespace keys

enum class PickerKeyAction { None, Nudge, Confirm, SnapNext, SnapPrevious };

PickerKeyAction pickerKeyAction(int keyCode, int modifiers);

// The selection after an arrow key: plain arrows move it by 1 px, with Shift by 10 px; with
// Ctrl, Left/Right move its right edge and Up/Down its bottom edge (the top-left corner stays),
// never below 1 px of width or height. Nothing for any other key or with Alt.
std::optional<ScreenRect> keyNudgedSelection(const ScreenRect& selection, int keyCode,
                                             int modifiers);

}  // namespace spotwise
