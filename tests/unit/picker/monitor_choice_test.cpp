#include "picker/monitor_choice.h"

#include <gtest/gtest.h>

namespace spotwise {
namespace {

TEST(MonitorChoice, TheMonitorUnderTheCursorOrTheNearest) {
    // A primary screen, a smaller one left of it (negative coordinates) and one above it.
    const ScreenRect primary{0, 0, 1920, 1080};
    const ScreenRect left{-1280, 56, 0, 1080};
    const ScreenRect above{0, -1024, 1280, 0};
    const std::vector<ScreenRect> monitors{primary, left, above};
    const struct {
        Point cursor;
        ScreenRect expected;
    } cases[] = {
        {{500, 500}, primary},   {{0, 0}, primary},  // a monitor's top-left pixel is its own
        {{-1, 0}, primary},       // in the gap above the left one, next to the primary's corner
        {{-1, 500}, left},        // the left one's last column
        {{1919, 1079}, primary},  // the primary's last pixel
        {{100, -1}, above},       // the row above the primary
        {{1300, -500}, above},    // in the gap right of the one above
        {{1500, -10}, primary},   // in that gap, just above the primary
        {{5000, 500}, primary},   // far off every monitor
        {{-3000, -3000}, left},
    };
    for (const auto& c : cases) {
        const auto chosen = monitorUnder(monitors, c.cursor);
        ASSERT_TRUE(chosen) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(*chosen, c.expected) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST(MonitorChoice, MonitorsWithoutAnAreaAreNeverChosen) {
    EXPECT_FALSE(monitorUnder({}, {0, 0}));
    EXPECT_FALSE(monitorUnder({{0, 0, 0, 0}, {10, 10, 5, 20}}, {7, 12}));
    const ScreenRect real{2000, 0, 3000, 800};
    EXPECT_EQ(monitorUnder({{0, 0, 0, 0}, real}, {0, 0}), real);
}

}  // namespace
}  // namespace spotwise
