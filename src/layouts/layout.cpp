/*
 * Maps a window id to its layout table, and finds a control in a table by exact name.
 */
#include "layouts/layout.h"

namespace spotwise {

// Null when no name matches. The pointer aims into controls, so it dangles once that vector
// reallocates.
const ControlLayout* WindowLayout::find(const std::string& controlName) const {
    for (const ControlLayout& control : controls)
        if (control.name == controlName) return &control;
    return nullptr;
}

const WindowLayout& layoutOf(WindowId window, Language language) {
    switch (window) {
        case WindowId::Main:
            return mainWindowLayout(language);
        case WindowId::Overlay:
            return overlayWindowLayout(language);
        case WindowId::Picker:
            break;
    }
    return pickerWindowLayout(language);
}

}  // namespace spotwise
