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
constexpr int kMostPlacements = 8;

// Picture 2 may be drawn a little larger than picture 1, so the placement found over the whole
// picture is an average that drifts by a pixel or two from where picture 2 begins. Picture 2's
// corner sits where picture 1's corner (its top-right one under a mirror) meets it: the placement
// is set again there, by steps rather than values (a brightness change between the copies does
// not count), over every pixel of a patch just inside that corner (every other pixel sees no
// step at all on blocks of an even size).
finder::PairMapping atCorner(const finder::ScreenGrey& s, finder::PairMapping m,
                             const finder::PairBox& box) {
    constexpr std::int32_t kPatch = 32, kReach = 4;
    const std::int32_t size = std::min({kPatch, box.width() / 2, box.height() / 2});
    const std::int32_t x0 = m.flips() ? box.right - size : box.left, y0 = box.top;
    const std::int32_t sign = m.flips() ? -1 : 1;
    std::int64_t bestCost = -1, unmoved = -1;
    finder::PairMapping best = m;
    for (std::int32_t db = -kReach; db <= kReach; ++db)
        for (std::int32_t da = -kReach; da <= kReach; ++da) {
            finder::PairMapping t = m;
            t.a += da;
            t.b += db;
            std::int64_t cost = 0;
            bool inside = true;
            for (std::int32_t y = y0; y < y0 + size && inside; ++y)
                for (std::int32_t x = x0; x < x0 + size; ++x) {
                    const std::int32_t qx = t.mapX(x), qy = t.mapY(y);
                    if (!s.inside(qx - 1, qy) || !s.inside(qx + 1, qy + 1) ||
                        !s.inside(x + 1, y + 1)) {
                        inside = false;
                        break;
                    }
                    const int p = s.at(x, y), q = s.at(qx, qy);
                    cost += std::abs((s.at(x + 1, y) - p) - (s.at(qx + sign, qy) - q)) +
                            std::abs((s.at(x, y + 1) - p) - (s.at(qx, qy + 1) - q));
                }
            if (!inside) continue;
            if (da == 0 && db == 0) unmoved = cost;
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = t;
            }
        }
    // A plain corner or a difference lying in it fits many shifts about as well: only a clearly
    // better fit moves the placement.
    if (unmoved < 0 || bestCost * 4 >= unmoved * 3) return m;
    return best;
}

}  // namespace

std::optional<PicturePair> locatePicturePair(BgrView screen) {
    if (screen.pixels == nullptr || screen.width < kMinWidth || screen.height < kMinHeight ||
        screen.width > kMaxSide || screen.height > kMaxSide)
        return std::nullopt;
    const finder::ScreenGrey grey(screen);
    finder::RepeatGrid repeats(grey);
    // The placements best supported come first; past the first few, a screen that yielded no
    // picture yet is noise or clutter, and the time is better bounded.
    int tried = 0;
    for (const finder::PairCandidate& c : finder::pairCandidates(screen, kMinWidth, kMinHeight)) {
        if (++tried > kMostPlacements) break;
        const auto box =
            finder::pictureExtent(grey, repeats, c.mapping, c.seeds, kMinWidth, kMinHeight);
        if (!box) continue;
        // Under a mirror the average placement measured better than one set again at a corner.
        const finder::PairMapping m =
            c.mapping.flips() ? c.mapping : atCorner(grey, c.mapping, *box);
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
