// A small spot-the-difference game for the Windows run: two pictures with three differences at
// known places (see game_geometry.h). It logs every left press it receives, with its screen
// point, to the file named on its command line ("ready" first, once it shows).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game_geometry.h"

namespace {

using namespace spotwise::wine_e2e;

// Opened by WinMain before the window exists, so gameProc can write to it without a null check.
FILE* gLog = nullptr;

// Bottom-up 32-bit pixels of one picture; picture 2 has three blocks of another colour.
std::vector<DWORD> makePicture(bool second) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            DWORD c = RGB((x * 5) & 0xFF, (y * 3) & 0xFF, ((x + y) * 7) & 0xFF);
            // Half-open ranges: the first block is 20 by 15 pixels, and in picture 2 its top left
            // corner is at screen point (320, 440), from 300 + 20 and 420 + 20.
            const bool differs = (x >= 20 && x < 40 && y >= 20 && y < 35) ||
                                 (x >= 120 && x < 150 && y >= 60 && y < 70) ||
                                 (x >= 80 && x < 90 && y >= 110 && y < 140);
            // Red reaches 255 in the pattern only at x = 51, outside the three blocks, so every
            // pixel inside them really differs between the pictures.
            if (second && differs) c = RGB(255, 255, 0);
            // RGB() is 0x00BBGGRR; DIB pixels are 0x00RRGGBB.
            const DWORD dib = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            // Rows are stored bottom first: y = 0 goes to row 149, which starts at index 29800.
            pixels[static_cast<std::size_t>(kPictureHeight - 1 - y) * kPictureWidth + x] = dib;
        }
    return pixels;
}

// The positive height marks the rows as bottom-up, matching makePicture. Pixels are copied one to
// one, without scaling, so the blocks keep their exact screen positions.
void drawPicture(HDC dc, int left, const std::vector<DWORD>& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kPictureWidth;
    info.bmiHeader.biHeight = kPictureHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, left, kMargin, kPictureWidth, kPictureHeight, 0, 0, 0, kPictureHeight,
                      pixels.data(), &info, DIB_RGB_COLORS);
}

LRESULT CALLBACK gameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Built once, on the first message, and reused by each repaint.
    static const std::vector<DWORD> picture1 = makePicture(false);
    static const std::vector<DWORD> picture2 = makePicture(true);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r{};
            GetClientRect(hwnd, &r);
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
            drawPicture(dc, kMargin, picture1);
            drawPicture(dc, kPicture2Left - kGameLeft, picture2);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            // The halves are read as signed because mouse coordinates can be negative. With the
            // window at (50, 410), client point (270, 30) is logged as 320 440.
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(hwnd, &p);
            std::fprintf(gLog, "press %ld %ld\n", p.x, p.y);
            // Flushed at once so that another process can read the press while the game still
            // runs.
            std::fflush(gLog);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    std::string logPath = commandLine && *commandLine ? commandLine : "game.log";
    // Takes the text between the quotes; without a closing quote, substr keeps everything after
    // the first.
    if (logPath.size() >= 2 && logPath.front() == '"')
        logPath = logPath.substr(1, logPath.find('"', 1) - 1);
    gLog = std::fopen(logPath.c_str(), "w");
    if (!gLog) return 1;
    WNDCLASSW wc{};
    wc.lpfnWndProc = gameProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"SpotwiseTestGame";
    RegisterClassW(&wc);
    HWND game =
        CreateWindowExW(WS_EX_APPWINDOW, wc.lpszClassName, L"Test game", WS_POPUP, kGameLeft,
                        kGameTop, kGameWidth, kGameHeight, nullptr, nullptr, instance, nullptr);
    ShowWindow(game, SW_SHOW);
    // Paints right away instead of waiting for the message loop, so the pictures are drawn before
    // "ready" is logged.
    UpdateWindow(game);
    SetForegroundWindow(game);
    std::fprintf(gLog, "ready\n");
    std::fflush(gLog);
    MSG msg;
    // Ends on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::fclose(gLog);
    return 0;
}
