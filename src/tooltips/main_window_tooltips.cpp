#include "tooltips/main_window_tooltips.h"

#include "app/app.h"
#include "app/main_window_controls.h"
#include "tooltips/tooltip_helper.h"

namespace spotwise {

namespace {

struct Tip {
    const char* control;
    const char* text;
};

// No tips on the hotkey boxes, on 完成设置 or on the status bar.
constexpr Tip kTips[] = {
    {"编辑框_k", "图片宽度：两张图的宽度是一样的"},
    {"编辑框_g", "图片高度：两张图的高度是一样的"},
    {"编辑框_X1", "图片①左上角横坐标：数值越小越靠左"},
    {"编辑框_y1", "图片①左上角纵坐标：数值越小越靠上"},
    {"编辑框_x2", "图片②左上角横坐标：数值越小越靠左"},
    {"编辑框_y2", "图片②左上角纵坐标：数值越小越靠上"},
    {"按钮1", "设置图片①的坐标"},
    {"按钮3", "设置图片②的坐标"},
    {"按钮4", "开始对比图片差异"},
    {"按钮5", "关闭对比图片差异"},
    {"标签10", "单击设置开始和关闭的快捷键[全局热键]"},
};

}  // namespace

void setUpTooltips(App& app) {
    TooltipHelper& tips = *app.state.tooltips;
    tips.create();
    for (const Tip& tip : kTips)
        tips.addTool(app.win().windowHandle(mainControl(tip.control)), app.texts(tip.text));
}

}  // namespace spotwise
