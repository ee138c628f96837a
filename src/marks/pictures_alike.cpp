/*
 * Decides whether two equal areas of a snapshot show the same picture by comparing 4 x 4 block
 * means on a grid of 16 x 12 points. Size, position and plainness are checked first, then the
 * areas are compared directly and, if that fails, mirrored. The order matters, since the block
 * reads rely on the areas lying inside the snapshot.
 */
#include "marks/pictures_alike.h"

#include <algorithm>

#include "marks/picture_samples.h"

namespace spotwise {

namespace {

constexpr std::int32_t kSmallest = 32;
constexpr std::int32_t kBlock = 4;
constexpr int kColumns = 16, kRows = 12;
// Block means of the same picture differ by compression noise and a pixel of misplacement;
// a different picture differs by much more at most points.
constexpr int kNearEnough = 32;
constexpr int kAlikeShare = 80;  // percent of the points
// A picture spreads its block means wider than this; two plain areas would always look alike.
constexpr int kPlainSpread = 24;

bool inside(const ScreenRect& r, const PictureSamples& snapshot) {
    return r.left >= 0 && r.top >= 0 && r.right <= snapshot.width() &&
           r.bottom <= snapshot.height();
}

bool alike(const PictureSamples& snapshot, const ScreenRect& first, const ScreenRect& second,
           bool mirrored) {
    const std::int32_t width = first.right - first.left, height = first.bottom - first.top;
    int near = 0;
    for (int row = 0; row < kRows; ++row) {
        // Taking kBlock off first keeps the last block inside: at height 240 the last row starts
        // at 236 and ends at 239.
        const std::int32_t y = (height - kBlock) * row / (kRows - 1);
        for (int column = 0; column < kColumns; ++column) {
            const std::int32_t x = (width - kBlock) * column / (kColumns - 1);
            // x is the left edge of a block, so its mirror image also steps back by the block's
            // width: at width 100, x = 0 maps to 96, not 100. The reversed pixel order within the
            // block doesn't alter its mean.
            const std::int32_t x2 = mirrored ? width - kBlock - x : x;
            const Colour a = snapshot.blockMean(first.left + x, first.top + y, kBlock);
            const Colour b = snapshot.blockMean(second.left + x2, second.top + y, kBlock);
            if (colourDistance(a, b) <= kNearEnough) ++near;
        }
    }
    // Of the 192 points, 154 must be near (15400 >= 15360); 153 are too few.
    return near * 100 >= kAlikeShare * kColumns * kRows;
}

// Measures against the top-left block only, so a single block further than kPlainSpread from it is
// enough to make the area count as a picture.
bool plain(const PictureSamples& snapshot, const ScreenRect& area) {
    const std::int32_t width = area.right - area.left, height = area.bottom - area.top;
    const Colour reference = snapshot.blockMean(area.left, area.top, kBlock);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const Colour c =
                snapshot.blockMean(area.left + (width - kBlock) * column / (kColumns - 1),
                                   area.top + (height - kBlock) * row / (kRows - 1), kBlock);
            if (colourDistance(c, reference) > kPlainSpread) return false;
        }
    return true;
}

}  // namespace

std::optional<bool> picturesLookAlike(const Bytes& snapshot, const ScreenRect& first,
                                      const ScreenRect& second) {
    const PictureSamples samples(snapshot);
    if (samples.empty()) return std::nullopt;
    const std::int32_t width = first.right - first.left, height = first.bottom - first.top;
    if (width < kSmallest || height < kSmallest || second.right - second.left != width ||
        second.bottom - second.top != height)
        return std::nullopt;
    // inside() has to come before plain(), which already reads blocks.
    if (!inside(first, samples) || !inside(second, samples) || plain(samples, first))
        return std::nullopt;
    // An optional holding false is a match, so callers must test for a value before reading it. A
    // symmetric picture that fits both ways is reported as not mirrored.
    if (alike(samples, first, second, false)) return false;
    if (alike(samples, first, second, true)) return true;
    return std::nullopt;
}

}  // namespace spotwise
