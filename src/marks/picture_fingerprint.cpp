/*
 * Samples a 16 x 16 grid of single pixels from a capture and notes which points lie clear of the
 * marks. Two such fingerprints are then compared point by point, using only the points that are
 * clear in both.
 */
#include "marks/picture_fingerprint.h"

#include "platform/marks_shape.h"

namespace spotwise {

namespace {

constexpr int kGrid = 16;
constexpr int kChanged = 48;         // a channel moved this far
constexpr int kChangedPercent = 33;  // of the points both use
// Kept clear around what a mark draws, for antialiased digits and a pixel of placement.
constexpr int kClearance = 2;

bool underMark(const std::vector<ScreenRect>& drawn, std::int32_t x, std::int32_t y) {
    for (const ScreenRect& r : drawn)
        if (x >= r.left - kClearance && x < r.right + kClearance && y >= r.top - kClearance &&
            y < r.bottom + kClearance)
            return true;
    return false;
}

}  // namespace

PictureFingerprint pictureFingerprint(const Bytes& capture, const ScreenRect& area,
                                      const std::vector<Mark>& marks) {
    PictureFingerprint print;
    const PictureSamples samples(capture);
    if (samples.empty()) return print;
    std::vector<ScreenRect> drawn;
    // Bounds are taken mark by mark, so the space between marks stays usable.
    for (const Mark& mark : marks) drawn.push_back(marksBounds({mark}));
    for (int row = 0; row < kGrid; ++row) {
        // Dividing by kGrid - 1 puts points on both edges: a height of 301 gives rows 0, 20 and so
        // on up to 300.
        const std::int32_t y = (samples.height() - 1) * row / (kGrid - 1);
        for (int column = 0; column < kGrid; ++column) {
            const std::int32_t x = (samples.width() - 1) * column / (kGrid - 1);
            print.samples.push_back(samples.blockMean(x, y, 1));
            // Samples are in capture pixels and marks in screen pixels, hence the added corner.
            // Covered points are stored too, so that indices match between fingerprints.
            print.used.push_back(!underMark(drawn, area.left + x, area.top + y));
        }
    }
    return print;
}

bool picturesChanged(const PictureFingerprint& before, const PictureFingerprint& now) {
    if (before.samples.size() != now.samples.size()) return true;
    int compared = 0, changed = 0;
    for (std::size_t i = 0; i < before.samples.size(); ++i) {
        if (!before.used[i] || !now.used[i]) continue;
        ++compared;
        if (colourDistance(before.samples[i], now.samples[i]) >= kChanged) ++changed;
    }
    // With all 256 points in use, 85 must have changed (8500 > 8448). With no common point the
    // answer is unchanged.
    return compared > 0 && changed * 100 > kChangedPercent * compared;
}

}  // namespace spotwise
