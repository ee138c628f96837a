/*
 * Translates key codes and modifiers into picker actions and computes the rectangle an arrow key
 * leads to. Both functions work on their arguments alone; keyNudgedSelection asks pickerKeyAction
 * first, so the two agree on what counts as a nudge.
 */
#include "picker/picker_keys.h"

#include <algorithm>

namespace spotwise {

PickerKeyAction pickerKeyAction(int keyCode, int modifiers) {
    if (modifiers & keys::kAlt) return PickerKeyAction::None;
    switch (keyCode) {
        case keys::kLeft:
        case keys::kUp:
        case keys::kRight:
        case keys::kDown:
            return PickerKeyAction::Nudge;
        case keys::kEnter:
            // Enter counts only without modifiers, whereas the arrows accept Shift and Ctrl, even
            // together.
            return modifiers == 0 ? PickerKeyAction::Confirm : PickerKeyAction::None;
        case keys::kTab:
            if (modifiers == 0) return PickerKeyAction::SnapNext;
            if (modifiers == keys::kShift) return PickerKeyAction::SnapPrevious;
            return PickerKeyAction::None;
        default:
            return PickerKeyAction::None;
    }
}

std::optional<ScreenRect> keyNudgedSelection(const ScreenRect& selection, int keyCode,
                                             int modifiers) {
    if (pickerKeyAction(keyCode, modifiers) != PickerKeyAction::Nudge) return std::nullopt;
    const int step = (modifiers & keys::kShift) ? 10 : 1;
    const int dx = keyCode == keys::kLeft ? -step : keyCode == keys::kRight ? step : 0;
    const int dy = keyCode == keys::kUp ? -step : keyCode == keys::kDown ? step : 0;
    ScreenRect s = selection;
    if (modifiers & keys::kCtrl) {
        // Shrinking stops at one pixel, so that a ten-pixel step never turns the selection
        // inside out; a selection already thinner than that is not shrunk further.
        if (dx != 0) s.right = std::max(s.right + dx, std::min(s.right, s.left + 1));
        // With top 100, bottom 105 and a step of -10, max(95, 101) stops at 101. With both at 100,
        // max(90, 100) leaves the bottom unchanged.
        if (dy != 0) s.bottom = std::max(s.bottom + dy, std::min(s.bottom, s.top + 1));
        return s;
    }
    s.left += dx;
    s.right += dx;
    s.top += dy;
    s.bottom += dy;
    return s;
}

}  // namespace spotwise
