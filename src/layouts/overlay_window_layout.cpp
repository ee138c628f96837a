#include "layouts/control_builders.h"
#include "layouts/layout.h"
#include "layouts/overlay_window_controls.h"

namespace spotwise {
namespace {

using namespace layout_builders;

WindowLayout buildOverlayWindowLayout() {
    WindowLayout w;
    w.id = WindowId::Overlay;
    w.name = "OverlayWindow";
    w.width = 493;
    w.height = 440;
    w.centred = true;
    w.border = BorderStyle::None;
    w.showInTaskbar = false;
    w.topmost = false;  // made topmost at every showing instead
    w.visible = false;  // exists hidden until the first flicker tick

    ControlLayout box =
        control(overlay_window::pictureBox, ControlKind::PictureBox, {}, 96, 128, 120, 100);
    box.noBorder = true;
    w.controls.push_back(box);
    w.controls.push_back(timer(overlay_window::flickerTimer, 400));
    return w;
}

}  // namespace

// The overlay shows no text: one layout serves both languages.
const WindowLayout& overlayWindowLayout(Language) {
    static const WindowLayout layout = buildOverlayWindowLayout();
    return layout;
}

}  // namespace spotwise
