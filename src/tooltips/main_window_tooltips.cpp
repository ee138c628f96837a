#include "tooltips/main_window_tooltips.h"

#include "app/app.h"
#include "layouts/main_window_controls.h"
#include "tooltips/tooltip_helper.h"

namespace spotwise {

namespace {

struct Tip {
    const char* control;
    const char* text;
};

// No tips on the hotkey boxes, on 完成设置 or on the status bar.
constexpr Tip kTips[] = {
    {main_window::widthBox, "图片宽度：两张图的宽度是一样的"},
    {main_window::heightBox, "图片高度：两张图的高度是一样的"},
    {main_window::x1Box, "图片①左上角横坐标：数值越小越靠左"},
    {main_window::y1Box, "图片①左上角纵坐标：数值越小越靠上"},
    {main_window::x2Box, "图片②左上角横坐标：数值越小越靠左"},
    {main_window::y2Box, "图片②左上角纵坐标：数值越小越靠上"},
    {main_window::pickPicture1Button, "设置图片①的坐标"},
    {main_window::pickPicture2Button, "设置图片②的坐标"},
    {main_window::startButton, "开始对比图片差异"},
    {main_window::stopButton, "关闭对比图片差异"},
    {main_window::editHotkeysLabel, "单击设置开始和关闭的快捷键[全局热键]"},
};

}  // namespace

void setUpTooltips(App& app) {
    TooltipHelper& tips = *app.state.tooltips;
    tips.create();
    for (const Tip& tip : kTips)
        tips.addTool(app.win().windowHandle(mainControl(tip.control)), app.texts(tip.text));
}

}  // namespace spotwise
