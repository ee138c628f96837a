// Screen geometry shared by the core and the backends: places, points and sizes in device pixels.
#pragma once

#include <cstdint>

namespace spotwise {

// Right and bottom are exclusive: width = right - left, height = bottom - top.
struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The smallest rectangle that holds both, as the virtual desktop holds its monitors.
inline ScreenRect enclosingRect(const ScreenRect& a, const ScreenRect& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace spotwise
