/*
 * Turns a stored text into a blink period: "100" and "2000" are kept, "99" gives 400.
 */
#include "app/blink_period.h"

#include "text/text_to_int.h"

namespace spotwise {

int blinkPeriodFromSetting(const std::string& gbkText) {
    const std::int32_t value = textToInt(gbkText);
    if (value < kShortestBlinkPeriod || value > kLongestBlinkPeriod) return kDefaultBlinkPeriod;
    return value;
}

}  // namespace spotwise
