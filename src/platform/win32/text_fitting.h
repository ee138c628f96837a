// Controls whose text must show whole with the font the window really uses, which is not always
// the one the layouts were measured with (a system without 宋体 substitutes a wider font).
#pragma once

#include <windows.h>

#include <string_view>

#include "layouts/layout.h"

namespace spotwise::win32 {

// Width and height in pixels of one line of `text` in the control's current font.
SIZE measureText(HWND control, std::wstring_view text);

// A label whose text comes out a few pixels wider than its place (up to an eighth and 4 pixels)
// is widened and kept on one line, rather than wrapped onto a line its height cuts off; a text
// much longer than its place is left as laid out.
void fitLabel(HWND label, const ControlLayout& layout);

}  // namespace spotwise::win32
