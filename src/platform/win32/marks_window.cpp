#include "platform/win32/marks_window.h"

#include "platform/marks_shape.h"

namespace spotwise::win32 {

namespace {

constexpr wchar_t kClassName[] = L"SpotwiseMarks";
// Pixels of this colour are left out of the window: no mark is ever drawn in it.
constexpr COLORREF kKeyColour = RGB(255, 0, 255);

COLORREF colourOf(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

LRESULT CALLBACK marksProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MarksWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) return self->message(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void fill(HDC dc, const ScreenRect& r, const ScreenRect& origin, HBRUSH brush) {
    const RECT rect{r.left - origin.left, r.top - origin.top, r.right - origin.left,
                    r.bottom - origin.top};
    FillRect(dc, &rect, brush);
}

}  // namespace

MarksWindow::~MarksWindow() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (font_) DeleteObject(font_);
}

bool MarksWindow::create() {
    if (hwnd_) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = marksProcedure;
    wc.hInstance = instance_;
    wc.lpszClassName = kClassName;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    RegisterClassExW(&wc);  // fails harmlessly when the class exists already
    hwnd_ = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
        kClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance_, this);
    if (!hwnd_) return false;
    SetLayeredWindowAttributes(hwnd_, kKeyColour, 0, LWA_COLORKEY);
    font_ = CreateFontW(-kMarkFontPixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                        DEFAULT_PITCH, L"Arial");
    return true;
}

void MarksWindow::show(const std::vector<Mark>& marks) {
    if (marks.empty()) {
        hide();
        return;
    }
    if (!create()) return;
    marks_ = marks;
    bounds_ = marksBounds(marks_);
    SetWindowPos(hwnd_, HWND_TOPMOST, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                 bounds_.bottom - bounds_.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd_, nullptr, TRUE);
    // On the screen before the next capture or click.
    UpdateWindow(hwnd_);
}

void MarksWindow::hide() {
    marks_.clear();
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void MarksWindow::keepOnTop() {
    if (hwnd_ && IsWindowVisible(hwnd_))
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool MarksWindow::showUnder(HWND other) {
    if (!hwnd_ || !IsWindowVisible(hwnd_)) return false;
    // Shown in its place under the marks (or shown and then moved there), the window still
    // covered them under Wine until its place next really changed: for the first frames of each
    // blink the marks over picture 1 were gone. Wine restacks the X windows on a real move only,
    // so the window goes over the marks and the marks go back over it, both before it is painted.
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

HWND MarksWindow::topmostInsertAfter() const {
    return hwnd_ && IsWindowVisible(hwnd_) ? hwnd_ : HWND_TOPMOST;
}

void MarksWindow::paint(HDC dc) {
    const RECT all{0, 0, bounds_.right - bounds_.left, bounds_.bottom - bounds_.top};
    HBRUSH key = CreateSolidBrush(kKeyColour);
    HBRUSH red = CreateSolidBrush(colourOf(kMarkColour));
    HBRUSH white = CreateSolidBrush(colourOf(kMarkInnerColour));
    FillRect(dc, &all, key);
    HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colourOf(kMarkInnerColour));
    for (const Mark& mark : marks_) {
        const MarkShape shape = markShape(mark);
        for (const ScreenRect& r : shape.outline) fill(dc, r, bounds_, red);
        for (const ScreenRect& r : shape.inner) fill(dc, r, bounds_, white);
        fill(dc, shape.tag, bounds_, red);
        RECT tag{shape.tag.left - bounds_.left, shape.tag.top - bounds_.top,
                 shape.tag.right - bounds_.left, shape.tag.bottom - bounds_.top};
        std::wstring label(shape.label.begin(), shape.label.end());
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &tag,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (oldFont) SelectObject(dc, oldFont);
    DeleteObject(key);
    DeleteObject(red);
    DeleteObject(white);
}

LRESULT MarksWindow::message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace spotwise::win32
