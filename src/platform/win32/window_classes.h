// The window classes of this backend and the procedures through which their messages and the
// subclassed common controls' messages reach Windowing.
#pragma once

#include <windows.h>

#include "layouts/layout.h"

namespace spotwise::win32 {

inline constexpr wchar_t kWindowClass[] = L"SpotwiseWindow";
inline constexpr wchar_t kPanelClass[] = L"SpotwisePanel";
inline constexpr wchar_t kCanvasClass[] = L"SpotwiseCanvas";
inline constexpr wchar_t kPictureClass[] = L"SpotwisePictureBox";
inline constexpr UINT_PTR kSubclassId = 1;
// The up-down control's width beside its edit box.
inline constexpr int kUpDownWidth = 16;

// The top-level windows and this backend's own controls; their creation parameter is the
// Windowing.
LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The common controls, subclassed with the Windowing as reference data.
LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR refData);

void registerWindowClasses(HINSTANCE instance);

// Windows that stay out of the taskbar (the overlay, the picker) never take the focus.
inline bool activatesWhenShown(const WindowLayout& layout) {
    return layout.showInTaskbar;
}

}  // namespace spotwise::win32
