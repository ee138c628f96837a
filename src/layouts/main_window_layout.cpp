#include "layouts/control_builders.h"
#include "layouts/layout.h"
#include "layouts/main_window_controls.h"
#include "text/added_texts.h"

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
    c.push_back(label(main_window::widthLabel, {}, 8, 17, 114, 12, "图片宽度及高度： 宽"));
    c.push_back(parameterBox(main_window::widthBox, 125, 13, 33, 20));
    c.push_back(label(main_window::heightLabel, {}, 183, 17, 12, 12, "高"));
    c.push_back(parameterBox(main_window::heightBox, 197, 13, 33, 20));
    c.push_back(label(main_window::picture1Label, {}, 8, 41, 113, 12, "图片①左上角坐标：X"));
    c.push_back(parameterBox(main_window::x1Box, 125, 36, 33, 20));
    c.push_back(label(main_window::y1Label, {}, 186, 41, 5, 12, "Y"));
    c.push_back(parameterBox(main_window::y1Box, 197, 36, 33, 20));
    c.push_back(label(main_window::picture2Label, {}, 8, 64, 113, 12, "图片②左上角坐标：X"));
    c.push_back(parameterBox(main_window::x2Box, 125, 60, 33, 20));
    c.push_back(label(main_window::y2Label, {}, 186, 64, 5, 12, "Y"));
    c.push_back(parameterBox(main_window::y2Box, 197, 60, 33, 20));
    c.push_back(button(main_window::pickPicture1Button, {}, 253, 36, 75, 20, "设置图片①"));
    c.push_back(button(main_window::pickPicture2Button, {}, 253, 59, 75, 20, "设置图片②"));

    ControlLayout link =
        control(main_window::guideLink, ControlKind::LinkLabel, {}, 280, 6, 48, 16, "Qelvo");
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

    c.push_back(panel(main_window::buttonPanel, {}, 8, 88, 320, 26));
    c.push_back(button(main_window::startButton, main_window::buttonPanel, 5, 3, 123, 20, "开"));
    c.push_back(button(main_window::stopButton, main_window::buttonPanel, 132, 3, 123, 20, "关"));
    c.push_back(linkLookLabel(main_window::editHotkeysLabel, main_window::buttonPanel, 267, 8, 47,
                              12, "设置热键"));

    c.push_back(panel(main_window::hotkeyPanel, {}, 8, 135, 320, 26, false));
    c.push_back(
        label(main_window::startChordLabel, main_window::hotkeyPanel, 5, 7, 56, 12, "热键[开]："));
    c.push_back(control(main_window::startChordBox, ControlKind::EditBox, main_window::hotkeyPanel,
                        64, 3, 60, 20));
    c.push_back(
        label(main_window::stopChordLabel, main_window::hotkeyPanel, 134, 7, 59, 12, "热键[关]："));
    c.push_back(control(main_window::stopChordBox, ControlKind::EditBox, main_window::hotkeyPanel,
                        193, 3, 60, 20));
    c.push_back(linkLookLabel(main_window::finishHotkeysLabel, main_window::hotkeyPanel, 267, 8, 48,
                              12, "完成设置"));

    ControlLayout status =
        control(main_window::statusBar, ControlKind::StatusBar, {}, 0, 118, 297, 20);
    status.panes = {
        {220, "软件原理是：通过截取第二张图和第一张对比，让玩家轻易看出差异。          "},
        {20, ""},
        {-1, "作者：Qelvo"},
    };
    c.push_back(status);

    c.push_back(timer(main_window::statusTimer, 300));

    // The find chord sits in the free corner right of the first row's arrows, left of the link,
    // so that no control of the original layout moves and the window keeps its size.
    c.push_back(
        label(main_window::findChordLabel, {}, 248, 1, 32, 12, added_texts::kFindChordLabel));
    c.back().visible = false;
    ControlLayout findBox =
        control(main_window::findChordBox, ControlKind::EditBox, {}, 248, 13, 32, 20);
    findBox.visible = false;
    c.push_back(findBox);
    c.push_back(timer(main_window::marksTimer, 0));
    return w;
}

}  // namespace

const WindowLayout& mainWindowLayout() {
    static const WindowLayout layout = buildMainWindowLayout();
    return layout;
}

}  // namespace spotwise
