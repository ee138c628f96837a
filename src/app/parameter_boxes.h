// The six parameter boxes of the main window with their settings keys.
#pragma once

#include "app/settings_keys.h"
#include "layouts/main_window_controls.h"

namespace spotwise {

struct ParameterBox {
    const char* key;
    ControlRef box;
};

// In the order the settings are loaded and saved.
inline const ParameterBox kParameterBoxes[] = {
    {settings_key::x1, kX1Box},         {settings_key::y1, kY1Box},
    {settings_key::x2, kX2Box},         {settings_key::y2, kY2Box},
    {settings_key::height, kHeightBox}, {settings_key::width, kWidthBox},
};

}  // namespace spotwise
