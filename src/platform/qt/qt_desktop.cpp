#include "platform/qt/qt_desktop.h"

namespace spotwise {

QtDesktop::QtDesktop()
    : x11_(qtX11Connection()),
      screen_(x11_),
      input_(x11_, screen_),
      windowing_(x11_, screen_),
      hotkeys_(x11_, [this](NativeHandle owner, int id) { windowing_.deliverHotkey(owner, id); }),
      tooltips_(windowing_) {}

}  // namespace spotwise
