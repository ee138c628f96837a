/*
 * Checks that a leading number from 100 to 2000 is kept, even after a blank or before other text,
 * while the other texts listed give 400; 99 and 2001 lie just outside the range.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/blink_period.h"

namespace spotwise {
namespace {

TEST(BlinkPeriod, StoredTextGivesThePeriodOrTheDefault) {
    const std::pair<std::string, int> cases[] = {
        {"", 400},
        {"100", 100},
        {"2000", 2000},
        {"99", 400},
        {"2001", 400},
        {"-500", 400},
        {"0", 400},
        {"abc", 400},
        {" 750", 750},
        {"750ms", 750},
        {"+1200", 1200},
        {"99999999999999", 400},
        {"\xA3\xB8\xA3\xB0\xA3\xB0", 800},  // full-width ８００
    };
    for (const auto& [text, period] : cases)
        EXPECT_EQ(blinkPeriodFromSetting(text), period) << text;
}

}  // namespace
}  // namespace spotwise
