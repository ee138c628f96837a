// The Qt/X11 desktop: windowing, screen, input, hotkeys and the tooltip control, built together
// on Qt's connection to the X server. Needs a QApplication on the xcb platform.
#pragma once

#include "platform/platform.h"
#include "platform/qt/qt_screen.h"
#include "platform/qt/qt_tooltips.h"
#include "platform/qt/qt_windowing.h"
#include "platform/qt/x11_connection.h"
#include "platform/qt/x11_hotkeys.h"

namespace spotwise {

class QtDesktop {
  public:
    // Failures the backend survives (a capture that fell back or failed) go to `diagnostics`.
    explicit QtDesktop(Diagnostics& diagnostics);
    QtWindowing& windowing() { return windowing_; }
    QtScreen& screen() { return screen_; }
    XTestInput& input() { return input_; }
    X11Hotkeys& hotkeys() { return hotkeys_; }
    QtTooltipControl& tooltipControl() { return tooltips_; }

  private:
    X11Connection x11_;
    QtScreen screen_;
    XTestInput input_;
    QtWindowing windowing_;
    X11Hotkeys hotkeys_;
    QtTooltipControl tooltips_;
};

}  // namespace spotwise
