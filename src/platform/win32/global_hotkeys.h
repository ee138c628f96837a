// System-wide hotkeys through RegisterHotKey; the owner window's WM_HOTKEY becomes the
// HotkeyPressed event (see windowing.cpp).
#pragma once

#include "platform/platform.h"

namespace spotwise::win32 {

class GlobalHotkeys final : public Hotkeys {
  public:
    bool registerHotkey(NativeHandle owner, int id, unsigned systemFlags, int keyCode) override;
    void unregisterHotkey(NativeHandle owner, int id) override;
};

}  // namespace spotwise::win32
