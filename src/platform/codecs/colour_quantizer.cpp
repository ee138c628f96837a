/*
 * Turns pixels into a palette of at most 256 entries and one index per pixel. An exact palette is
 * tried first; if the picture has too many colours, its pixels are counted into 32768 bins of five
 * bits per channel, and the work goes on with bins instead of pixels. Boxes of bins are split
 * until there are 256 or none can be split, each box's mean colour becomes a palette entry, and
 * each used bin is mapped to the nearest entry. binOf and channelOfBin share one bin layout and
 * must change together.
 */
#include "platform/codecs/colour_quantizer.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace spotwise {
namespace {

constexpr int kBins = 1 << 15;

// Drops the low three bits of each channel and puts red highest: blue 255, green 0, red 8 gives 1
// << 10 | 31 = 1055.
int binOf(const std::uint8_t* p) {
    return (p[2] >> 3) << 10 | (p[1] >> 3) << 5 | (p[0] >> 3);
}

int channelOfBin(int bin, int axis) {
    return (bin >> (10 - 5 * axis)) & 31;
}  // 0 red, 1 green, 2 blue

struct Box {
    std::vector<int> bins;
    std::uint64_t population = 0;
    int longestAxis = 0;
    int extent = 0;
};

// Must run again whenever a box's bins change, since the choice of the next split reads extent and
// longestAxis. Starting from -1 lets even a single bin, whose extent is 0, set an axis; on a tie
// the earlier axis wins, red first.
void measure(Box& box) {
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    for (int bin : box.bins) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], channelOfBin(bin, a));
            hi[a] = std::max(hi[a], channelOfBin(bin, a));
        }
    }
    box.extent = -1;
    for (int a = 0; a < 3; ++a) {
        if (hi[a] - lo[a] > box.extent) {
            box.extent = hi[a] - lo[a];
            box.longestAxis = a;
        }
    }
}

std::optional<QuantizedPicture> exactPalette(const std::vector<std::uint8_t>& bgr) {
    QuantizedPicture out;
    std::unordered_map<std::uint32_t, std::uint8_t> seen;
    out.indices.resize(bgr.size() / 3);
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
        const std::uint8_t* p = bgr.data() + 3 * i;
        const std::uint32_t key = p[0] | p[1] << 8 | p[2] << 16;
        auto it = seen.find(key);
        if (it == seen.end()) {
            // Tested before adding, so exactly 256 colours still fit and each index fits in a
            // byte. The 257th colour ends the attempt at once.
            if (out.palette.size() == 256) return std::nullopt;
            it = seen.emplace(key, static_cast<std::uint8_t>(out.palette.size())).first;
            out.palette.push_back({p[0], p[1], p[2]});
        }
        out.indices[i] = it->second;
    }
    return out;
}

}  // namespace

QuantizedPicture quantizeColours(const std::vector<std::uint8_t>& bgr) {
    if (auto exact = exactPalette(bgr)) return *exact;

    const std::size_t pixels = bgr.size() / 3;
    std::vector<std::uint64_t> count(kBins, 0);
    // The sums keep all eight bits of each channel, so the means are finer than the five-bit bins.
    std::vector<std::array<std::uint64_t, 3>> sums(kBins, {0, 0, 0});
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = bgr.data() + 3 * i;
        const int bin = binOf(p);
        ++count[bin];
        for (int c = 0; c < 3; ++c) sums[bin][c] += p[c];
    }
    std::vector<Box> boxes(1);
    for (int bin = 0; bin < kBins; ++bin) {
        if (count[bin] == 0) continue;
        boxes[0].bins.push_back(bin);
        boxes[0].population += count[bin];
    }
    measure(boxes[0]);
    // Split the most populous box that still spans more than one bin, at its weighted median
    // along its longest axis.
    while (boxes.size() < 256) {
        // The score is population times extent plus one, so spread counts as well as size: 100
        // pixels with extent 9 score 1000 and go before 300 pixels with extent 1, which score 600.
        Box* widest = nullptr;
        for (Box& b : boxes) {
            if (b.bins.size() > 1 && (!widest || b.population * (b.extent + 1) >
                                                     widest->population * (widest->extent + 1))) {
                widest = &b;
            }
        }
        if (!widest) break;
        const int axis = widest->longestAxis;
        std::sort(widest->bins.begin(), widest->bins.end(),
                  [axis](int a, int b) { return channelOfBin(a, axis) < channelOfBin(b, axis); });
        std::uint64_t half = 0;
        std::size_t cut = 0;
        // Bins join the lower part while its total stays within half the population: counts 5, 1,
        // 4 split into {5} and {1, 4}. The loop leaves at least one bin for the upper part, and
        // the line after it gives the lower part one when the first bin alone exceeds half, as
        // with 9, 1.
        while (cut + 1 < widest->bins.size() &&
               half + count[widest->bins[cut]] <= widest->population / 2) {
            half += count[widest->bins[cut]];
            ++cut;
        }
        if (cut == 0) cut = 1;
        Box upper;
        upper.bins.assign(widest->bins.begin() + static_cast<std::ptrdiff_t>(cut),
                          widest->bins.end());
        widest->bins.resize(cut);
        widest->population = 0;
        for (int bin : widest->bins) widest->population += count[bin];
        for (int bin : upper.bins) upper.population += count[bin];
        measure(*widest);
        measure(upper);
        // Adding to the vector may move the boxes and leave widest dangling, so this has to come
        // last.
        boxes.push_back(std::move(upper));
    }

    QuantizedPicture out;
    for (const Box& b : boxes) {
        std::array<std::uint64_t, 3> total{0, 0, 0};
        for (int bin : b.bins) {
            for (int c = 0; c < 3; ++c) total[c] += sums[bin][c];
        }
        std::array<std::uint8_t, 3> colour{};
        for (int c = 0; c < 3; ++c) {
            // Half the population is added to round to the nearest value. The divisor can't be 0,
            // as no box is empty and bins without pixels were left out.
            colour[c] = static_cast<std::uint8_t>((total[c] + b.population / 2) / b.population);
        }
        out.palette.push_back(colour);
    }
    // Every used bin goes to the palette entry nearest its own mean colour.
    std::vector<std::uint8_t> binIndex(kBins, 0);
    for (int bin = 0; bin < kBins; ++bin) {
        if (count[bin] == 0) continue;
        int best = 0;
        // -1 means no entry has been compared yet. On equal distances the lower index stays. The
        // nearest entry may come from a different box than the bin's own.
        std::int64_t bestDistance = -1;
        for (std::size_t i = 0; i < out.palette.size(); ++i) {
            std::int64_t d = 0;
            for (int c = 0; c < 3; ++c) {
                const std::int64_t mean = static_cast<std::int64_t>(sums[bin][c] / count[bin]);
                d += (mean - out.palette[i][c]) * (mean - out.palette[i][c]);
            }
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        binIndex[bin] = static_cast<std::uint8_t>(best);
    }
    out.indices.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) out.indices[i] = binIndex[binOf(bgr.data() + 3 * i)];
    return out;
}

}  // namespace spotwise
