// OverlayWindow's controls, by their layout names.
#pragma once

#include "platform/platform.h"

namespace spotwise {

inline const ControlRef kOverlayWindow = windowRef(WindowId::Overlay);
inline const ControlRef kOverlayPicture{WindowId::Overlay, "图片框1"};
inline const ControlRef kOverlayTimer{WindowId::Overlay, "时钟1"};

}  // namespace spotwise
