/*
 * Measures two controls where they really stand and returns the first problem found as a sentence.
 * The checks go from cheap to broad: both shown, both inside the client area, apart from each
 * other, then apart from each other visible descendant. All rectangles are first brought into the
 * main window's client coordinates, so they can be compared directly.
 */
#include "find_chord_place.h"

#include <vector>

namespace spotwise::wine_e2e {

namespace {

// A control's place in the main window's client coordinates.
RECT placeIn(HWND main, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // A RECT is two points in a row, so one call converts both corners.
    MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool overlap(const RECT& a, const RECT& b) {
    // Right and bottom edges are exclusive, so controls that only touch pass: 0 to 10 and 10 to 20
    // do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string describe(const char* what, const RECT& r) {
    return std::string(what) + " at " + std::to_string(r.left) + "," + std::to_string(r.top) +
           " to " + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

}  // namespace

std::string findChordPlaceFault(HWND main, HWND caption, HWND box) {
    if (!caption || !box || !IsWindowVisible(caption) || !IsWindowVisible(box))
        return "the find chord's caption or box is not shown";
    RECT client{};
    GetClientRect(main, &client);
    const RECT captionPlace = placeIn(main, caption), boxPlace = placeIn(main, box);
    // A client area begins at 0,0, so its right and bottom are its size.
    for (const RECT& r : {captionPlace, boxPlace})
        if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
            return describe("the find chord", r) + " reaches out of the client area " +
                   std::to_string(client.right) + " x " + std::to_string(client.bottom);
    if (overlap(captionPlace, boxPlace))
        return describe("the find chord's caption", captionPlace) + " covers its box";
    std::vector<HWND> shown;
    EnumChildWindows(
        main,
        [](HWND hwnd, LPARAM list) -> BOOL {
            if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    for (HWND other : shown) {
        if (other == caption || other == box) continue;
        const RECT o = placeIn(main, other);
        for (const RECT& r : {captionPlace, boxPlace})
            if (overlap(r, o)) {
                wchar_t name[64] = {};
                GetWindowTextW(other, name, 64);
                // Up to 63 UTF-16 units of at most 3 UTF-8 bytes each fit, with the ending zero.
                char narrow[256] = {};
                WideCharToMultiByte(CP_UTF8, 0, name, -1, narrow, sizeof(narrow), nullptr, nullptr);
                return describe("the find chord", r) + " overlaps " +
                       describe(("the control \"" + std::string(narrow) + "\"").c_str(), o);
            }
    }
    return {};
}

}  // namespace spotwise::wine_e2e
