/*
 * Measures a control's text in the font the control reports and enlarges labels that come out
 * slightly too small for it. fitLabel takes its size from measureText, so a label's font has to be
 * set before fitLabel runs.
 */
#include "platform/win32/text_fitting.h"

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"

namespace spotwise::win32 {

SIZE measureText(HWND control, std::wstring_view text) {
    SIZE size{};
    HDC dc = GetDC(control);
    if (!dc) return size;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // A null answer to WM_GETFONT means the control uses the system font, which a fresh DC already
    // has selected.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) size.cy = std::max<LONG>(size.cy, metrics.tmHeight);
    if (old) SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

void fitLabel(HWND label, const ControlLayout& layout) {
    if (layout.kind != ControlKind::Label && layout.kind != ControlKind::LinkLabel) return;
    const std::wstring text = utf8ToWide(layout.text);
    if (text.empty()) return;
    const SIZE size = measureText(label, text);
    const int needed = static_cast<int>(size.cx) + 1;
    if (needed <= layout.width && size.cy <= layout.height) return;
    // A place 100 pixels wide accepts up to 100 + 12 + 4 = 116; a text needing 117 stays as laid
    // out.
    if (needed > layout.width + layout.width / 8 + 4) return;
    if (!layout.centred) {
        LONG_PTR style = GetWindowLongPtrW(label, GWL_STYLE);
        style = (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | SS_LEFTNOWORDWRAP;
        SetWindowLongPtrW(label, GWL_STYLE, style);
    }
    SetWindowPos(label, nullptr, 0, 0, std::max(needed, layout.width),
                 std::max(static_cast<int>(size.cy), layout.height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace spotwise::win32
