#include "finder/block_evidence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace spotwise::finder {

namespace {

// A window has shapes of its own when its block means span at least this many levels: a gradient
// or a plain backdrop spans a level or two over 16 px, JPEG noise averages out in the blocks.
constexpr int kShapedRange = 6;
// Its block means match the counterpart's within this many levels on average.
constexpr int kTolerance = 3;
// Windows looked at along each axis of a box, at most.
constexpr std::int32_t kMostAcross = 48, kMostDown = 36;

}  // namespace

bool BlockSums::available() {
    if (tried_) return table_ != nullptr;
    tried_ = true;
    const std::int32_t w = s_.width(), h = s_.height();
    if (s_.keptRow(0) == nullptr || w <= 0 || h <= 0) return false;
    const std::size_t stride = static_cast<std::size_t>(w) + 1;
    table_ =
        std::make_unique_for_overwrite<std::uint32_t[]>(stride * (static_cast<std::size_t>(h) + 1));
    std::fill_n(table_.get(), stride, 0u);
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* row = s_.keptRow(y);
        const std::uint32_t* above = table_.get() + static_cast<std::size_t>(y) * stride;
        std::uint32_t* out = table_.get() + static_cast<std::size_t>(y + 1) * stride;
        std::uint32_t run = 0;
        out[0] = 0;
        for (std::int32_t x = 0; x < w; ++x) {
            run += row[x];
            out[x + 1] = above[x + 1] + run;
        }
    }
    return true;
}

namespace {

// The window's counterpart corner, or false when either lies off the screen.
bool counterpartOf(const ScreenGrey& s, const FineMapping& m, std::int32_t x, std::int32_t y,
                   std::int32_t dx, std::int32_t dy, std::int32_t& qx, std::int32_t& qy) {
    constexpr double kHalf = (kWindow - 1) / 2.0;
    // Nearest whole pixel; std::lround showed in profiles.
    qx = static_cast<std::int32_t>(std::floor(m.mapX(x + kHalf) - kHalf + 0.5)) + dx;
    qy = static_cast<std::int32_t>(std::floor(m.mapY(y + kHalf) - kHalf + 0.5)) + dy;
    return s.inside(x, y) && s.inside(x + kWindow - 1, y + kWindow - 1) && s.inside(qx, qy) &&
           s.inside(qx + kWindow - 1, qy + kWindow - 1);
}

constexpr std::int32_t kArea = kBlock * kBlock;

// The window's own block sums, row by row, and whether they span enough levels to have shapes.
bool ownBlocks(const BlockSums& sums, std::int32_t x, std::int32_t y,
               std::int64_t (&own)[kBlocks * kBlocks]) {
    std::int64_t lo = INT64_MAX, hi = 0;
    for (std::int32_t j = 0; j < kBlocks; ++j)
        for (std::int32_t i = 0; i < kBlocks; ++i) {
            const std::int64_t v = sums.sum(x + i * kBlock, y + j * kBlock, kBlock, kBlock);
            own[j * kBlocks + i] = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return hi - lo >= std::int64_t{kShapedRange} * kArea;
}

// Whether the counterpart's block sums lie within the tolerance of the window's own on average.
// The distance only grows block by block: past the bound the rest cannot bring it back.
bool blocksMatch(const BlockSums& sums, const FineMapping& m, int offset,
                 const std::int64_t (&own)[kBlocks * kBlocks], std::int32_t qx, std::int32_t qy) {
    constexpr std::int64_t kBound = std::int64_t{kTolerance} * kArea * kBlocks * kBlocks;
    std::int64_t apart = 0;
    for (std::int32_t j = 0; j < kBlocks; ++j) {
        for (std::int32_t i = 0; i < kBlocks; ++i) {
            const std::int32_t ti = m.flips() ? kBlocks - 1 - i : i;
            const std::int64_t their = sums.sum(qx + ti * kBlock, qy + j * kBlock, kBlock, kBlock);
            apart += std::abs(own[j * kBlocks + i] + std::int64_t{offset} * kArea - their);
        }
        if (apart > kBound) return false;
    }
    return true;
}

}  // namespace

WindowMatch matchWindow(const BlockSums& sums, const FineMapping& m, int offset, std::int32_t x,
                        std::int32_t y, std::int32_t dx, std::int32_t dy) {
    std::int32_t qx = 0, qy = 0;
    if (!counterpartOf(sums.grey(), m, x, y, dx, dy, qx, qy)) return {};
    std::int64_t own[kBlocks * kBlocks];
    WindowMatch w;
    w.shaped = ownBlocks(sums, x, y, own);
    w.matches = blocksMatch(sums, m, offset, own, qx, qy);
    return w;
}

bool shapedAndMatching(const BlockSums& sums, const FineMapping& m, int offset, std::int32_t x,
                       std::int32_t y) {
    std::int32_t qx = 0, qy = 0;
    if (!counterpartOf(sums.grey(), m, x, y, 0, 0, qx, qy)) return false;
    std::int64_t own[kBlocks * kBlocks];
    return ownBlocks(sums, x, y, own) && blocksMatch(sums, m, offset, own, qx, qy);
}

BlockTally tallyWindows(const BlockSums& sums, const FineMapping& m, int offset,
                        const PairBox& box) {
    BlockTally t;
    const std::int32_t stepX =
        std::max<std::int32_t>((box.width() - kWindow) / kMostAcross + 1, kWindow / 2);
    const std::int32_t stepY =
        std::max<std::int32_t>((box.height() - kWindow) / kMostDown + 1, kWindow / 2);
    for (std::int32_t y = box.top; y + kWindow - 1 <= box.bottom; y += stepY)
        for (std::int32_t x = box.left; x + kWindow - 1 <= box.right; x += stepX) {
            const WindowMatch here = matchWindow(sums, m, offset, x, y);
            if (!here.shaped) continue;
            ++t.shaped;
            if (here.matches) ++t.matched;
        }
    return t;
}

bool windowsMatch(const BlockTally& t) {
    return t.shaped >= 24 && t.matched * 10 >= t.shaped * 7;
}

}  // namespace spotwise::finder
