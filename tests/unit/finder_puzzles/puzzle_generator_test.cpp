// The generator's truth must be true: what it says differs does, what it says is the same is,
// and the pictures are where it says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "puzzle_generator.h"

namespace spotwise::puzzles {
namespace {

// 655,360 pixels instead of the default screen's 2,073,600, so each puzzle has under a third as
// many to make and compare.
constexpr PuzzleOptions kSmallScreen{1024, 640};

class PuzzleGeneratorTest : public ::testing::Test {
  protected:
    // Runs once before the suite's tests. ADD_FAILURE does not stop anything, so every missing
    // photograph is listed.
    static void SetUpTestSuite() {
        for (const auto& path : PhotoLibrary().missing()) {
            ADD_FAILURE() << "photograph missing (scripts/setup-debian.sh installs it): " << path;
        }
    }
    // Must be declared before generator_, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    PhotoLibrary photos_;
    PuzzleGenerator generator_{photos_};
};

TEST_F(PuzzleGeneratorTest, SameSeedSamePuzzleOtherSeedOther) {
    const Puzzle a = generator_.make(7, kSmallScreen);
    const Puzzle b = generator_.make(7, kSmallScreen);
    const Puzzle c = generator_.make(8, kSmallScreen);
    EXPECT_EQ(a.screen.bgr, b.screen.bgr);
    EXPECT_EQ(a.picture1, b.picture1);
    // Stops the test here on a mismatch, because the loop below indexes both lists by the first
    // one's size.
    ASSERT_EQ(a.differences.size(), b.differences.size());
    for (std::size_t i = 0; i < a.differences.size(); ++i) {
        EXPECT_EQ(a.differences[i].box, b.differences[i].box);
    }
    EXPECT_NE(a.screen.bgr, c.screen.bgr);
}

// Uses the smallest screen that make() accepts, where frames and gap leave the pictures the least
// room.
TEST_F(PuzzleGeneratorTest, PicturesLieApartOnTheSmallestScreen) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const Puzzle p = generator_.make(seed, {400, 300});
        SCOPED_TRACE(seed);
        for (const PuzzleRect& r : {p.picture1, p.picture2}) {
            EXPECT_GE(r.width, 96);
            EXPECT_GE(r.height, 72);
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right(), 400);
            EXPECT_LE(r.bottom(), 300);
        }
        // Touching counts as apart: right() and bottom() are one past the last pixel, and the gap
        // and frame can both be 0.
        const bool apart = p.conditions.stacked ? p.picture1.bottom() <= p.picture2.top
                                                : p.picture1.right() <= p.picture2.left;
        EXPECT_TRUE(apart);
        for (const PlantedDifference& d : p.differences) {
            EXPECT_GE(d.box.left, 0);
            EXPECT_GE(d.box.top, 0);
            // Boxes are measured against picture 1's size, since they are relative to its content
            // and not to the screen.
            EXPECT_LE(d.box.right(), p.picture1.width);
            EXPECT_LE(d.box.bottom(), p.picture1.height);
        }
    }
}

// Picture 2's pixel over picture 1's (x, y), for puzzles where picture 2 is not moved or scaled.
const std::uint8_t* counterpart(const Puzzle& p, std::int32_t x, std::int32_t y) {
    // In a mirrored picture 300 px wide, x = 0 pairs with 299 and x = 299 with 0.
    const std::int32_t x2 = p.conditions.mirrored ? p.picture2.width - 1 - x : x;
    return p.screen.pixel(p.picture2.left + x2, p.picture2.top + y);
}

// The largest gap of the three channels once picture 1's pixel `a` is raised by `brighter`. With
// brighter 10, values 100 and 112 differ by 2.
int channelGap(const std::uint8_t* a, const std::uint8_t* b, std::int32_t brighter) {
    int most = 0;
    for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(a[k] + brighter - b[k]));
    return most;
}

TEST_F(PuzzleGeneratorTest, PlantedBoxesHoldEveryDifferenceAndNothingElseDiffers) {
    int checked = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const Puzzle p = generator_.make(seed, kSmallScreen);
        const PuzzleConditions& c = p.conditions;
        // An offset or another scale would make pixel-by-pixel comparison show gaps along every
        // edge of the photograph, so those puzzles are left out.
        if (c.offsetX != 0 || c.offsetY != 0 || c.scale != 1) continue;
        ++checked;
        SCOPED_TRACE(seed);
        EXPECT_GE(p.picture1.width, 96);
        EXPECT_GE(p.picture1.height, 72);
        // Outside the boxes: JPEG noise only.
        double outside = 0;
        std::int64_t count = 0;
        for (std::int32_t y = 0; y < p.picture1.height; ++y) {
            for (std::int32_t x = 0; x < p.picture1.width; ++x) {
                // The boxes are widened by 3 px because JPEG coding spreads a change to pixels
                // around it.
                const bool inBox = std::any_of(
                    p.differences.begin(), p.differences.end(), [&](const PlantedDifference& d) {
                        return x >= d.box.left - 3 && x < d.box.right() + 3 && y >= d.box.top - 3 &&
                               y < d.box.bottom() + 3;
                    });
                if (inBox) continue;
                outside += channelGap(p.screen.pixel(p.picture1.left + x, p.picture1.top + y),
                                      counterpart(p, x, y), c.brighter);
                ++count;
            }
        }
        // The limit is on the mean, so single noisy pixels may exceed it.
        EXPECT_LT(outside / static_cast<double>(count), 6.0);
        // Inside each box: a change a player sees.
        for (const PlantedDifference& d : p.differences) {
            int strongest = 0;
            for (std::int32_t y = d.box.top; y < d.box.bottom(); ++y) {
                for (std::int32_t x = d.box.left; x < d.box.right(); ++x) {
                    strongest =
                        std::max(strongest,
                                 channelGap(p.screen.pixel(p.picture1.left + x, p.picture1.top + y),
                                            counterpart(p, x, y), c.brighter));
                }
            }
            // One pixel with a gap of 30 in one channel is enough, so small or thin changes pass
            // too.
            EXPECT_GE(strongest, 30) << kindName(d.kind);
        }
    }
    // Keeps the test from passing because the filter above skipped nearly every seed.
    EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace spotwise::puzzles
