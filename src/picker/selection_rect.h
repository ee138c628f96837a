// The geometry of a selection, apart from any window.
#pragma once

#include "platform/platform.h"

namespace spotwise {

// The rectangle between the press point and (x, y), corners ordered. A point on the press
// point's column or row gives zero width or height.
ScreenRect normaliseSelection(Point pressPoint, int x, int y);

// One pixel of change for nudge kind 1 to 8; any other kind leaves the rectangle as it is.
// Nothing is clamped: edges may leave the screen and width or height may reach zero or less.
ScreenRect nudgedSelection(ScreenRect selection, int kind);

// The arrow panel's top-left corner: its right edge on the selection's last column, its top one
// row below the row under the outline.
Point arrowPanelPlace(const ScreenRect& selection, int panelWidth);

}  // namespace spotwise
