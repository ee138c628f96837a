// Where the find chord's caption and box stand on the Windows main window while the hotkey panel
// is open, as the program really placed them (after widening a caption to its font).
#pragma once

#include <windows.h>

#include <string>

namespace spotwise::wine_e2e {

// Empty when `caption` and `box` are both shown, lie wholly inside the client area of `main` and
// overlap neither each other nor any other shown control; else what is wrong.
std::string findChordPlaceFault(HWND main, HWND caption, HWND box);

}  // namespace spotwise::wine_e2e
