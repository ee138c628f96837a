// Screen and input on X11: the primary screen's size, captures through X11Capture, the cursor
// position and the synthetic click through XTest. All in device pixels of the primary screen.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "platform/qt/x11_capture.h"
#include "platform/qt/x11_connection.h"

namespace spotwise {

class QtScreen : public Screen {
  public:
    QtScreen(const X11Connection& x11, Diagnostics& diagnostics);
    Size screenSize() const override;
    ScreenRect virtualDesktop() const override;
    std::vector<ScreenRect> monitors() const override;
    Bytes snapshotScreen() override;
    Bytes captureScreenRect(const ScreenRect& rect) override;

    // Where the primary screen starts on the root window.
    Point origin() const;

  private:
    X11Connection x11_;
    X11Capture capture_;
};

class XTestInput : public Input {
  public:
    XTestInput(const X11Connection& x11, const QtScreen& screen) : x11_(x11), screen_(screen) {}
    Point cursorPosition() const override;
    void clickAt(int x, int y) override;

  private:
    X11Connection x11_;
    const QtScreen& screen_;
};

}  // namespace spotwise
