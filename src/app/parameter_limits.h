// The parameter boxes' numbers stay inside the range of their up-down controls (as the main
// window's layout gives it), whether they come from config.ini or are applied: a stored number
// can never ask for a picture or an overlay larger than the boxes themselves allow.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace spotwise {

struct BoxRange {
    std::int32_t low = 0;
    std::int32_t high = 0;
};

// The range of the up-down control attached to a box of the main window.
BoxRange parameterBoxRange(const ControlRef& box);

// The same range widened to the virtual desktop: a place box reaches from the desktop's lowest
// coordinate (when below 0) to its far edge, a size box up to the desktop's width or height;
// never narrower than the layout's range.
BoxRange parameterBoxRange(const ControlRef& box, const ScreenRect& desktop);

std::int32_t limitToRange(std::int32_t value, BoxRange range);

// A stored text as the box shows it: unchanged (also empty or not a number) unless its number
// lies outside the range, which gives the nearer end of the range in decimal.
std::string limitedSettingText(const std::string& text, BoxRange range);

}  // namespace spotwise
