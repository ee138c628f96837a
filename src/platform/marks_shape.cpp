/*
 * Works out the rectangles that make up marks, without drawing them. markShape builds two nested
 * rings, the tag and its text for one mark; marksArea gathers these for a list, and marksBounds
 * folds that list into one enclosing rectangle. No state is kept between calls.
 */
#include "platform/marks_shape.h"

#include <algorithm>

namespace spotwise {

namespace {

constexpr int kTagHeight = kMarkFontPixels + 3;
constexpr int kDigitWidth = 7;

ScreenRect grown(const ScreenRect& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The four sides of a frame `thickness` wide just inside `outer`.
void addRing(std::vector<ScreenRect>& out, const ScreenRect& outer, int thickness) {
    // Top and bottom take the full width, so the sides start and end `thickness` further in and
    // corners are not covered twice.
    out.push_back({outer.left, outer.top, outer.right, outer.top + thickness});
    out.push_back({outer.left, outer.bottom - thickness, outer.right, outer.bottom});
    out.push_back(
        {outer.left, outer.top + thickness, outer.left + thickness, outer.bottom - thickness});
    out.push_back(
        {outer.right - thickness, outer.top + thickness, outer.right, outer.bottom - thickness});
}

bool empty(const ScreenRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

MarkShape markShape(const Mark& mark) {
    MarkShape shape;
    // A box from 10 to 20 gives inner 9 to 21 and outer 7 to 23, so neither ring reaches into the
    // box.
    const ScreenRect inner = grown(mark.box, kMarkInnerWidth);
    const ScreenRect outer = grown(inner, kMarkOutlineWidth);
    addRing(shape.outline, outer, kMarkOutlineWidth);
    addRing(shape.inner, inner, kMarkInnerWidth);
    shape.label = std::to_string(mark.number);
    const int width = 4 + kDigitWidth * static_cast<int>(shape.label.size());
    // A box top of 17 gives outer.top 14 and a tag at 0; with 16 it would start at -1, so it goes
    // below.
    const int top = outer.top - kTagHeight >= 0 ? outer.top - kTagHeight : outer.bottom;
    shape.tag = {outer.left, top, outer.left + width, top + kTagHeight};
    return shape;
}

ScreenRect marksBounds(const std::vector<Mark>& marks) {
    ScreenRect bounds;
    bool first = true;
    for (const ScreenRect& r : marksArea(marks)) {
        if (empty(r)) continue;
        // The first non-empty rectangle seeds the bounds; the default value must not enter the
        // union.
        if (first) {
            bounds = r;
            first = false;
            continue;
        }
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    return bounds;
}

std::vector<ScreenRect> marksArea(const std::vector<Mark>& marks) {
    std::vector<ScreenRect> area;
    area.reserve(marks.size() * 9);
    for (const Mark& mark : marks) {
        MarkShape shape = markShape(mark);
        area.insert(area.end(), shape.outline.begin(), shape.outline.end());
        area.insert(area.end(), shape.inner.begin(), shape.inner.end());
        area.push_back(shape.tag);
    }
    return area;
}

}  // namespace spotwise
