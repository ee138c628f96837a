#include "layouts/control_builders.h"
#include "layouts/layout.h"

namespace spotwise {
namespace {

using namespace layout_builders;

WindowLayout buildMainWindowLayout() {
    WindowLayout w;
    w.id = WindowId::Main;
    w.name = "MainWindow";
    w.width = 341;
    w.height = 274;
    w.centred = true;
    w.border = BorderStyle::FixedSingle;
    w.minimiseButton = true;
    w.maximiseButton = false;
    w.showInTaskbar = true;
    w.topmost = false;
    w.visible = true;
    w.caption = "";

    auto& c = w.controls;
    c.push_back(label("标签6", {}, 8, 17, 114, 12, "图片宽度及高度： 宽"));
    c.push_back(parameterBox("编辑框_k", 125, 13, 33, 20));
    c.push_back(label("标签7", {}, 183, 17, 12, 12, "高"));
    c.push_back(parameterBox("编辑框_g", 197, 13, 33, 20));
    c.push_back(label("标签4", {}, 8, 41, 113, 12, "图片①左上角坐标：X"));
    c.push_back(parameterBox("编辑框_X1", 125, 36, 33, 20));
    c.push_back(label("标签8", {}, 186, 41, 5, 12, "Y"));
    c.push_back(parameterBox("编辑框_y1", 197, 36, 33, 20));
    c.push_back(label("标签5", {}, 8, 64, 113, 12, "图片②左上角坐标：X"));
    c.push_back(parameterBox("编辑框_x2", 125, 60, 33, 20));
    c.push_back(label("标签9", {}, 186, 64, 5, 12, "Y"));
    c.push_back(parameterBox("编辑框_y2", 197, 60, 33, 20));
    c.push_back(button("按钮1", {}, 253, 36, 75, 20, "设置图片①"));
    c.push_back(button("按钮3", {}, 253, 59, 75, 20, "设置图片②"));

    ControlLayout link =
        control("超级链接框2", ControlKind::LinkLabel, {}, 280, 6, 48, 16, "Qelvo");
    link.textColour = kBlue;
    link.hoverTextColour = kRed;
    link.fontFamily = "宋体";
    link.underline = true;
    link.centred = true;
    link.handCursor = true;
    // The user guide ships beside the program as docs/user-guide.html; backends resolve the
    // bare file name there.
    link.linkTarget = "user-guide.html";
    c.push_back(link);

    c.push_back(panel("外形框2", {}, 8, 88, 320, 26));
    c.push_back(button("按钮4", "外形框2", 5, 3, 123, 20, "开"));
    c.push_back(button("按钮5", "外形框2", 132, 3, 123, 20, "关"));
    c.push_back(linkLookLabel("标签10", "外形框2", 267, 8, 47, 12, "设置热键"));

    c.push_back(panel("外形框1", {}, 8, 135, 320, 26, false));
    c.push_back(label("标签1", "外形框1", 5, 7, 56, 12, "热键[开]："));
    c.push_back(control("编辑框1", ControlKind::EditBox, "外形框1", 64, 3, 60, 20));
    c.push_back(label("标签2", "外形框1", 134, 7, 59, 12, "热键[关]："));
    c.push_back(control("编辑框2", ControlKind::EditBox, "外形框1", 193, 3, 60, 20));
    c.push_back(linkLookLabel("标签3", "外形框1", 267, 8, 48, 12, "完成设置"));

    ControlLayout status = control("状态条1", ControlKind::StatusBar, {}, 0, 118, 297, 20);
    status.panes = {
        {220, "软件原理是：通过截取第二张图和第一张对比，让玩家轻易看出差异。          "},
        {20, ""},
        {-1, "作者：Qelvo"},
    };
    c.push_back(status);

    c.push_back(timer("时钟1", 300));
    return w;
}

}  // namespace

const WindowLayout& mainWindowLayout() {
    static const WindowLayout layout = buildMainWindowLayout();
    return layout;
}

}  // namespace spotwise
