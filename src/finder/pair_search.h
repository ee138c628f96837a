// The placements of a second copy that explain most of the screen's detail: a search over
// side-by-side, stacked and mirrored placements on a coarse grey, refined on the screen itself.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "finder/pair_mapping.h"

namespace spotwise::finder {

struct PairCandidate {
    PairMapping mapping;
    std::vector<ScreenPoint> seeds;  // screen points of picture 1 that match under the mapping
};

// The search over one screen. Its coarse grey and the samples that stand for the screen's detail
// are made once, for every pass over the placements.
class PairSearch {
  public:
    // `grey` is the screen's, and must outlive the search.
    PairSearch(BgrView screen, const ScreenGrey& grey, std::int32_t minWidth,
               std::int32_t minHeight);
    ~PairSearch();
    PairSearch(const PairSearch&) = delete;
    PairSearch& operator=(const PairSearch&) = delete;

    // Each placement kept (a bounded number per mode), best supported first, until `tryOne`
    // accepts one: true then. None when the screen has too little detail to hold a picture.
    // `brighter`: one pass for each grey that picture 2 may add to picture 1's, in turn. The
    // coarse search compares the copies' greys as they are; the refinement and every check after
    // it measure the difference in brightness themselves. A pass with a grey added keeps only the
    // placements that the grey explains clearly better than the greys as drawn.
    bool forEachCandidate(std::span<const int> brighter,
                          const std::function<bool(const PairCandidate&)>& tryOne) const;
    // The same in one pass with picture 2 as drawn, where the samples that repeat one way only
    // also count, for the placements across that way: a photograph blurred along its rows still
    // places a copy stacked below it, though not one beside it. Only placements that those
    // samples explain clearly better are kept, each moved along the streaks to where the
    // picture's ends line up (alignedAtEnds). Nothing on a screen where fewer than three times
    // as many samples repeat as do not (icons, tiles, noise): a streaked photograph that fills
    // much of the screen makes most of them repeat.
    bool forEachCandidateAcrossStreaks(
        const std::function<bool(const PairCandidate&)>& tryOne) const;

  private:
    struct Coarse;
    std::unique_ptr<const Coarse> coarse_;  // none when the screen has too little detail
};

}  // namespace spotwise::finder
