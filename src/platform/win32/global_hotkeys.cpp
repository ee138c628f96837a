/*
 * Passes hotkey requests straight to Windows for the owner's window; a hotkey is removed by the
 * same owner and id, and id 0 is ignored on removal.
 */
#include "platform/win32/global_hotkeys.h"

#include <windows.h>

namespace spotwise::win32 {

bool GlobalHotkeys::registerHotkey(NativeHandle owner, int id, unsigned systemFlags, int keyCode) {
    return RegisterHotKey(reinterpret_cast<HWND>(owner), id, systemFlags,
                          static_cast<UINT>(keyCode)) != FALSE;
}

void GlobalHotkeys::unregisterHotkey(NativeHandle owner, int id) {
    if (id != 0) UnregisterHotKey(reinterpret_cast<HWND>(owner), id);
}

}  // namespace spotwise::win32
