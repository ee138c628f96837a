// The geometry of a selection, apart from any window.
#pragma once

#include "platform/platform.h"

namespace spotwise {

// The rectangle between the press point and (x, y), corners ordered. A point on the press
// point's column or row gives zero width or height.
ScreenRect normaliseSelection(Point pressPoint, int x, int y);

// The eight arrow buttons' one-pixel changes, with the numbers they have always had.
enum class Nudge {
    Left = 1,      // ← the whole selection
    Right = 2,     // →
    Up = 3,        // ↑
    Down = 4,      // ↓
    Taller = 5,    // 高↓ the bottom edge down
    Wider = 6,     // 宽→ the right edge right
    LessTall = 7,  // 高↑ the bottom edge up
    Narrower = 8,  // 宽← the right edge left
};

// One pixel of change; a value outside the eight leaves the rectangle as it is.
// Nothing is clamped: edges may leave the screen and width or height may reach zero or less.
ScreenRect nudgedSelection(ScreenRect selection, Nudge nudge);

// The rectangle moved by (dx, dy): between the picker's canvas and the screen, whose pixels the
// selection is kept in.
ScreenRect shiftedRect(ScreenRect rect, Point by);

// The arrow panel's top-left corner: its right edge on the selection's last column, its top one
// row below the row under the outline.
Point arrowPanelPlace(const ScreenRect& selection, int panelWidth);

}  // namespace spotwise
