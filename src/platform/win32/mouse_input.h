// The cursor and synthetic clicks, as real input through SendInput.
#pragma once

#include "platform/platform.h"

namespace spotwise::win32 {

class MouseInput final : public Input {
  public:
    Point cursorPosition() const override;
    void clickAt(int x, int y) override;
};

}  // namespace spotwise::win32
