// The find chord's step of the Windows run: with the game's pictures in the boxes, F3 outlines
// the game's three differences in red over both pictures and nothing else, a click on a mark
// reaches the game, and F3 again takes the marks away; marked again, the marks stay above the
// blink, and the stop chord takes them away.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace spotwise::wine_e2e {

// What the run offers the step: its checks, its view of the screen and its input.
struct FindStepTools {
    std::function<void(bool, const char*)> check;
    std::function<std::vector<DWORD>(int left, int top, int width, int height)> grab;
    std::function<void(WORD)> key;
    std::function<void(int x, int y)> clickAt;
    std::function<std::string()> gameLog;
    // Presses the chord that starts comparison.
    std::function<void()> startComparison;
};

// `gameWindow` must have the focus and the program must be idle. The screen with the marks is
// saved as `screenshot` (a BMP file) for a person to look at.
void checkFindMarks(const FindStepTools& tools, HWND gameWindow, const std::wstring& screenshot);

}  // namespace spotwise::wine_e2e
