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
    for (const finder::PairCandidate& c : finder::pairCandidates(screen, kMinWidth, kMinHeight)) {
        const auto box =
            finder::pictureExtent(grey, repeats, c.mapping, c.seeds, kMinWidth, kMinHeight);
        if (!box) continue;
        const finder::PairMapping& m = c.mapping;
        PicturePair pair;
        pair.first = {box->left, box->top, box->width(), box->height()};
        pair.second = {m.flips() ? m.a - box->right : box->left + m.a, box->top + m.b, box->width(),
                       box->height()};
        pair.mirrored = m.flips();
        return pair;
    }
    return std::nullopt;
}

}  // namespace spotwise
