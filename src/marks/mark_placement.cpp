/*
 * Clips each mark to the picture, then shifts it by each picture's corner to get two screen boxes,
 * flipping the second when picture 2 is mirrored. The hint order sorts indices by area and leaves
 * the differences themselves in place.
 */
#include "marks/mark_placement.h"

#include <algorithm>
#include <numeric>

namespace spotwise {

namespace {

std::int64_t area(const ScreenRect& r) {
    // Without the clamps, a box inverted both ways would multiply two negatives into a positive
    // area.
    return std::int64_t{std::max(0, r.right - r.left)} * std::max(0, r.bottom - r.top);
}

ScreenRect clipped(const ScreenRect& box, std::int32_t width, std::int32_t height) {
    return {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width),
            std::min(box.bottom, height)};
}

ScreenRect shifted(const ScreenRect& box, const ScreenRect& picture) {
    return {box.left + picture.left, box.top + picture.top, box.right + picture.left,
            box.bottom + picture.top};
}

}  // namespace

std::vector<Mark> marksOnScreen(const PicturePlaces& places, const std::vector<Mark>& inPicture) {
    const std::int32_t width = places.first.right - places.first.left;
    const std::int32_t height = places.first.bottom - places.first.top;
    std::vector<Mark> first, second;
    for (const Mark& mark : inPicture) {
        const ScreenRect box = clipped(mark.box, width, height);
        // A box wholly outside the picture comes out of the clipping inverted or empty, so its
        // area is 0.
        if (area(box) == 0) continue;
        ScreenRect over2 = box;
        if (places.mirrored) {
            // Left and right swap roles: in a picture 100 wide, 10..30 becomes 70..90.
            over2.left = width - box.right;
            over2.right = width - box.left;
        }
        first.push_back({shifted(box, places.first), mark.number});
        second.push_back({shifted(over2, places.second), mark.number});
    }
    // All marks of picture 1 come first, then those of picture 2 in the same order.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::size_t> hintOrder(const std::vector<ScreenRect>& differences) {
    std::vector<std::size_t> order(differences.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return area(differences[a]) > area(differences[b]);
    });
    return order;
}

}  // namespace spotwise
