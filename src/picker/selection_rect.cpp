/*
 * Integer arithmetic on selection rectangles: ordering two corners, nudging by one pixel,
 * translating, and placing the arrow panel. No function changes its caller's rectangle, so the
 * result must be stored to take effect.
 */
#include "picker/selection_rect.h"

namespace spotwise {

// Each axis is ordered on its own, so a drag in any direction works: press (50, 20) and point (30,
// 60) give left 30, top 20, right 50, bottom 60.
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

// Moves change two opposite edges and keep the size; resizes change only right or bottom, so the
// top-left corner stays put.
ScreenRect nudgedSelection(ScreenRect s, Nudge nudge) {
    switch (nudge) {
        case Nudge::Left:
            --s.left;
            --s.right;
            break;
        case Nudge::Right:
            ++s.left;
            ++s.right;
            break;
        case Nudge::Up:
            --s.top;
            --s.bottom;
            break;
        case Nudge::Down:
            ++s.top;
            ++s.bottom;
            break;
        case Nudge::Taller:
            ++s.bottom;
            break;
        case Nudge::Wider:
            ++s.right;
            break;
        case Nudge::LessTall:
            --s.bottom;
            break;
        case Nudge::Narrower:
            --s.right;
            break;
    }
    return s;
}

ScreenRect shiftedRect(ScreenRect r, Point by) {
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

Point arrowPanelPlace(const ScreenRect& selection, int panelWidth) {
    return {selection.right - panelWidth, selection.bottom + 1};
}

}  // namespace spotwise
