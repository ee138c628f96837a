// The Win32 marks window on a real desktop: the marks over the program's window in their own
// colours and nothing else of the window visible, on top, without taking the focus or the mouse.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/marks_shape.h"
#include "platform/picture_bytes.h"
#include "platform/win32/windowing.h"

namespace spotwise {
namespace {

// The screen's pixels in `r` as 0x00RRGGBB, row by row, read back as a capture would.
std::vector<std::uint32_t> screenPixels(const ScreenRect& r) {
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(width) * height);
    for (auto& px : pixels) px &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

void pump(win32::Windowing& windowing) {
    windowing.delayProcessingEvents(300);
}

class NoSink : public EventSink {
    bool handleEvent(const Event&) override { return true; }
};

TEST(MarksWindow, ShowsTheMarksOnTopWithoutTakingTheFocusOrTheMouse) {
    NoSink sink;
    win32::Windowing windowing{GetModuleHandleW(nullptr)};
    windowing.setEventSink(&sink);
    windowing.loadWindow(WindowId::Main, false);
    const HWND main =
        reinterpret_cast<HWND>(windowing.windowHandle(ControlRef{WindowId::Main, {}}));
    ASSERT_TRUE(IsWindow(main));
    SetForegroundWindow(main);
    pump(windowing);
    const HWND foreground = GetForegroundWindow();

    RECT mainRect{};
    GetWindowRect(main, &mainRect);
    const int x = mainRect.left + 60;
    const int y = mainRect.top + 80;
    const std::vector<Mark> marks{{ScreenRect{x, y, x + 50, y + 30}, 1},
                                  {ScreenRect{x + 120, y + 20, x + 160, y + 60}, 2}};
    windowing.showMarks(marks);
    pump(windowing);

    const HWND window = FindWindowW(L"SpotwiseMarks", nullptr);
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    for (DWORD bit : {DWORD{WS_EX_LAYERED}, DWORD{WS_EX_TRANSPARENT}, DWORD{WS_EX_TOPMOST},
                      DWORD{WS_EX_NOACTIVATE}, DWORD{WS_EX_TOOLWINDOW}})
        EXPECT_EQ(exStyle & bit, bit) << std::hex << bit;
    EXPECT_EQ(GetForegroundWindow(), foreground);

    const ScreenRect bounds = marksBounds(marks);
    RECT placed{};
    GetWindowRect(window, &placed);
    EXPECT_EQ((ScreenRect{placed.left, placed.top, placed.right, placed.bottom}), bounds);

    // The mouse goes through: a point on a mark's outline belongs to the window under it.
    const ScreenRect outline = markShape(marks[0]).outline.front();
    EXPECT_EQ(GetAncestor(WindowFromPoint(POINT{outline.left, outline.top}), GA_ROOT), main);

    // On the screen: red outlines, and the window's own key colour nowhere.
    const std::vector<std::uint32_t> pixels = screenPixels(bounds);
    const int width = bounds.right - bounds.left;
    auto at = [&](int sx, int sy) {
        return pixels[static_cast<std::size_t>((sy - bounds.top) * width + (sx - bounds.left))];
    };
    for (const Mark& mark : marks)
        for (const ScreenRect& r : markShape(mark).outline)
            EXPECT_EQ(at(r.left, r.top), kMarkColour) << r.left << "," << r.top;
    int keyed = 0;
    for (std::uint32_t px : pixels) keyed += px == 0xFF00FF;
    EXPECT_EQ(keyed, 0);
    // Between the two marks the main window shows through.
    EXPECT_NE(at(x + 90, y + 10), kMarkColour);

    // Left for a look: the screen under the marks.
    const int height = bounds.bottom - bounds.top;
    Bytes bmp = makePictureBytes(width, height);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = pictureRow(bmp, row);
        for (int col = 0; col < width; ++col) {
            const std::uint32_t px = at(bounds.left + col, bounds.top + row);
            out[3 * col] = static_cast<std::uint8_t>(px);
            out[3 * col + 1] = static_cast<std::uint8_t>(px >> 8);
            out[3 * col + 2] = static_cast<std::uint8_t>(px >> 16);
        }
    }
    std::ofstream("marks_screen.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));

    windowing.hideMarks();
    pump(windowing);
    EXPECT_FALSE(IsWindowVisible(window));
}

}  // namespace
}  // namespace spotwise
