/*
 * Builds the picker window's control table: a canvas, a hidden button panel lying on it, and the
 * items of a popup menu. The builder takes its translated texts from a text table, while the
 * arrows and the separator are fixed. One table per language is kept for the life of the program,
 * so references handed out stay valid. Parents are pushed before their children, as the layout's
 * control list requires.
 */
#include "layouts/control_builders.h"
#include "layouts/layout.h"
#include "layouts/picker_window_controls.h"
#include "text/text_table.h"

namespace spotwise {
namespace {

using namespace layout_builders;

WindowLayout buildPickerWindowLayout(const TextTable& t) {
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
    // The panel pushed next fits inside this starting size: it ends at 8 + 175 = 183 of 220 across
    // and 16 + 36 = 52 of 96 down.
    ControlLayout canvas = control(picker_window::canvas, ControlKind::Canvas, {}, 16, 24, 220, 96);
    canvas.noBorder = true;
    canvas.crossCursor = true;
    c.push_back(canvas);

    // The final false builds the panel hidden.
    c.push_back(panel(picker_window::arrowPanel, picker_window::canvas, 8, 16, 175, 36, false));
    // The arrows form a cross without overlap: left ends at 3 + 16 = 19, where up and down begin,
    // and right begins at 19 + 16 = 35.
    c.push_back(button(picker_window::leftButton, picker_window::arrowPanel, 3, 7, 16, 20, "←"));
    c.push_back(button(picker_window::upButton, picker_window::arrowPanel, 19, 1, 16, 17, "↑"));
    c.push_back(button(picker_window::downButton, picker_window::arrowPanel, 19, 18, 16, 17, "↓"));
    c.push_back(button(picker_window::rightButton, picker_window::arrowPanel, 35, 7, 16, 20, "→"));
    // Four size buttons in a two by two block: columns at 56 and 56 + 32 = 88, rows at 2 and 2 +
    // 16 = 18.
    c.push_back(button(picker_window::widerButton, picker_window::arrowPanel, 56, 2, 32, 16,
                       t.widerButton));
    c.push_back(button(picker_window::lessTallButton, picker_window::arrowPanel, 56, 18, 32, 16,
                       t.lessTallButton));
    c.push_back(button(picker_window::narrowerButton, picker_window::arrowPanel, 88, 2, 32, 16,
                       t.narrowerButton));
    c.push_back(button(picker_window::tallerButton, picker_window::arrowPanel, 88, 18, 32, 16,
                       t.tallerButton));
    c.push_back(
        button(picker_window::confirmButton, picker_window::arrowPanel, 141, 1, 33, 17, t.confirm));
    c.push_back(
        button(picker_window::exitButton, picker_window::arrowPanel, 141, 18, 33, 17, t.exit));

    // The holder menu is hidden so the window shows no menu bar; its items serve the popup menu.
    ControlLayout menu =
        control(picker_window::holderMenu, ControlKind::Menu, {}, 0, 0, 0, 0, "qqqqqqqq");
    menu.visible = false;
    c.push_back(menu);
    // Uses the same text entry as the confirm button, so both read alike, but has its own control
    // name.
    c.push_back(control(picker_window::menuConfirm, ControlKind::MenuItem,
                        picker_window::holderMenu, 0, 0, 0, 0, t.confirm));
    c.push_back(control(picker_window::menuSeparator, ControlKind::MenuItem,
                        picker_window::holderMenu, 0, 0, 0, 0, "-"));
    c.push_back(control(picker_window::menuExit, ControlKind::MenuItem, picker_window::holderMenu,
                        0, 0, 0, 0, t.exit));
    return w;
}

}  // namespace

const WindowLayout& pickerWindowLayout(Language language) {
    // The first call builds both languages, whichever is asked for; C++ makes the initialisation
    // of each static happen once even with several threads.
    static const WindowLayout chinese = buildPickerWindowLayout(textTable(Language::Chinese));
    static const WindowLayout english = buildPickerWindowLayout(textTable(Language::English));
    return language == Language::English ? english : chinese;
}

}  // namespace spotwise
