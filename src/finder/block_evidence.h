// Evidence of a pair that does not rely on fine texture: the means of 4 x 4 blocks over windows of
// 16 x 16 pixels. A blurred photograph, streaked one way, or a dark and nearly plain one has too
// few points whose single pixels stand out; its larger shapes (a cloud, a road's edge, a shadow)
// still match their counterparts, where the drawn backdrop around the pictures does not.
#pragma once

#include <cstdint>
#include <memory>

#include "finder/fine_mapping.h"

namespace spotwise::finder {

// Sums of the screen's grey over any rectangle, in four reads: a summed-area table of the kept
// grey, worked out when first asked. A screen whose grey is not kept has no table (its memory
// would grow with it), and no block evidence.
class BlockSums {
  public:
    explicit BlockSums(const ScreenGrey& s) : s_(s) {}
    bool available();
    // The sum of the grey over the w x h block whose top-left corner is (x, y); the block must lie
    // on the screen. Unsigned sums wrap, but the difference of four of them is exact for any block
    // of at most 2^24 pixels.
    std::uint32_t sum(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
        const std::size_t stride = static_cast<std::size_t>(s_.width()) + 1;
        const auto at = [&](std::int32_t u, std::int32_t v) {
            return table_[static_cast<std::size_t>(v) * stride + static_cast<std::size_t>(u)];
        };
        return at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y);
    }
    const ScreenGrey& grey() const { return s_; }

  private:
    const ScreenGrey& s_;
    bool tried_ = false;
    // Every entry is written when the table is worked out: not cleared first.
    std::unique_ptr<std::uint32_t[]> table_;
};

// The side of a window, and of the blocks whose means describe it.
inline constexpr std::int32_t kWindow = 16;
inline constexpr std::int32_t kBlock = 4;
inline constexpr std::int32_t kBlocks = kWindow / kBlock;

// A window of picture 1 against its counterpart: whether it has shapes of its own (its block means
// span enough levels), and whether they match the counterpart's block means (picture 2's blocks
// read in mirrored order under a mirror) on average, with the copies' brightness offset.
struct WindowMatch {
    bool shaped = false;
    bool matches = false;
};

// The window whose top-left corner is (x, y), its counterpart moved by (dx, dy) from where `m`
// puts it. Both must lie on the screen; a window off it is neither shaped nor matching.
WindowMatch matchWindow(const BlockSums& sums, const FineMapping& m, int offset, std::int32_t x,
                        std::int32_t y, std::int32_t dx = 0, std::int32_t dy = 0);

// Whether the window whose top-left corner is (x, y) has shapes and they match its counterpart's,
// as matchWindow tells; the counterpart is not read when the window has no shapes.
bool shapedAndMatching(const BlockSums& sums, const FineMapping& m, int offset, std::int32_t x,
                       std::int32_t y);

// Over the windows of `box`: how many have shapes of their own, and how many of those match their
// counterparts.
struct BlockTally {
    std::int32_t shaped = 0, matched = 0;
};
BlockTally tallyWindows(const BlockSums& sums, const FineMapping& m, int offset,
                        const PairBox& box);

// Whether the windows match as two copies of a picture do: enough of them have shapes and most of
// those match. A backdrop that matches a copy of itself passes too: the area's ends and lines
// tell it apart (picture_sides.h).
bool windowsMatch(const BlockTally& t);

}  // namespace spotwise::finder
