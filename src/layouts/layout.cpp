#include "layouts/layout.h"

namespace spotwise {

const ControlLayout* WindowLayout::find(const std::string& controlName) const {
    for (const ControlLayout& control : controls)
        if (control.name == controlName) return &control;
    return nullptr;
}

const WindowLayout& layoutOf(WindowId window) {
    switch (window) {
        case WindowId::Main:
            return mainWindowLayout();
        case WindowId::Overlay:
            return overlayWindowLayout();
        case WindowId::Picker:
            break;
    }
    return pickerWindowLayout();
}

}  // namespace spotwise
