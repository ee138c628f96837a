#include "finder_on_puzzle.h"

#include "finder/finder.h"

namespace spotwise::puzzles {
namespace {

BgrView screenView(const Puzzle& puzzle) {
    return {puzzle.screen.bgr.data(), puzzle.screen.width, puzzle.screen.height,
            puzzle.screen.rowStride()};
}

PuzzleRect rectOf(FoundBox box) {
    return {box.left, box.top, box.width, box.height};
}

FinderOutcome findIn(const Puzzle& puzzle, const PicturePair& pair) {
    FinderOutcome outcome;
    const BgrView screen = screenView(puzzle);
    // With the pair found at left 102 and the true picture 1 at 100, a box at 10 is stored at 12,
    // so an offset in the location does not also shift the marks.
    for (const FoundBox& box : findDifferences(subView(screen, pair.first),
                                               subView(screen, pair.second), pair.mirrored)) {
        // From the found picture 1's corner to the true one's.
        outcome.found.push_back({box.left + pair.first.left - puzzle.picture1.left,
                                 box.top + pair.first.top - puzzle.picture1.top, box.width,
                                 box.height});
    }
    outcome.score = scoreDifferences(puzzle.differences, outcome.found);
    return outcome;
}

}  // namespace

FinderOutcome runOurFinder(const Puzzle& puzzle) {
    const std::optional<PicturePair> pair = locatePicturePair(screenView(puzzle));
    if (!pair) {
        FinderOutcome outcome;
        // Scored against an empty list rather than left at its default, because the table test
        // reads plantedFound for each planted difference even when no pair was found.
        outcome.score = scoreDifferences(puzzle.differences, {});
        return outcome;
    }
    FinderOutcome outcome = findIn(puzzle, *pair);
    outcome.pairFound = true;
    outcome.first = rectOf(pair->first);
    outcome.second = rectOf(pair->second);
    outcome.mirrored = pair->mirrored;
    outcome.pairLocated =
        pairLocated(puzzle, rectOf(pair->first), rectOf(pair->second), pair->mirrored);
    return outcome;
}

FinderOutcome runOurFinderOnGivenPair(const Puzzle& puzzle) {
    const PuzzleRect& p1 = puzzle.picture1;
    const PicturePair given{{p1.left, p1.top, p1.width, p1.height},
                            {puzzle.picture2.left, puzzle.picture2.top, p1.width, p1.height},
                            puzzle.conditions.mirrored};
    FinderOutcome outcome = findIn(puzzle, given);
    outcome.pairFound = outcome.pairLocated = true;
    outcome.first = rectOf(given.first);
    outcome.second = rectOf(given.second);
    outcome.mirrored = given.mirrored;
    return outcome;
}

}  // namespace spotwise::puzzles
