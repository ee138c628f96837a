#include <algorithm>
#include <array>
#include <utility>

#include "finder/alignment.h"
#include "finder/difference_map.h"
#include "finder/finder.h"
#include "finder/mirrored_pieces.h"
#include "finder/regions.h"

namespace spotwise {

namespace {

using finder::Plane;

// Pictures larger than this are compared on block means, so that time and memory stay bounded
// whatever the screen; a game's picture is far smaller.
constexpr std::int64_t kMaxComparedPixels = std::int64_t{1600} * 1200;
constexpr std::int32_t kMinSide = 16;
// Pictures at least twice this on each side are compared at half resolution.
constexpr std::int32_t kMinPicture = 72;
// Differences closer than this (in screen pixels) are pieces of one object; differences 10 px
// apart, each grown by the smoothing, stay apart.
constexpr int kMergeGap = 6;
// Pieces of one object drawn mirrored lie up to this far apart (in screen pixels), one either side
// of its axis.
constexpr int kMirroredPiecesGap = 16;
// Pixels this close to where picture 2 ends are not compared: the edge of the resampling.
constexpr std::int32_t kEdge = 2;

bool usable(const BgrView& v) {
    return v.pixels != nullptr && v.width >= kMinSide && v.height >= kMinSide &&
           v.width <= (1 << 16) && v.height <= (1 << 16);
}

int reductionFor(const BgrView& a, const BgrView& b) {
    const std::int64_t larger =
        std::max(std::int64_t{a.width} * a.height, std::int64_t{b.width} * b.height);
    // 2 x 2 means: a 5 x 5 difference still covers whole compared pixels, compression noise
    // averages down, and the work is a quarter. Measured on generated puzzles: the same recall,
    // a sixth of the false marks, under half the time of the full resolution.
    int factor = std::min(a.width, b.width) >= 2 * kMinPicture &&
                         std::min(a.height, b.height) >= 2 * kMinPicture
                     ? 2
                     : 1;
    while (larger / (std::int64_t{factor} * factor) > kMaxComparedPixels) ++factor;
    return factor;
}

// 1 where the pixels kEdge either side along a row and the pixel itself are all valid; the
// outermost kEdge columns 0.
void validAcross(const Plane& valid, std::int32_t y, std::uint8_t* out) {
    const std::uint8_t* v = valid.row(y);
    for (std::int32_t x = kEdge; x + kEdge < valid.width; ++x)
        out[x] = static_cast<std::uint8_t>((v[x - kEdge] != 0) & (v[x] != 0) & (v[x + kEdge] != 0));
}

// The valid area shrunk by kEdge, with the picture's own outer pixels left out too: a pixel stays
// when the nine pixels kEdge apart around it are all valid, taken as three along each row and
// then three of those down.
void shrink(Plane& valid) {
    Plane across(valid.width, valid.height), out(valid.width, valid.height);
    for (std::int32_t y = 0; y < valid.height; ++y) validAcross(valid, y, across.row(y));
    for (std::int32_t y = kEdge; y + kEdge < valid.height; ++y) {
        const std::uint8_t *above = across.row(y - kEdge), *here = across.row(y),
                           *below = across.row(y + kEdge);
        std::uint8_t* o = out.row(y);
        for (std::int32_t x = 0; x < valid.width; ++x)
            o[x] = static_cast<std::uint8_t>(above[x] & here[x] & below[x]);
    }
    valid = std::move(out);
}

}  // namespace

std::vector<FoundBox> findDifferences(BgrView picture1, BgrView picture2, bool mirrored) {
    if (!usable(picture1) || !usable(picture2)) return {};
    const int factor = reductionFor(picture1, picture2);
    finder::Planes planes1 = finder::planesOf(picture1, factor, false);
    finder::Planes planes2 = finder::planesOf(picture2, factor, mirrored);
    const Plane& grey1 = planes1.grey;
    const Plane& grey2 = planes2.grey;
    if (grey1.width < kMinSide / 2 || grey2.width < kMinSide / 2 || grey1.height < kMinSide / 2 ||
        grey2.height < kMinSide / 2)
        return {};
    const finder::Alignment alignment = finder::estimateAlignment(grey1, grey2);
    Plane valid =
        finder::validArea(grey1.width, grey1.height, grey2.width, grey2.height, alignment);
    shrink(valid);

    std::array<Plane, 3> channels1, channels2;
    for (int c = 0; c < 3; ++c) {
        const auto i = static_cast<std::size_t>(c);
        channels1[i] = std::move(planes1.channels[i]);
        channels2[i] = finder::warped(planes2.channels[i], grey1.width, grey1.height, alignment);
        finder::matchBrightness(channels1[i], channels2[i], valid);
    }
    const Plane difference = finder::differenceMap(channels1, channels2);
    const finder::Thresholds thresholds = finder::thresholdsFor(difference, valid);
    std::vector<FoundBox> boxes =
        finder::regionsOf(difference, valid, thresholds, kMergeGap / factor);
    boxes = finder::joinMirroredPieces(std::move(boxes), channels1, channels2, valid,
                                       kMirroredPiecesGap / factor);
    for (FoundBox& b : boxes) {
        b.left *= factor;
        b.top *= factor;
        b.width = std::min(b.width * factor, picture1.width - b.left);
        b.height = std::min(b.height * factor, picture1.height - b.top);
    }
    return boxes;
}

}  // namespace spotwise
