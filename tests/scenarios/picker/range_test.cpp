// The parameter boxes' up-down range reaches every monitor of a large or multi-monitor desktop.
#include "scenarios/running_program.h"

namespace spotwise {
namespace {

class UpDownRange : public RunningProgram {
  protected:
    void step(const char* box, int steps) { fake.upDown(mainRef(box), steps); }
};

TEST_F(UpDownRange, AMonitorLeftOfTheMainOneAndA4kScreenWidenTheRange) {
    // A 1280 x 1024 monitor left of a 3840 x 2160 main one.
    fake.setVirtualDesktop({-1280, 0, 3840, 2160});
    env.writeIni(
        "[rirarevozur]\r\nx1=2500\r\ny1=2100\r\nx2=-1300\r\ny2=-3\r\nkuan=6000\r\n"
        "gao=2200\r\n");
    start();
    // Stored places on the desktop stay as they are; beyond it they take its nearer edge.
    EXPECT_EQ(text(main_window::x1Box), "2500");
    EXPECT_EQ(text(main_window::y1Box), "2100");
    EXPECT_EQ(text(main_window::x2Box), "-1280");
    EXPECT_EQ(text(main_window::y2Box), "0");
    EXPECT_EQ(text(main_window::widthBox), "5120");
    EXPECT_EQ(text(main_window::heightBox), "2160");

    // The arrows step up to the far edge and down to the lowest coordinate.
    step(main_window::x1Box, 2000);
    EXPECT_EQ(text(main_window::x1Box), "3840");
    step(main_window::x2Box, -5);
    EXPECT_EQ(text(main_window::x2Box), "-1280");
    step(main_window::y1Box, -3000);
    EXPECT_EQ(text(main_window::y1Box), "0");
}

TEST_F(UpDownRange, ASmallDesktopKeepsZeroTo2000) {
    fake.setVirtualDesktop({0, 0, 800, 600});
    env.writeIni("[rirarevozur]\r\nx1=1999\r\nkuan=2500\r\n");
    start();
    EXPECT_EQ(text(main_window::widthBox), "2000");
    step(main_window::x1Box, 5);
    EXPECT_EQ(text(main_window::x1Box), "2000");
}

}  // namespace
}  // namespace spotwise
