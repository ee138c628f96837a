// The finder on a fixed set of generated puzzles, against the targets: the pair located in
// every puzzle, at least 99 % of the planted differences found, at most one false mark per
// twenty puzzles. The failure message lists every miss and false mark with its seed, so that
// `spotwise_finder_eval --first SEED --seeds 1` shows the case again.
#include <gtest/gtest.h>

#include <sstream>

#include "finder_on_puzzle.h"
#include "puzzle_generator.h"

namespace spotwise::puzzles {
namespace {

// Small screens keep the run short under the sanitizers; the pictures still range from 96 to
// 600 px wide.
constexpr PuzzleOptions kTableScreen{1280, 720};
constexpr std::uint64_t kFirstSeed = 1;
// With 40 puzzles the limit on false marks in the whole-table test comes to 40 / 20 = 2.
constexpr std::uint64_t kSeedCount = 40;

// A box {12, 34, 56, 78} becomes "12,34 56x78": the corner, then the size.
std::string describe(PuzzleRect r) {
    std::ostringstream out;
    out << r.left << "," << r.top << " " << r.width << "x" << r.height;
    return out.str();
}

// A screen the finder once got wrong, and why.
struct ScreenCase {
    std::uint64_t seed;
    // An empty `{}` in the tables below takes the defaults of PuzzleOptions. The same seed on
    // another screen size is a case of its own, which is why seeds 26 and 37 appear twice.
    PuzzleOptions screen;
    // Goes into the failure message only; no check depends on it.
    const char* what;
};

// Puts the found box beside the true one, so the message shows how far off the locator was. Only
// picture 1 is printed: when both boxes agree in a failing message, look at picture 2 or the
// mirroring.
std::string whereFound(const ScreenCase& c, const Puzzle& puzzle, const FinderOutcome& outcome) {
    std::ostringstream out;
    out << "seed " << c.seed << " at " << c.screen.screenWidth << "x" << c.screen.screenHeight
        << " (" << c.what << "): found " << (outcome.pairFound ? describe(outcome.first) : "none")
        << ", true " << describe(puzzle.picture1);
    return out.str();
}

// GoogleTest builds a new fixture for each test, so the photographs a test uses are decoded again
// for it and no state passes from one test to the next.
class FinderTableTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so absent photographs give this
    // one message instead of an exception from PhotoLibrary::photo in the middle of a test.
    void SetUp() override {
        ASSERT_TRUE(photos.missing().empty()) << "photographs missing: run scripts/setup-debian.sh";
    }
    // Must stay declared before the generator, which is constructed from it: members are
    // initialized in the order of declaration.
    PhotoLibrary photos;
    PuzzleGenerator generator{photos};
};

// Screens the locator once got wrong, each for a reason of its own, located exactly now; most
// lie outside the whole table's seeds (below).
TEST_F(FinderTableTest, LocatesThePairsOfScreensOnceMissed) {
    // Each row is only a seed and a screen size, and the screen is generated afresh from them. A
    // change to how the generator makes a puzzle can therefore turn a row into another screen, on
    // which the reason given no longer applies.
    const ScreenCase cases[] = {
        {37, {}, "a placement 5 px off along the picture matched it as well"},
        {12, {}, "a smooth picture: no row whose points step by 2 levels, the sides never settled"},
        {33, {}, "found 4 px short: a 3 x 3 repeat test took most points with detail for tiles"},
        {1038, {}, "picture 2 found 4 px off: a 3 x 3 repeat test took most points for tiles"},
        {11, kTableScreen,
         "mirrored: the pair's placement lay beyond the refinement's reach of the coarse one"},
        {26, {}, "a small picture on a checkerboard: the backdrop outvoted it over the screen"},
        {34, {}, "a checkerboard drew the refinement a period off the picture"},
        {26, kTableScreen, "a small picture on a checkerboard: the backdrop outvoted it"},
        {37, kTableScreen, "a small picture on a checkerboard: not among the placements kept"},
        {1031, {}, "mirrored, stacked, blurred: too few points with detail for the flood"},
        {6, kTableScreen, "a blurred photograph: a 5 x 5 neighbourhood repeats along its streaks"},
        {32, {}, "streaked the way the copies lie apart: no point pinned, only the picture's ends"},
        {8, {}, "the left side stopped 100 px in, at the edge of a blurred petal"},
        {24, kTableScreen, "mirrored: a side stopped 158 px in, inside a smooth part"},
        {1030, {}, "the top side stopped 234 px in, below a sky with no texture"},
        {7, {}, "the top side 6 px out, over a blurred backdrop matching its copy's on 60 %"},
        {25, {}, "picture 2 drawn 0.5 % larger, read as 1.1 % larger: the right side 2 px in"},
        {27, {}, "mirrored, picture 2 drawn 0.5 % larger, read as 0.7 %: the top 2 px in"},
        {25, kTableScreen, "picture 2 drawn 0.5 % larger, read as 1.1 %: two sides 1-3 px in"},
        {31, {}, "picture 2 brighter, a dark streaked photograph: no agreement as drawn"},
        {1003, {}, "picture 2 brighter, a smooth pale photograph: no agreement as drawn"},
        {117, {}, "the left side stopped 115 px in, beside a sky that carries no texture"},
        {119, {}, "mirrored: the top and left sides stopped inside, short of a smooth part's edge"},
        {17, {}, "stacked, blurred along its rows: every point with detail repeats along a streak"},
        {6, {}, "stacked, blurred along its rows: placed 3-7 px along the streaks from its ends"},
        {1012,
         {},
         "stacked, blurred along its rows: every point with detail repeats along a streak"},
        {9, {}, "side by side in thin frames, blurred along its rows the way the copies lie"},
        {14, {}, "side by side, blurred along its rows: only the outlines place the copy"},
        {32, kTableScreen, "side by side, blurred along its rows: only the outlines place it"},
        {1005, {}, "side by side in wide frames, blurred along its rows"},
        {1016, {}, "blurred along its rows, in a frame of nearly the backdrop's grey"},
        {14, kTableScreen, "blurred along its rows: its top meets a backdrop of its own grey"},
        {55, {}, "a pale picture on a checkerboard of its own grey in another hue"},
        {41, {}, "mirrored, stacked, in a frame of the picture's own grey in another green"},
        {1017, {}, "stacked in frames whose sides run on along a checkerboard's squares"},
        {108, {}, "mirrored, stacked 9 px apart: the outline grown over the gap into its copy"},
        {52, {}, "small, dark and smooth in a thin frame: many plain lines along its smooth part"},
        {130, {}, "mirrored on a checkerboard: a side stopped 38 px in; only its outline is sure"},
        {265, {}, "found 24 px taller over a caption and a checkerboard that match the copy's"},
        {208, {}, "a band of a streaked picture passed alone; its outline holds the whole"},
        {5, {2560, 1440}, "stacked 2 px apart: the picture's sides run on into its copy's"},
    };
    for (const ScreenCase& c : cases) {
        const Puzzle puzzle = generator.make(c.seed, c.screen);
        const FinderOutcome outcome = runOurFinder(puzzle);
        // EXPECT, not ASSERT: the loop goes on after a failure, so one run reports each row that
        // fails.
        EXPECT_TRUE(outcome.pairLocated) << whereFound(c, puzzle, outcome);
    }
}

// Screens where the locator once gave a pair that is not the right one: the right pair or none.
TEST_F(FinderTableTest, GivesTheRightPairOrNoneOnScreensOnceMisread) {
    const ScreenCase cases[] = {
        {31, kTableScreen,
         "a band of a smooth picture matched a band of its copy 83 px off (a tilted pattern)"},
        {139, {}, "a band of a streaked picture, its copy placed 6 px off across the streaks"},
        {197, {}, "mirrored on diagonal stripes: an outline's sides run on up the stripes"},
    };
    for (const ScreenCase& c : cases) {
        const Puzzle puzzle = generator.make(c.seed, c.screen);
        const FinderOutcome outcome = runOurFinder(puzzle);
        // Fails for one combination only, a pair given (pairFound) that is not the right one
        // (pairLocated false). Giving no pair passes here, while the test above would reject it.
        EXPECT_TRUE(outcome.pairLocated || !outcome.pairFound) << whereFound(c, puzzle, outcome);
    }
}

// Given pairs on which findDifferences once missed differences, each for a reason of its own.
TEST_F(FinderTableTest, FindsTheDifferencesOfGivenPairsOnceMissed) {
    const ScreenCase cases[] = {
        {26,
         {},
         "a small picture with over a tenth of it changed: the noise level was read off the "
         "differences"},
        {88,
         {},
         "the alignment fitted on the blocks, a third of a percent larger, matched the pictures "
         "worse than the drawn boxes"},
        {6,
         {},
         "a patch flipped on a streaked photograph: two pieces, one either side of its axis"},
        {1025, {}, "a patch turned half round: two pieces side by side"},
    };
    for (const ScreenCase& c : cases) {
        const Puzzle puzzle = generator.make(c.seed, c.screen);
        // Taking the true pair leaves the locator out of the run, so a failure here comes from the
        // search for differences or its scoring and not from a misplaced pair.
        const FinderOutcome outcome = runOurFinderOnGivenPair(puzzle);
        // Stricter than the whole table: each planted difference must be found and nothing else
        // marked, without the 99 % and one-in-twenty allowances.
        EXPECT_EQ(outcome.score.found(), static_cast<std::int32_t>(puzzle.differences.size()))
            << "seed " << c.seed << " (" << c.what << ")";
        EXPECT_EQ(outcome.score.falseMarks, 0) << "seed " << c.seed;
    }
}

// The whole table against the targets.
TEST_F(FinderTableTest, LocatesEveryPairFindsTheDifferencesMarksNothingElse) {
    // Totals over all seeds. The found share is taken from these pooled counts, so a puzzle with
    // many differences weighs more than one with few.
    std::int32_t located = 0, planted = 0, found = 0, falseMarks = 0;
    // Collected through the loop but printed only when one of the final checks fails; a miss
    // within the allowance leaves the test passing and is not shown.
    std::ostringstream failures;
    for (std::uint64_t seed = kFirstSeed; seed < kFirstSeed + kSeedCount; ++seed) {
        const Puzzle puzzle = generator.make(seed, kTableScreen);
        const FinderOutcome outcome = runOurFinder(puzzle);
        if (outcome.pairLocated) {
            ++located;
        } else {
            failures << "seed " << seed << ": pair not located\n";
        }
        // Counted whether or not the pair was located, so a failed location also lowers the share
        // of differences found when its marks miss them.
        planted += static_cast<std::int32_t>(puzzle.differences.size());
        found += outcome.score.found();
        falseMarks += outcome.score.falseMarks;
        for (std::size_t i = 0; i < puzzle.differences.size(); ++i) {
            // plantedFound runs parallel to puzzle.differences: entry i tells whether difference i
            // was found.
            if (!outcome.score.plantedFound[i]) {
                failures << "seed " << seed << ": missed " << kindName(puzzle.differences[i].kind)
                         << " at " << describe(puzzle.differences[i].box) << "\n";
            }
        }
        if (outcome.score.falseMarks > 0) {
            failures << "seed " << seed << ": " << outcome.score.falseMarks << " false mark(s)\n";
        }
    }
    const auto puzzles = static_cast<std::int32_t>(kSeedCount);
    EXPECT_EQ(located, puzzles) << failures.str();
    // The 99 % test in whole numbers, without rounding: of 200 planted, 198 found passes (19800
    // against 19800) and 197 fails (19700).
    EXPECT_GE(found * 100, planted * 99) << found << " of " << planted << "\n" << failures.str();
    // Integer division rounds the limit down, so a table of fewer than 20 seeds would allow no
    // false mark at all.
    EXPECT_LE(falseMarks, puzzles / 20) << failures.str();
}

}  // namespace
}  // namespace spotwise::puzzles
