#include "picker/selection_rect.h"

namespace spotwise {

ScreenRect normaliseSelection(Point pressPoint, int x, int y) {
    ScreenRect r;
    if (x > pressPoint.x) {
        r.left = pressPoint.x;
        r.right = x;
    } else {
        r.left = x;
        r.right = pressPoint.x;
    }
    if (y > pressPoint.y) {
        r.top = pressPoint.y;
        r.bottom = y;
    } else {
        r.top = y;
        r.bottom = pressPoint.y;
    }
    return r;
}

ScreenRect nudgedSelection(ScreenRect s, int kind) {
    switch (kind) {
        case 1:  // ← move left
            --s.left;
            --s.right;
            break;
        case 2:  // → move right
            ++s.left;
            ++s.right;
            break;
        case 3:  // ↑ move up
            --s.top;
            --s.bottom;
            break;
        case 4:  // ↓ move down
            ++s.top;
            ++s.bottom;
            break;
        case 5:  // 高↓ one pixel taller
            ++s.bottom;
            break;
        case 6:  // 宽→ one pixel wider
            ++s.right;
            break;
        case 7:  // 高↑ one pixel less tall
            --s.bottom;
            break;
        case 8:  // 宽← one pixel narrower
            --s.right;
            break;
        default:
            break;
    }
    return s;
}

Point arrowPanelPlace(const ScreenRect& selection, int panelWidth) {
    return {selection.right - panelWidth, selection.bottom + 1};
}

}  // namespace spotwise
