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
    const char* controls[] = {"编辑框_k",  "编辑框_g",  "编辑框_X1", "编辑框_y1",
                              "编辑框_x2", "编辑框_y2", "按钮1",     "按钮3",
                              "按钮4",     "按钮5",     "标签10"};
    std::vector<NativeHandle> expected;
    for (const char* c : controls) expected.push_back(handle(c));
    EXPECT_EQ(tools, expected);

    EXPECT_EQ(fake.hoverTip(handle("标签10")), gbk("单击设置开始和关闭的快捷键[全局热键]"));
    EXPECT_EQ(fake.hoverTip(handle("编辑框_X1")), gbk("图片①左上角横坐标：数值越小越靠左"));
    EXPECT_EQ(fake.hoverTip(handle("编辑框1")), "");
    EXPECT_EQ(fake.hoverTip(handle("标签3")), "");

    // The platform's own record size, and the bar classes initialised once.
    EXPECT_EQ(tips.toolInfo().cbSize, FakeTooltipControl::kRecordSize);
    EXPECT_EQ(tips.toolInfo().hinst, FakePlatform::kModuleHandle);
    EXPECT_EQ(fake.fakeTooltips().initCalls(),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{8, 4}}));
    const auto* window = fake.fakeTooltips().tooltipWindow(tips.window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->style, 0u);
    for (const auto& tool : window->tools) EXPECT_EQ(tool.flags, 16u);
}

}  // namespace
}  // namespace spotwise
