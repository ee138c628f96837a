// The whole Windows platform for the desktop program: the windowing, screen, input, hotkey and
// tooltip services of this backend together with the host services.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/platform.h"

namespace spotwise::win32 {

class DesktopPlatform {
  public:
    explicit DesktopPlatform(HINSTANCE instance);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    Platform& platform() { return *platform_; }

  private:
    struct Services;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace spotwise::win32
