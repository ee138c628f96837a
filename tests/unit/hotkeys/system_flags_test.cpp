/*
 * Checks that modifier masks 0 to 7 are remapped bit by bit while the larger and negative ones
 * pass whole: 9 stays 9, not 10.
 */
#include <gtest/gtest.h>

#include "hotkeys/global_hotkeys.h"

namespace spotwise {
namespace {

TEST(SystemHotkeyFlags, MapsCtrlShiftAltAndPassesEverythingElse) {
    const std::pair<std::int32_t, unsigned> cases[] = {
        {0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 1},   {5, 3},
        {6, 5}, {7, 7}, {8, 8}, {9, 9}, {15, 15}, {-1, 0xFFFFFFFFu},
    };
    for (const auto& [mask, flags] : cases) EXPECT_EQ(systemHotkeyFlags(mask), flags) << mask;
}

}  // namespace
}  // namespace spotwise
