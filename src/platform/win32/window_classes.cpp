/*
 * Registers this backend's window classes and routes window messages to the Windowing object that
 * owns the window. windowProc finds the object in the window's user data, where WM_NCCREATE stores
 * it, and controlProc receives it as subclass reference data.
 */
#include "platform/win32/window_classes.h"

#include <commctrl.h>

#include "platform/win32/windowing.h"

namespace spotwise::win32 {
namespace {

void registerClass(HINSTANCE instance, const wchar_t* name, UINT style) {
    // No background brush is set, so erasing is left to onPainting.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

}  // namespace

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // A top-level window can receive messages before WM_NCCREATE, such as WM_GETMINMAXINFO; they
    // find null here and get default handling.
    auto* self = reinterpret_cast<Windowing*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->windowMessage(hwnd, message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR refData) {
    // The subclass is removed at the last message a window receives, which is still passed on
    // below.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, controlProc, kSubclassId);
    return reinterpret_cast<Windowing*>(refData)->controlMessage(hwnd, message, wParam, lParam);
}

void registerWindowClasses(HINSTANCE instance) {
    for (const wchar_t* name : {kWindowClass, kPanelClass, kCanvasClass, kPictureClass})
        registerClass(instance, name, 0);
}

}  // namespace spotwise::win32
