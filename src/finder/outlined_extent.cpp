#include "finder/outlined_extent.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "finder/outline_pairs.h"
#include "finder/picture_sides.h"

namespace spotwise::finder {

namespace {

// A box that replaces one found shows as much content as the stages before asked of theirs.
constexpr int kStrictShare = 85;
// What an outline takes in beyond the box found matches its counterpart on this share of its
// points (percent): a strip of the picture that a side stopped short of does.
constexpr int kTakenInShare = 80;

// Whether the two placements take the middle of `box` to within kSamePlacement pixels of each
// other, the same way round.
bool samePlacement(const FineMapping& m, const PairMapping& n, const PairBox& box) {
    constexpr double kSamePlacement = 3;
    const FineMapping given = FineMapping::of(n);
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    return m.flips() == given.flips() && std::abs(m.mapX(cx) - given.mapX(cx)) <= kSamePlacement &&
           std::abs(m.mapY(cy) - given.mapY(cy)) <= kSamePlacement;
}

// The number of sides of the two boxes that lie within kSameSide pixels of each other.
int sharedSides(const PairBox& p, const PairBox& q) {
    constexpr std::int32_t kSameSide = 2;
    return (std::abs(p.left - q.left) <= kSameSide) + (std::abs(p.top - q.top) <= kSameSide) +
           (std::abs(p.right - q.right) <= kSameSide) +
           (std::abs(p.bottom - q.bottom) <= kSameSide);
}

}  // namespace

std::optional<PictureExtent> outlinedExtent(BgrView screen, const ScreenGrey& grey,
                                            const PictureExtent& found, std::int32_t minWidth,
                                            std::int32_t minHeight) {
    std::vector<PairBox> boxes;
    std::vector<PairMapping> mappings;
    for (const OutlinePair& c : outlinePairs(screen, minWidth, minHeight)) {
        if (!samePlacement(found.mapping, c.mapping, c.box)) continue;
        const PairBox box = withoutFrame(screen, c.box);
        const int shared = sharedSides(box, found.box);
        if (shared == 4) return std::nullopt;
        if (shared < 2) continue;
        boxes.push_back(box);
        mappings.push_back(c.mapping);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PairBox& box = boxes[i];
        auto extent = pictureExtentInBox(grey, mappings[i], box, minWidth, minHeight);
        if (!extent) continue;
        const int offset = brightnessOffset(grey, extent->mapping, box);
        if (contentShare(grey, extent->mapping, offset, box) < kStrictShare) continue;
        // Where the outline reaches beyond the box found, what it takes in matches its copy.
        const PairBox& f = found.box;
        const PairBox strips[] = {{box.left, box.top, f.left - 1, box.bottom},
                                  {box.left, box.top, box.right, f.top - 1},
                                  {f.right + 1, box.top, box.right, box.bottom},
                                  {box.left, f.bottom + 1, box.right, box.bottom}};
        bool takesInPicture = true;
        for (const PairBox& strip : strips)
            if (strip.width() > 2 && strip.height() > 2 &&
                matchShare(grey, extent->mapping, offset, strip) < kTakenInShare)
                takesInPicture = false;
        if (takesInPicture) return extent;
    }
    return std::nullopt;
}

}  // namespace spotwise::finder
