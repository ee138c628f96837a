/*
 * Closes the main window in different states and checks what is left on the fake platform:
 * hotkeys, windows, exit code and teardown count. The last test goes through runProgram instead,
 * whose state is gone once it returns, and checks that later events have no effect.
 */
#include "scenarios/running_program.h"

namespace spotwise {
namespace {

using Shutdown = RunningProgram;

TEST_F(Shutdown, ClosingEndsWithExitCodeZeroAfterReleasingTheHotkeys) {
    start();
    ASSERT_EQ(fake.hotkeyRegistrations().size(), 3u);  // start, stop and find
    // The handle is kept now because app.state.tooltips is empty after the close, and the fake is
    // asked for the window by handle.
    const NativeHandle tooltipWindow = app.state.tooltips->window();
    ASSERT_NE(tooltipWindow, 0);

    fake.closeBox(WindowId::Main);
    EXPECT_TRUE(fake.ended());
    EXPECT_EQ(fake.exitCode(), 0);
    EXPECT_EQ(fake.runEventLoop(), 0);
    EXPECT_TRUE(fake.hotkeyRegistrations().empty());
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Main));
    // The state went with the teardown, its tooltip window too.
    EXPECT_EQ(fake.teardownRuns(), 1);
    EXPECT_FALSE(app.state.tooltips);
    EXPECT_FALSE(app.state.pickerImage);
    EXPECT_EQ(fake.fakeTooltips().tooltipWindow(tooltipWindow), nullptr);
}

TEST_F(Shutdown, ClosingDuringComparisonTakesTheOverlayAlong) {
    start();
    setBoxes("300", "200", "100", "150", "500", "150");
    fake.click(mainRef(main_window::startButton));
    // Gives the comparison time to show its overlay, so that the close happens with it on the
    // screen.
    fake.advance(400);
    ASSERT_TRUE(fake.isVisible(windowRef(WindowId::Overlay)));

    fake.closeBox(WindowId::Main);
    EXPECT_EQ(fake.exitCode(), 0);
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Overlay));
    EXPECT_TRUE(fake.hotkeyRegistrations().empty());
    EXPECT_EQ(fake.teardownRuns(), 1);
}

TEST_F(Shutdown, AfterRunProgramReturnsNoEventReachesTheGoneProgram) {
    // The fake's event loop returns at once, so the program's state is gone right away.
    EXPECT_EQ(runProgram(env.platform()), 0);
    // Nothing closed the window, so it outlives the program in the fake and can still be clicked.
    // The click opens no overlay and the close runs no teardown, since nobody is listening any
    // more.
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Main));
    fake.click(mainRef(main_window::startButton));
    fake.advance(1000);
    fake.closeBox(WindowId::Main);
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Overlay));
    EXPECT_EQ(fake.teardownRuns(), 0);
}

}  // namespace
}  // namespace spotwise
