// OverlayWindow's controls: their layout names, and references for the core.
#pragma once

#include "platform/platform.h"

namespace spotwise {

namespace overlay_window {

inline constexpr char pictureBox[] = "图片框1";
inline constexpr char flickerTimer[] = "时钟1";

}  // namespace overlay_window

inline const ControlRef kOverlayWindow = windowRef(WindowId::Overlay);
inline const ControlRef kOverlayPicture{WindowId::Overlay, overlay_window::pictureBox};
inline const ControlRef kOverlayTimer{WindowId::Overlay, overlay_window::flickerTimer};

}  // namespace spotwise
