#include "platform/win32/screen_capture.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/picture_bytes.h"
#include "platform/win32/library_function.h"

namespace spotwise::win32 {
namespace {

// A message number nothing ever posts or sends.
constexpr UINT kNeverSent = WM_APP + 0x3A7;

// With desktop composition a window's fresh GDI drawing reaches the screen at the next
// composition; waiting for it lets a capture see what the program has just drawn. Where windows
// draw into surfaces of their own (Wine), those reach the screen when the program looks for a
// message and finds none, or only every so often while it is busy: a look for a message that is
// never sent, taking nothing, brings them there at once (the picker captures its own selection
// right after drawing it).
void waitForComposition() {
    GdiFlush();
    using DwmFlushFn = HRESULT(WINAPI*)();
    static const auto dwmFlush = resolveAs<DwmFlushFn>(L"dwmapi.dll", "DwmFlush");
    if (dwmFlush) dwmFlush();
    MSG none;
    PeekMessageW(&none, nullptr, kNeverSent, kNeverSent, PM_NOREMOVE | PM_NOYIELD);
}

BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT r, LPARAM list) {
    // The primary monitor is the one at (0, 0), already first.
    if (r->left != 0 || r->top != 0)
        reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back(
            {r->left, r->top, r->right, r->bottom});
    return TRUE;
}

}  // namespace

Size ScreenCapture::screenSize() const {
    return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

ScreenRect ScreenCapture::virtualDesktop() const {
    // Monitors left of or above the primary one start at negative coordinates.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0) {
        const Size s = screenSize();
        return {0, 0, s.width, s.height};
    }
    return {left, top, left + width, top + height};
}

std::vector<ScreenRect> ScreenCapture::monitors() const {
    const Size primary = screenSize();
    std::vector<ScreenRect> all{{0, 0, primary.width, primary.height}};
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&all));
    return all;
}

Bytes ScreenCapture::snapshotScreen() {
    const Size s = screenSize();
    return captureScreenRect(ScreenRect{0, 0, s.width, s.height});
}

Bytes ScreenCapture::captureScreenRect(const ScreenRect& rect) {
    const std::optional<ScreenRect> area = clipToArea(rect, virtualDesktop());
    if (!area) return {};
    const int width = area->right - area->left;
    const int height = area->bottom - area->top;
    Bytes picture = makePictureBytes(width, height);
    if (picture.empty()) return {};

    // A bottom-up 24-bit DIB has exactly the row layout of picture bytes.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    waitForComposition();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (dib && bits) {
        HGDIOBJ old = SelectObject(memory, dib);
        ok = BitBlt(memory, 0, 0, width, height, screen, area->left, area->top,
                    SRCCOPY | CAPTUREBLT) != FALSE;
        GdiFlush();
        SelectObject(memory, old);
        if (ok)
            std::memcpy(picture.data() + kPictureHeaderSize, bits,
                        pictureRowStride(width) * static_cast<std::size_t>(height));
    }
    if (dib) DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (ok) return picture;
    diagnostics_.report(
        "capture", "BitBlt of " + std::to_string(width) + "x" + std::to_string(height) + " at " +
                       std::to_string(area->left) + "," + std::to_string(area->top) +
                       " failed (error " + std::to_string(GetLastError()) + ")");
    return {};
}

}  // namespace spotwise::win32
