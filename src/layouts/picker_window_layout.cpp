#include "layouts/control_builders.h"
#include "layouts/layout.h"

namespace spotwise {
namespace {

using namespace layout_builders;

WindowLayout buildPickerWindowLayout() {
    WindowLayout w;
    w.id = WindowId::Picker;
    w.name = "PickerWindow";
    w.width = 530;
    w.height = 360;
    w.centred = true;
    w.border = BorderStyle::None;
    w.escCloses = true;
    w.showInTaskbar = true;
    w.topmost = true;
    w.visible = true;

    auto& c = w.controls;
    ControlLayout canvas = control("画板1", ControlKind::Canvas, {}, 16, 24, 220, 96);
    canvas.noBorder = true;
    canvas.crossCursor = true;
    c.push_back(canvas);

    c.push_back(panel("外形框1", "画板1", 8, 16, 175, 36, false));
    c.push_back(button("按钮3", "外形框1", 3, 7, 16, 20, "←"));
    c.push_back(button("按钮5", "外形框1", 19, 1, 16, 17, "↑"));
    c.push_back(button("按钮6", "外形框1", 19, 18, 16, 17, "↓"));
    c.push_back(button("按钮4", "外形框1", 35, 7, 16, 20, "→"));
    c.push_back(button("按钮8", "外形框1", 56, 2, 32, 16, "宽→"));
    c.push_back(button("按钮10", "外形框1", 56, 18, 32, 16, "高↑"));
    c.push_back(button("按钮9", "外形框1", 88, 2, 32, 16, "宽←"));
    c.push_back(button("按钮7", "外形框1", 88, 18, 32, 16, "高↓"));
    c.push_back(button("按钮1", "外形框1", 141, 1, 33, 17, "确定"));
    c.push_back(button("按钮2", "外形框1", 141, 18, 33, 17, "退出"));

    // The holder menu is hidden so the window shows no menu bar; its items serve the popup menu.
    ControlLayout menu = control("菜单1", ControlKind::Menu, {}, 0, 0, 0, 0, "qqqqqqqq");
    menu.visible = false;
    c.push_back(menu);
    c.push_back(control("菜单_确定", ControlKind::MenuItem, "菜单1", 0, 0, 0, 0, "确定"));
    c.push_back(control("菜单_分隔", ControlKind::MenuItem, "菜单1", 0, 0, 0, 0, "-"));
    c.push_back(control("菜单_退出", ControlKind::MenuItem, "菜单1", 0, 0, 0, 0, "退出"));
    return w;
}

}  // namespace

const WindowLayout& pickerWindowLayout() {
    static const WindowLayout layout = buildPickerWindowLayout();
    return layout;
}

}  // namespace spotwise
