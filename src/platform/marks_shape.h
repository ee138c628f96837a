// How a mark looks, the same on every backend: a 2 px red outline just outside the difference's
// box with a 1 px white line inside it (one of the two shows on any picture), and a small red tag
// with the number in white at the outline's top-left corner (below it when there is no room
// above). The difference's own pixels stay uncovered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

inline constexpr std::uint32_t kMarkColour = 0xFF0000;  // 0x00RRGGBB
inline constexpr std::uint32_t kMarkInnerColour = 0xFFFFFF;
inline constexpr int kMarkOutlineWidth = 2;
inline constexpr int kMarkInnerWidth = 1;
// The tag's digits are drawn in a font of this pixel size; the tag leaves room for them.
inline constexpr int kMarkFontPixels = 11;

struct MarkShape {
    std::vector<ScreenRect> outline;  // red
    std::vector<ScreenRect> inner;    // white
    ScreenRect tag;                   // red, with `label` centred in white
    std::string label;
};

MarkShape markShape(const Mark& mark);
// Everything the marks draw: outlines, inner lines and tags. Empty for no marks.
ScreenRect marksBounds(const std::vector<Mark>& marks);
// The rectangles, outlines, lines and tags of every mark together: the shape of the marks window.
std::vector<ScreenRect> marksArea(const std::vector<Mark>& marks);

}  // namespace spotwise
