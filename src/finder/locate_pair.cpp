#include <algorithm>
#include <cstdlib>

#include "finder/finder.h"
#include "finder/pair_extent.h"
#include "finder/pair_search.h"

namespace spotwise {

namespace {

// A game's picture is at least this large; anything smaller that repeats (icons, buttons, text)
// is not a picture.
constexpr std::int32_t kMinWidth = 96, kMinHeight = 72;
// Screens beyond this are refused outright rather than read.
constexpr std::int32_t kMaxSide = 1 << 15;

}  // namespace

std::optional<PicturePair> locatePicturePair(BgrView screen) {
    if (screen.pixels == nullptr || screen.width < kMinWidth || screen.height < kMinHeight ||
        screen.width > kMaxSide || screen.height > kMaxSide)
        return std::nullopt;
    const finder::ScreenGrey grey(screen);
    finder::RepeatGrid repeats(grey);
    std::optional<PicturePair> found;
    auto pairOf = [&found](const finder::PictureExtent& extent) {
        const finder::PairBox& box = extent.box;
        const finder::FineMapping& m = extent.mapping;
        // Picture 2's corner is where picture 1's corner (its top-right one under a mirror) maps.
        PicturePair pair;
        pair.first = {box.left, box.top, box.width(), box.height()};
        pair.second = {m.pixelX(m.flips() ? box.right : box.left), m.pixelY(box.top), box.width(),
                       box.height()};
        pair.mirrored = m.flips();
        found = pair;
    };
    // The placements best supported come first. Tiled backgrounds and rows of icons often
    // outrank the real pair, so every placement the search kept is tried; the search keeps a
    // bounded number. They are kept for a second round on larger shapes, which only a screen
    // where no placement passes on fine texture needs: a placement ranked before the pair could
    // otherwise pass on shapes before the pair's own turn.
    std::vector<finder::PairCandidate> tried;
    finder::BlockSums sums(grey);
    finder::forEachPairCandidate(
        screen, grey, kMinWidth, kMinHeight, [&](const finder::PairCandidate& c) {
            const auto extent =
                finder::pictureExtent(grey, repeats, c.mapping, c.seeds, kMinWidth, kMinHeight);
            if (!extent) {
                tried.push_back(c);
                return false;
            }
            pairOf(*extent);
            if (const auto whole = finder::wholeOnBlocks(grey, sums, c.mapping, c.seeds, *extent,
                                                         kMinWidth, kMinHeight))
                pairOf(*whole);
            return true;
        });
    if (found) return found;
    for (const finder::PairCandidate& c : tried) {
        const auto extent =
            finder::pictureExtentOnBlocks(grey, sums, c.mapping, c.seeds, kMinWidth, kMinHeight);
        if (extent) {
            pairOf(*extent);
            break;
        }
    }
    return found;
}

}  // namespace spotwise
