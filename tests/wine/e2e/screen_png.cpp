/*
 * Copies the primary display into a GDI bitmap, then has GDI+ encode that bitmap to the given
 * file. GDI+ is started before anything else and shut down last, and a failed start returns before
 * any GDI object is made. A later failure in encoding only leaves the result false, so the same
 * clean-up runs either way.
 */
#include "screen_png.h"

#include <windows.h>

#include <objbase.h>

// The few flat GDI+ functions needed, declared here so that <gdiplus.h> and its macro
// requirements stay out.
extern "C" {
// Passed to GDI+ by pointer, so field order and types must match the library's own layout.
struct GdiplusStartupInput {
    UINT32 version = 1;
    void* debugEventCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};
int WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void WINAPI GdiplusShutdown(ULONG_PTR token);
int WINAPI GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE palette, void** image);
int WINAPI GdipSaveImageToFile(void* image, const WCHAR* file, const CLSID* encoder,
                               const void* parameters);
int WINAPI GdipDisposeImage(void* image);
}

namespace spotwise::wine_e2e {

bool saveScreenPng(const std::wstring& file) {
    ULONG_PTR token = 0;
    const GdiplusStartupInput input;
    if (GdiplusStartup(&token, &input, nullptr) != 0) return false;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GDI+ requires that the bitmap is not selected into a device context when it reads it.
    SelectObject(memory, old);
    bool saved = false;
    void* image = nullptr;
    CLSID png{};
    if (CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png) == S_OK &&
        GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) == 0) {
        // Zero is the GDI+ success status.
        saved = GdipSaveImageToFile(image, file.c_str(), &png, nullptr) == 0;
        GdipDisposeImage(image);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    GdiplusShutdown(token);
    return saved;
}

}  // namespace spotwise::wine_e2e
