// The marks window on Windows: a layered, colour-keyed popup (only the marks' own pixels show),
// WS_EX_TRANSPARENT so the mouse goes straight through to the game, topmost, never activated and
// kept off the taskbar.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/platform.h"

namespace spotwise::win32 {

class MarksWindow {
  public:
    explicit MarksWindow(HINSTANCE instance) : instance_(instance) {}
    ~MarksWindow();
    MarksWindow(const MarksWindow&) = delete;
    MarksWindow& operator=(const MarksWindow&) = delete;

    // `marks` in screen pixels; an empty set hides the window.
    void show(const std::vector<Mark>& marks);
    void hide();
    // Back above a topmost window that was raised over the marks.
    void keepOnTop();
    // While the marks show: shows `other` without activating it, topmost and under the marks
    // before anything is drawn in it, and returns true. False, and nothing done, otherwise.
    bool showUnder(HWND other);
    // Where a window that goes topmost is put in the z-order: just under the marks while they
    // show, so that it never covers them, not even between two calls; else HWND_TOPMOST.
    HWND topmostInsertAfter() const;

    LRESULT message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    bool create();
    void paint(HDC dc);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<Mark> marks_;
    ScreenRect bounds_;
};

}  // namespace spotwise::win32
