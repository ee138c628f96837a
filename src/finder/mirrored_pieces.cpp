#include "finder/mirrored_pieces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace spotwise::finder {
namespace {

// Mirrored, picture 1 must match picture 2 at least this many times better than as it is.
constexpr std::int64_t kBetterBy = 2;
// The axis is looked for this far either side of the middle of both pieces together: the
// pieces' boxes follow the difference, not the object's own edges.
constexpr std::int32_t kAxisSlack = 2;

std::int32_t rightOf(const FoundBox& b) {
    return b.left + b.width;
}
std::int32_t bottomOf(const FoundBox& b) {
    return b.top + b.height;
}

// How far apart `a` and `b` lie along one axis, and how much they share across it.
struct Facing {
    std::int32_t gap = 0, shared = 0, smaller = 0;
};

Facing alongX(const FoundBox& a, const FoundBox& b) {
    return {std::max(a.left - rightOf(b), b.left - rightOf(a)),
            std::min(bottomOf(a), bottomOf(b)) - std::max(a.top, b.top),
            std::min(a.height, b.height)};
}

Facing alongY(const FoundBox& a, const FoundBox& b) {
    return {std::max(a.top - bottomOf(b), b.top - bottomOf(a)),
            std::min(rightOf(a), rightOf(b)) - std::max(a.left, b.left),
            std::min(a.width, b.width)};
}

// Two pieces face each other when they lie apart by at most `maxGap` and share at least half
// of the smaller one's extent across the gap.
bool faces(const Facing& f, int maxGap) {
    return f.gap >= 0 && f.gap <= maxGap && 2 * f.shared >= f.smaller && f.smaller > 0;
}

FoundBox joined(const FoundBox& a, const FoundBox& b) {
    const std::int32_t left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(rightOf(a), rightOf(b)) - left,
            std::max(bottomOf(a), bottomOf(b)) - top};
}

// Over `box`, the differences between picture 2 and picture 1 as it is, and mirrored about the
// best axes near the box's middle (flipped left to right when `flipX`, top to bottom when
// `flipY`, turned half round when both), each summed over the same pixels: those valid at both
// places.
struct Fits {
    std::int64_t asIs = 0, mirrored = 0;
};

Fits fitsOver(const FoundBox& box, const std::array<Plane, 3>& one, const std::array<Plane, 3>& two,
              const Plane& valid, bool flipX, bool flipY) {
    Fits best;
    bool any = false;
    // Mirrored about an axis, x goes to sumX - x; the middle's sum is first + last.
    const std::int32_t middleX = 2 * box.left + box.width - 1;
    const std::int32_t middleY = 2 * box.top + box.height - 1;
    const std::int32_t slackX = flipX ? kAxisSlack : 0, slackY = flipY ? kAxisSlack : 0;
    for (std::int32_t sumY = middleY - slackY; sumY <= middleY + slackY; ++sumY)
        for (std::int32_t sumX = middleX - slackX; sumX <= middleX + slackX; ++sumX) {
            std::int64_t asIs = 0, mirrored = 0;
            for (std::int32_t y = box.top; y < bottomOf(box); ++y) {
                const std::int32_t my = flipY ? sumY - y : y;
                if (my < box.top || my >= bottomOf(box)) continue;
                for (std::int32_t x = box.left; x < rightOf(box); ++x) {
                    const std::int32_t mx = flipX ? sumX - x : x;
                    if (mx < box.left || mx >= rightOf(box)) continue;
                    if (!valid.at(x, y) || !valid.at(mx, my)) continue;
                    for (std::size_t c = 0; c < 3; ++c) {
                        const int v = two[c].at(x, y);
                        asIs += std::abs(v - one[c].at(x, y));
                        mirrored += std::abs(v - one[c].at(mx, my));
                    }
                }
            }
            // The lower share of mirrored to as-is difference wins.
            if (!any || static_cast<double>(mirrored) * static_cast<double>(best.asIs) <
                            static_cast<double>(best.mirrored) * static_cast<double>(asIs))
                best = {asIs, mirrored};
            any = true;
        }
    return best;
}

bool fitsMirrored(const Fits& f) {
    return f.asIs > 0 && kBetterBy * f.mirrored < f.asIs;
}

// Pieces either side of a gap across columns are an object flipped left to right or turned
// half round; across rows, flipped top to bottom or turned.
bool onePiece(const FoundBox& a, const FoundBox& b, const std::array<Plane, 3>& one,
              const std::array<Plane, 3>& two, const Plane& valid, int maxGap) {
    const bool acrossX = faces(alongX(a, b), maxGap);
    if (!acrossX && !faces(alongY(a, b), maxGap)) return false;
    const FoundBox both = joined(a, b);
    return fitsMirrored(fitsOver(both, one, two, valid, acrossX, !acrossX)) ||
           fitsMirrored(fitsOver(both, one, two, valid, true, true));
}

}  // namespace

std::vector<FoundBox> joinMirroredPieces(std::vector<FoundBox> boxes,
                                         const std::array<Plane, 3>& one,
                                         const std::array<Plane, 3>& two, const Plane& valid,
                                         int maxGap) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (!onePiece(boxes[i], boxes[j], one, two, valid, maxGap)) continue;
            boxes[i] = joined(boxes[i], boxes[j]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
            j = i;
        }
    std::sort(boxes.begin(), boxes.end(), [](const FoundBox& a, const FoundBox& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return boxes;
}

}  // namespace spotwise::finder
