/*
 * Takes a box's range from the window layout, widens it to the desktop, and clamps numbers or
 * stored texts into a given range. The desktop overload builds on the layout one.
 */
#include "app/parameter_limits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "layouts/layout.h"
#include "layouts/main_window_controls.h"
#include "text/text_to_int.h"

namespace spotwise {

BoxRange parameterBoxRange(const ControlRef& box) {
    const ControlLayout* control = layoutOf(box.window).find(box.control);
    // A box without an up-down control gets 0..0, which the desktop overload returns unwidened.
    if (!control || !control->upDown) return {};
    return BoxRange{control->upDownMin, control->upDownMax};
}

BoxRange parameterBoxRange(const ControlRef& box, const ScreenRect& desktop) {
    BoxRange range = parameterBoxRange(box);
    if (range.low == 0 && range.high == 0) return range;
    const bool horizontal = box == kX1Box || box == kX2Box || box == kWidthBox;
    const bool size = box == kWidthBox || box == kHeightBox;
    const std::int64_t low = horizontal ? desktop.left : desktop.top;
    const std::int64_t high = horizontal ? desktop.right : desktop.bottom;
    // A backend's figures are taken as they come, but a reversed or huge rectangle widens nothing
    // beyond what 32 bits hold.
    const std::int64_t far = size ? high - low : high;
    const auto fit = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    if (!size) range.low = std::min(range.low, fit(low));
    range.high = std::max(range.high, fit(far));
    return range;
}

std::int32_t limitToRange(std::int32_t value, BoxRange range) {
    // std::clamp is undefined when high is below low, so a reversed range collapses to its low
    // end.
    return std::clamp(value, range.low, std::max(range.low, range.high));
}

std::string limitedSettingText(const std::string& text, BoxRange range) {
    const std::int32_t value = textToInt(text);
    const std::int32_t limited = limitToRange(value, range);
    return limited == value ? text : intToText(limited);
}

}  // namespace spotwise
