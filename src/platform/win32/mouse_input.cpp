/*
 * Reads the cursor position, and clicks by placing the cursor and then sending a move, a press and
 * a release.
 */
#include "platform/win32/mouse_input.h"

#include <windows.h>

namespace spotwise::win32 {

Point MouseInput::cursorPosition() const {
    POINT p{};
    GetCursorPos(&p);
    return Point{p.x, p.y};
}

void MouseInput::clickAt(int x, int y) {
    SetCursorPos(x, y);
    // Absolute coordinates on the virtual desktop, 0..65535, so the press lands on (x, y) even if
    // the cursor was moved in between.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& in : inputs) {
        in.type = INPUT_MOUSE;
        // Also keeps the divisors below from being zero.
        if (width > 1 && height > 1) {
            // The last pixel maps to 65535, hence width - 1: with left = -1920 and width = 3840, x
            // = 0 gives 1920 * 65535 / 3839 = 32776. The product is taken in 64 bits because it
            // outgrows an int beyond 32768 pixels.
            in.mi.dx = static_cast<LONG>((static_cast<long long>(x - left) * 65535) / (width - 1));
            in.mi.dy = static_cast<LONG>((static_cast<long long>(y - top) * 65535) / (height - 1));
        }
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    // Sent in one call, the three events can't be interleaved with other input.
    SendInput(3, inputs, sizeof(INPUT));
}

}  // namespace spotwise::win32
