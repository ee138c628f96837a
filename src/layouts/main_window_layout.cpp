#include "layouts/control_builders.h"
#include "layouts/layout.h"
#include "layouts/main_window_controls.h"
#include "text/text_table.h"

namespace spotwise {
namespace {

using namespace layout_builders;

WindowLayout buildMainWindowLayout(const TextTable& t) {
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
    c.push_back(label(main_window::widthLabel, {}, 8, 17, 114, 12, t.sizeLabel));
    c.push_back(parameterBox(main_window::widthBox, 125, 13, 33, 20));
    c.push_back(label(main_window::heightLabel, {}, 183, 17, 12, 12, t.heightLabel));
    c.push_back(parameterBox(main_window::heightBox, 197, 13, 33, 20));
    c.push_back(label(main_window::picture1Label, {}, 8, 41, 113, 12, t.picture1Label));
    c.push_back(parameterBox(main_window::x1Box, 125, 36, 33, 20));
    c.push_back(label(main_window::y1Label, {}, 186, 41, 5, 12, "Y"));
    c.push_back(parameterBox(main_window::y1Box, 197, 36, 33, 20));
    c.push_back(label(main_window::picture2Label, {}, 8, 64, 113, 12, t.picture2Label));
    c.push_back(parameterBox(main_window::x2Box, 125, 60, 33, 20));
    c.push_back(label(main_window::y2Label, {}, 186, 64, 5, 12, "Y"));
    c.push_back(parameterBox(main_window::y2Box, 197, 60, 33, 20));
    c.push_back(button(main_window::pickPicture1Button, {}, 253, 36, 75, 20, t.pickPicture1));
    c.push_back(button(main_window::pickPicture2Button, {}, 253, 59, 75, 20, t.pickPicture2));

    ControlLayout link =
        control(main_window::guideLink, ControlKind::LinkLabel, {}, 280, 6, 48, 16, "Qelvo");
    link.textColour = kBlue;
    link.hoverTextColour = kRed;
    link.fontFamily = "宋体";
    link.underline = true;
    link.centred = true;
    link.handCursor = true;
    // The user guide of the window's language ships beside the program (docs/user-guide*.html);
    // backends resolve the bare file name there.
    link.linkTarget = t.userGuide;
    c.push_back(link);

    c.push_back(panel(main_window::buttonPanel, {}, 8, 88, 320, 26));
    c.push_back(
        button(main_window::startButton, main_window::buttonPanel, 5, 3, 123, 20, t.startButton));
    c.push_back(
        button(main_window::stopButton, main_window::buttonPanel, 132, 3, 123, 20, t.stopButton));
    c.push_back(linkLookLabel(main_window::editHotkeysLabel, main_window::buttonPanel, 267, 8, 47,
                              12, t.editHotkeys));

    c.push_back(panel(main_window::hotkeyPanel, {}, 8, 135, 320, 26, false));
    c.push_back(label(main_window::startChordLabel, main_window::hotkeyPanel, 5, 7, 56, 12,
                      t.startChordLabel));
    c.push_back(control(main_window::startChordBox, ControlKind::EditBox, main_window::hotkeyPanel,
                        64, 3, 60, 20));
    c.push_back(label(main_window::stopChordLabel, main_window::hotkeyPanel, 134, 7, 59, 12,
                      t.stopChordLabel));
    c.push_back(control(main_window::stopChordBox, ControlKind::EditBox, main_window::hotkeyPanel,
                        193, 3, 60, 20));
    c.push_back(linkLookLabel(main_window::finishHotkeysLabel, main_window::hotkeyPanel, 267, 8, 48,
                              12, t.finishHotkeys));

    ControlLayout status =
        control(main_window::statusBar, ControlKind::StatusBar, {}, 0, 118, 297, 20);
    status.panes = {
        {220, t.scrollingText},
        {20, ""},
        {-1, t.authorPane},
    };
    c.push_back(status);

    c.push_back(timer(main_window::statusTimer, 300));

    // The find chord takes the free corner right of the first row's arrows and left of the link,
    // so that no control of the original layout moves and the window keeps its size: its caption
    // is centred in a line as tall as the fonts the systems use (16 pixels), its box right under
    // it, two pixels above the picker button; four pixels clear of the arrows and two of the link,
    // whose text is centred. Both captions are at most 28 pixels wide.
    ControlLayout findLabel =
        label(main_window::findChordLabel, {}, 250, 0, 28, 16, t.findChordLabel);
    findLabel.centred = true;
    findLabel.wordWrap = false;
    findLabel.visible = false;
    c.push_back(findLabel);
    ControlLayout findBox =
        control(main_window::findChordBox, ControlKind::EditBox, {}, 250, 16, 28, 18);
    findBox.visible = false;
    c.push_back(findBox);
    c.push_back(timer(main_window::marksTimer, 0));
    return w;
}

}  // namespace

const WindowLayout& mainWindowLayout(Language language) {
    static const WindowLayout chinese = buildMainWindowLayout(textTable(Language::Chinese));
    static const WindowLayout english = buildMainWindowLayout(textTable(Language::English));
    return language == Language::English ? english : chinese;
}

}  // namespace spotwise
