#include "app/parameter_limits.h"

#include <algorithm>

#include "layouts/layout.h"
#include "text/text_to_int.h"

namespace spotwise {

BoxRange parameterBoxRange(const ControlRef& box) {
    const ControlLayout* control = layoutOf(box.window).find(box.control);
    if (!control || !control->upDown) return {};
    return BoxRange{control->upDownMin, control->upDownMax};
}

std::int32_t limitToRange(std::int32_t value, BoxRange range) {
    return std::clamp(value, range.low, std::max(range.low, range.high));
}

std::string limitedSettingText(const std::string& text, BoxRange range) {
    const std::int32_t value = textToInt(text);
    const std::int32_t limited = limitToRange(value, range);
    return limited == value ? text : intToText(limited);
}

}  // namespace spotwise
