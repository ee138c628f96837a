// The primary screen: its size and captures of it as picture bytes, through GDI.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace spotwise::win32 {

class ScreenCapture final : public Screen {
  public:
    // A capture that fails is reported to `diagnostics`.
    explicit ScreenCapture(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}
    Size screenSize() const override;
    ScreenRect virtualDesktop() const override;
    std::vector<ScreenRect> monitors() const override;
    Bytes snapshotScreen() override;
    Bytes captureScreenRect(const ScreenRect& rect) override;

  private:
    Diagnostics& diagnostics_;
};

}  // namespace spotwise::win32
