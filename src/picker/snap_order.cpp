/*
 * Turns a located pair into screen rectangles and steps an index round a list of targets.
 */
#include "picker/snap_order.h"

namespace spotwise {

namespace {

// Right and bottom are exclusive: left 10 and width 5 give right 15.
ScreenRect selectionOf(const FoundBox& box, Point origin) {
    const int left = origin.x + box.left;
    const int top = origin.y + box.top;
    return {left, top, left + box.width, top + box.height};
}

}  // namespace

std::vector<ScreenRect> snapTargets(const std::optional<PicturePair>& pair, Point origin) {
    if (!pair) return {};
    return {selectionOf(pair->first, origin), selectionOf(pair->second, origin)};
}

int nextSnapIndex(int current, int count, bool forwards) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count) return forwards ? 0 : count - 1;
    // Adding count first keeps the backward step from going negative: from 0 of 2, (0 + 2 - 1) % 2
    // is 1.
    return forwards ? (current + 1) % count : (current + count - 1) % count;
}

}  // namespace spotwise
