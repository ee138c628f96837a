// The magnifier beside the cursor while a selection is dragged: the pixels around the cursor
// eight times as large, a crosshair on the one under it, the cursor's place on the screen and the
// selection's width x height. Pure functions, apart from any window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "finder/finder.h"
#include "platform/platform.h"

namespace spotwise {

inline constexpr int kMagnifierZoom = 8;
// Pixels of the snapshot across the zoomed square; odd, so that the one under the cursor lies in
// the middle.
inline constexpr int kMagnifierSpan = 21;
// Between the cursor and the magnifier, so the cursor's own arrow stays clear of it.
inline constexpr int kMagnifierGap = 20;
// Readout characters are drawn twice their pattern's size.
inline constexpr int kReadoutScale = 2;

// 0x00RRGGBB.
inline constexpr std::uint32_t kMagnifierFrame = 0xFFFFFF;      // border, readout text
inline constexpr std::uint32_t kMagnifierCrosshair = 0x00FFFF;  // around and through the middle
inline constexpr std::uint32_t kMagnifierReadoutBack = 0x000000;
inline constexpr std::uint32_t kMagnifierOutside = 0x000000;  // beyond the snapshot's edges

// The whole magnifier: a 1-pixel border round the zoomed square and the readout strip below it.
Size magnifierSize();
// Where the zoomed square starts inside the magnifier, and where the readout's two lines start.
Point magnifierZoomOrigin();
Point magnifierReadoutOrigin(int line);

// The magnifier's top-left corner on a canvas of size `canvas`: below and right of the cursor,
// on the other side of it along an axis where that side lacks room. Nothing when the canvas has
// room on neither side along both axes, since it would then cover the point under the cursor.
std::optional<Point> magnifierPlace(Point cursor, Size canvas);

// "x, y" and "w x h".
std::string cursorReadout(Point screenPoint);
std::string sizeReadout(Size selection);

// The magnifier as picture bytes: `snapshot` around `cursor` (snapshot pixels) zoomed, with the
// readout of the cursor's screen place and the selection's size.
Bytes magnifierPicture(BgrView snapshot, Point cursor, Point screenPoint, Size selection);

}  // namespace spotwise
