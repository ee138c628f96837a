/*
 * Starts the program and checks the tooltips of its main window at three levels: the tools the
 * helper lists, the text a hover gives, and the records that reached the fake tooltip control.
 */
#include "scenarios/running_program.h"

namespace spotwise {
namespace {

using MainWindowTooltips = RunningProgram;

TEST_F(MainWindowTooltips, ElevenToolsInTableOrder) {
    start();
    TooltipHelper& tips = *app.state.tooltips;
    EXPECT_EQ(tips.toolCount(), 11);
    std::vector<NativeHandle> tools;
    EXPECT_EQ(tips.listTools(tools), 11);
    const char* controls[] = {main_window::widthBox,
                              main_window::heightBox,
                              main_window::x1Box,
                              main_window::y1Box,
                              main_window::x2Box,
                              main_window::y2Box,
                              main_window::pickPicture1Button,
                              main_window::pickPicture2Button,
                              main_window::startButton,
                              main_window::stopButton,
                              main_window::editHotkeysLabel};
    std::vector<NativeHandle> expected;
    // Handles are looked up after start(). The vectors are compared element by element, so the
    // right eleven tools in another order would still fail.
    for (const char* c : controls) expected.push_back(handle(c));
    EXPECT_EQ(tools, expected);

    EXPECT_EQ(fake.hoverTip(handle(main_window::editHotkeysLabel)),
              gbk("单击设置开始和关闭的快捷键[全局热键]"));
    EXPECT_EQ(fake.hoverTip(handle(main_window::x1Box)), gbk("图片①左上角横坐标：数值越小越靠左"));
    // These two controls are not in the list above; a hover over a control without a tool gives an
    // empty text.
    EXPECT_EQ(fake.hoverTip(handle(main_window::startChordBox)), "");
    EXPECT_EQ(fake.hoverTip(handle(main_window::finishHotkeysLabel)), "");

    // The platform's own record size, and the bar classes initialised once.
    EXPECT_EQ(tips.toolInfo().cbSize, FakeTooltipControl::kRecordSize);
    EXPECT_EQ(tips.toolInfo().hinst, FakePlatform::kModuleHandle);
    EXPECT_EQ(fake.fakeTooltips().initCalls(),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{8, 4}}));
    const auto* window = fake.fakeTooltips().tooltipWindow(tips.window());
    // The fake gives null for a window it does not have, so this stops the test before the pointer
    // is used.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->style, 0u);
    // 16 is the value for a tool added without addTool's third argument; passing true there would
    // make it 18.
    for (const auto& tool : window->tools) EXPECT_EQ(tool.flags, 16u);
}

}  // namespace
}  // namespace spotwise
