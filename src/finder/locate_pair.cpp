#include <algorithm>
#include <cstdlib>
#include <functional>

#include "finder/finder.h"
#include "finder/outline_pairs.h"
#include "finder/outlined_extent.h"
#include "finder/pair_extent.h"
#include "finder/pair_search.h"
#include "finder/picture_sides.h"

namespace spotwise {

namespace {

// A game's picture is at least this large; anything smaller that repeats (icons, buttons, text)
// is not a picture.
constexpr std::int32_t kMinWidth = 96, kMinHeight = 72;
// Screens beyond this are refused outright rather than read.
constexpr std::int32_t kMaxSide = 1 << 15;
// The grey that picture 2 may add to picture 1's: first none; then, when no pair is found that
// way, a little brighter or darker (the search tolerates a few levels either side of each).
constexpr int kSameBrightness[] = {0};
constexpr int kOtherBrightness[] = {8, -8};

// Whether the picture clearly ends on every side of the extent's box.
bool clearlyEnds(const finder::ScreenGrey& grey, const finder::PictureExtent& extent) {
    return finder::endsAllRound(grey, extent.mapping,
                                finder::brightnessOffset(grey, extent.mapping, extent.box),
                                extent.box);
}

bool sidesMatch(const finder::ScreenGrey& grey, const finder::PictureExtent& extent) {
    return finder::sidesMatch(grey, extent.mapping,
                              finder::brightnessOffset(grey, extent.mapping, extent.box),
                              extent.box);
}

// The two copies' boxes on the screen: picture 2's corner is where picture 1's corner (its
// top-right one under a mirror) maps.
PicturePair pictureBoxes(const finder::PictureExtent& extent) {
    const finder::PairBox& box = extent.box;
    const finder::FineMapping& m = extent.mapping;
    PicturePair pair;
    pair.first = {box.left, box.top, box.width(), box.height()};
    pair.second = {m.pixelX(m.flips() ? box.right : box.left), m.pixelY(box.top), box.width(),
                   box.height()};
    pair.mirrored = m.flips();
    return pair;
}

}  // namespace

std::optional<PicturePair> locatePicturePair(BgrView screen) {
    if (screen.pixels == nullptr || screen.width < kMinWidth || screen.height < kMinHeight ||
        screen.width > kMaxSide || screen.height > kMaxSide)
        return std::nullopt;
    const finder::ScreenGrey grey(screen);
    finder::RepeatGrid repeats(grey);
    std::optional<finder::PictureExtent> found;
    // The placements best supported come first. Tiled backgrounds and rows of icons often
    // outrank the real pair, so every placement the search kept is tried; the search keeps a
    // bounded number. They are kept for a second round on larger shapes, which only a screen
    // where no placement passes on fine texture needs: a placement ranked before the pair could
    // otherwise pass on shapes before the pair's own turn.
    finder::BlockSums sums(grey);
    const finder::PairSearch placements(screen, grey, kMinWidth, kMinHeight);
    // A pass over the placements that a search gives (`pass`) is two rounds: on fine texture,
    // then on larger shapes for the placements that did not pass. `later`: a pass after the
    // first, on a screen where nothing was found as drawn: its pictures are smooth or streaked,
    // a band of one can match its copy's on its own, and so a pair is taken only where the
    // picture clearly ends on all four sides and its sides match their copy's; on larger shapes
    // a side is first moved out over lines that match, whatever their texture, to a clear edge.
    using Pass = std::function<bool(const std::function<bool(const finder::PairCandidate&)>&)>;
    // The round on fine texture; what it gives back are the placements that did not pass.
    auto onTexture = [&](const Pass& pass, bool later) {
        std::vector<finder::PairCandidate> tried;
        pass([&](const finder::PairCandidate& c) {
            auto extent =
                finder::pictureExtent(grey, repeats, c.mapping, c.seeds, kMinWidth, kMinHeight);
            if (extent) {
                if (const auto whole = finder::wholeOnBlocks(grey, sums, c.mapping, c.seeds,
                                                             *extent, kMinWidth, kMinHeight))
                    extent = whole;
            }
            if (!extent || (later && !(clearlyEnds(grey, *extent) && sidesMatch(grey, *extent)))) {
                tried.push_back(c);
                return false;
            }
            found = extent;
            return true;
        });
        return tried;
    };
    auto onShapes = [&](const std::vector<finder::PairCandidate>& tried, bool later) {
        for (const finder::PairCandidate& c : tried) {
            const auto extent = finder::pictureExtentOnBlocks(grey, sums, c.mapping, c.seeds,
                                                              kMinWidth, kMinHeight, later);
            if (extent && (!later || sidesMatch(grey, *extent))) {
                found = extent;
                return;
            }
        }
    };
    auto search = [&](const Pass& pass, bool later) {
        const std::vector<finder::PairCandidate> tried = onTexture(pass, later);
        if (!found) onShapes(tried, later);
    };
    auto withBrightness = [&](std::span<const int> brighter) {
        return [&placements, brighter](const auto& tryOne) {
            return placements.forEachCandidate(brighter, tryOne);
        };
    };
    auto acrossStreaks = [&placements](const auto& tryOne) {
        return placements.forEachCandidateAcrossStreaks(tryOne);
    };
    const std::vector<finder::PairCandidate> asDrawn =
        onTexture(withBrightness(kSameBrightness), false);
    // A photograph blurred along its rows or columns, whose points mostly repeat along the
    // streaks (only on screens where most points repeat). Before the round on shapes of the
    // placements as drawn: on such a screen that round tries a hundred placements or more in
    // vain, and the streaked picture is placed here. On the generated puzzles, any order of the
    // rounds places the same pairs.
    if (!found) search(acrossStreaks, true);
    if (!found) onShapes(asDrawn, false);
    // A picture 2 drawn a little brighter or darker over smooth areas, where the search, comparing
    // the copies' greys as they are, finds no agreement.
    if (!found) search(withBrightness(kOtherBrightness), true);
    // A pair found above whose backdrop matches its copy's at the pair's offset (a checkerboard
    // of the right period, a plain colour beside pictures side by side) may take in some of it,
    // or a band of a streaked picture may pass alone; such a box mostly does not clearly end
    // all round. There, where the screen outlines the same placement with a rectangle that
    // shares two sides or more with the box found, the outline sets the box. (Looking for
    // outlines on every screen with a pair would cost a quarter more time.)
    if (found) {
        if (!clearlyEnds(grey, *found))
            if (const auto outlined =
                    finder::outlinedExtent(screen, grey, *found, kMinWidth, kMinHeight))
                found = outlined;
        return pictureBoxes(*found);
    }
    // Two rectangles of the same size that the screen outlines, whose content is too smooth or
    // streaked along the way the copies lie apart for any search above.
    for (const finder::OutlinePair& c : finder::outlinePairs(screen, kMinWidth, kMinHeight))
        if (const auto extent = finder::pictureExtentInBox(
                grey, c.mapping, finder::withoutFrame(screen, c.box), kMinWidth, kMinHeight))
            return pictureBoxes(*extent);
    return std::nullopt;
}

}  // namespace spotwise
