#include <gtest/gtest.h>

#include <string>

#include "app/status_text.h"

namespace spotwise {
namespace {

TEST(StatusTextRotation, MovesTheFirstTwoBytesToTheEnd) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a", "a"},
        {"ab", "ab"},
        {"abc", "cab"},
        {"abcd", "cdab"},
        // One GBK character (两) ahead of ASCII: the character moves whole.
        {"\xC1\xBD"
         "ab",
         "ab\xC1\xBD"},
        // ASCII ahead of a GBK character: two ASCII bytes move, the character stays whole.
        {"ab\xC1\xBD",
         "\xC1\xBD"
         "ab"},
    };
    for (const auto& [before, after] : cases) EXPECT_EQ(rotateStatusText(before), after) << before;
}

TEST(StatusTextRotation, AnEvenTextComesBackAfterHalfItsLengthInTicks) {
    const std::string start = "\xC8\xED\xBC\xFE: 123 ";  // 软件 and six ASCII bytes
    std::string text = start;
    for (std::size_t tick = 1; tick <= start.size() / 2; ++tick) {
        text = rotateStatusText(text);
        if (tick < start.size() / 2) {
            EXPECT_NE(text, start) << tick;
        }
    }
    EXPECT_EQ(text, start);
}

}  // namespace
}  // namespace spotwise
