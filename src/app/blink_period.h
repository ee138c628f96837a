// The overlay's blink period: config.ini's ssjg, in milliseconds, for players who see the
// differences better with a slower or faster blink. It is read at start-up and shown nowhere.
#pragma once

#include <string>

namespace spotwise {

inline constexpr int kDefaultBlinkPeriod = 400;
inline constexpr int kShortestBlinkPeriod = 100;
inline constexpr int kLongestBlinkPeriod = 2000;

// The stored text read by the one text-to-number rule; a number outside 100..2000 (or no number
// at all) gives the default, so a damaged file never makes the overlay flash or freeze.
int blinkPeriodFromSetting(const std::string& gbkText);

}  // namespace spotwise
