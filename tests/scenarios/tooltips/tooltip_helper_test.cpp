/*
 * Drives a TooltipHelper directly and checks each call twice where it can: through the helper's
 * own answers and through the fake control's record of the window. The helper has no window until
 * create() succeeds, so that call comes first in nearly every test. The fixture starts the program
 * only to have real control handles to attach tools to.
 */
#include "tooltips/tooltip_helper.h"

#include "scenarios/running_program.h"

namespace spotwise {
namespace {

class TooltipHelperOnItsOwn : public RunningProgram {
  protected:
    void SetUp() override {
        start();
        // Only this test's helper answers hovers.
        app.state.tooltips->destroy();
    }
    FakeTooltipControl& control() { return fake.fakeTooltips(); }
    // Built before SetUp runs; this only hands over the control and module handle, and each test
    // decides how to call create().
    TooltipHelper helper{fake.tooltipControl(), FakePlatform::kModuleHandle};
};

TEST_F(TooltipHelperOnItsOwn, CreateOnceAndNoToolsBeforeIt) {
    EXPECT_FALSE(helper.addTool(handle(main_window::startButton), "tip"));
    EXPECT_EQ(helper.toolCount(), 0);
    EXPECT_TRUE(helper.create(std::nullopt, true));
    const NativeHandle window = helper.window();
    // The second argument of create() is what gives style 64; the program's own tooltip window,
    // made at start-up, has style 0.
    EXPECT_EQ(control().tooltipWindow(window)->style, 64u);
    // A second create() is refused and keeps the first window, so existing tools and handles stay
    // valid.
    EXPECT_FALSE(helper.create());
    EXPECT_EQ(helper.window(), window);
    EXPECT_NE(control().tooltipWindow(window), nullptr);
}

TEST_F(TooltipHelperOnItsOwn, ToolsAreAddedChangedListedAndRemoved) {
    ASSERT_TRUE(helper.create(true));
    // This points at the fake's live record, so the checks below see each later change without
    // fetching it again.
    const auto* window = control().tooltipWindow(helper.window());
    EXPECT_EQ(window->maxWidth, -1);

    ASSERT_TRUE(helper.addTool(handle(main_window::startButton), "start", true));
    // True as the third argument adds 2 to the usual 16.
    EXPECT_EQ(window->tools[0].flags, 18u);
    EXPECT_EQ(helper.toolText(handle(main_window::startButton)), "start");
    EXPECT_EQ(helper.setToolText(handle(main_window::startButton), "go"), 0);
    EXPECT_EQ(fake.hoverTip(handle(main_window::startButton)), "go");
    EXPECT_FALSE(helper.addTool(0, "no window"));

    // The tool keeps the client rectangle the control had when it was added.
    fake.moveControl(mainRef(main_window::startButton), std::nullopt, std::nullopt, 40, 10);
    // A client rectangle starts at 0,0, so 123 by 20 is the size from before the change to 40 by
    // 10.
    EXPECT_EQ(window->tools[0].rect, (ScreenRect{0, 0, 123, 20}));

    helper.removeTool(handle(main_window::stopButton));  // has no tool here
    EXPECT_EQ(helper.toolCount(), 1);
    helper.removeTool(handle(main_window::startButton));
    EXPECT_EQ(helper.toolCount(), 0);
}

TEST_F(TooltipHelperOnItsOwn, ColoursDelaysTitleAndActivation) {
    ASSERT_TRUE(helper.create());
    const auto* window = control().tooltipWindow(helper.window());
    EXPECT_EQ(helper.backgroundColour(), static_cast<int>(FakeTooltipControl::kDefaultBackground));
    helper.backgroundColour(16777215);
    EXPECT_EQ(helper.backgroundColour(), 0xFFFFFF);
    // White reads the same with red and blue exchanged, but 0x0000FF does not, so this pair would
    // expose a swap made in only one direction.
    helper.textColour(0x0000FF);
    EXPECT_EQ(helper.textColour(), 0x0000FF);

    helper.setDelays(100, 5000);
    // The first delay is stored under key 3 and the second under key 2, so exchanged arguments
    // would fail here.
    EXPECT_EQ(window->delays.at(3), 100);
    EXPECT_EQ(window->delays.at(2), 5000);
    helper.setMaxWidth(200);
    EXPECT_EQ(window->maxWidth, 200);
    EXPECT_TRUE(helper.setTitle("title", 1));
    EXPECT_EQ(window->title, "title");
    EXPECT_EQ(window->titleIcon, 1u);

    helper.addTool(handle(main_window::stopButton), "stop");
    helper.deactivate();
    EXPECT_EQ(fake.hoverTip(handle(main_window::stopButton)), "");
    // Passing false switches the tips back on; the tool and its text have survived the pause.
    helper.deactivate(false);
    EXPECT_EQ(fake.hoverTip(handle(main_window::stopButton)), "stop");
}

TEST_F(TooltipHelperOnItsOwn, ACopySharesTheWindowWithoutDestroyingIt) {
    ASSERT_TRUE(helper.create());
    helper.addTool(handle(main_window::stopButton), "stop");
    {
        // The copy dies at the end of this block, and the count after it shows that the shared
        // window and its tool outlive it.
        auto copy = helper.copy();
        EXPECT_EQ(copy->window(), helper.window());
        EXPECT_EQ(copy->toolInfo().text, "stop");
        EXPECT_EQ(copy->toolCount(), 1);
    }
    EXPECT_EQ(helper.toolCount(), 1);
    // Kept before destroy(), so that the fake can still be asked about the old window.
    const NativeHandle window = helper.window();
    helper.destroy();
    EXPECT_EQ(control().tooltipWindow(window), nullptr);
    EXPECT_EQ(helper.toolCount(), 0);
}

}  // namespace
}  // namespace spotwise
