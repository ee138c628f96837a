#include "finder/regions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace spotwise::finder {

namespace {

// Floors below which no noise estimate may push the thresholds: a change of 40 levels in one
// channel, smoothed, still reaches the seed.
constexpr int kMinSeed = 18;
constexpr int kMinGrow = 9;
// Seeds sit this many times the noise quantile above zero: measured on generated puzzles, 4 gave
// false marks from compression noise in busy pictures, 6 none.
constexpr int kNoiseFactor = 6;
// The noise level is also read per block of this many map pixels a side.
constexpr std::int32_t kNoiseBlock = 8;
// Regions beyond this many are noise, not differences: the rest is dropped, weakest first.
constexpr std::size_t kMaxRegions = 1024;

struct Region {
    std::int32_t left, top, right, bottom;  // inclusive
    std::int32_t area = 0, strong = 0;
    int peak = 0;
};

std::int32_t findRoot(std::vector<std::int32_t>& parent, std::int32_t i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        auto& p = parent[static_cast<std::size_t>(i)];
        p = parent[static_cast<std::size_t>(p)];
        i = p;
    }
    return i;
}

std::int32_t gapBetween(const Region& a, const Region& b) {
    const std::int32_t gx = std::max({a.left - b.right, b.left - a.right, 0});
    const std::int32_t gy = std::max({a.top - b.bottom, b.top - a.bottom, 0});
    return std::max(gx, gy);
}

}  // namespace

namespace {

// The value below which nine tenths of a histogram's `n` entries lie.
int ninetiethPercentile(const std::array<std::uint32_t, 256>& histogram, std::uint32_t n) {
    const std::uint32_t target = n - n / 10;
    std::uint32_t seen = 0;
    int q = 0;
    while (q < 255 && seen + histogram[static_cast<std::size_t>(q)] < target)
        seen += histogram[static_cast<std::size_t>(q++)];
    return q;
}

// The k-th largest of n values, for k at most kNoiseBlock and n at least k: the k largest are
// kept in order as the values go by (too few for a sort to pay).
int largest(const std::uint8_t* values, std::size_t n, std::size_t k) {
    // blockNoise asks for the n / 10 + 1 largest of a block's n values.
    static_assert(kNoiseBlock * kNoiseBlock / 10 + 1 <= kNoiseBlock);
    std::array<std::uint8_t, kNoiseBlock> top{};
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t v = values[i];
        if (v <= top[k - 1]) continue;
        for (std::size_t j = 0; j < k; ++j)
            if (v > top[j]) std::swap(v, top[j]);
    }
    return top[k - 1];
}

// The 90th percentile within each block of the valid area; blocks less than half valid are left
// out.
std::vector<int> blockNoise(const Plane& difference, const Plane& valid) {
    std::vector<int> out;
    const std::int32_t w = difference.width, h = difference.height;
    std::array<std::uint8_t, kNoiseBlock * kNoiseBlock> values{};
    for (std::int32_t by = 0; by < h; by += kNoiseBlock)
        for (std::int32_t bx = 0; bx < w; bx += kNoiseBlock) {
            std::size_t n = 0;
            for (std::int32_t y = by; y < std::min(h, by + kNoiseBlock); ++y) {
                const std::uint8_t* d = difference.row(y);
                const std::uint8_t* v = valid.row(y);
                for (std::int32_t x = bx; x < std::min(w, bx + kNoiseBlock); ++x)
                    if (v[x]) values[n++] = d[x];
            }
            if (2 * n < values.size()) continue;
            // As ninetiethPercentile counts: the first value reached by n - n / 10 of them.
            out.push_back(largest(values.data(), n, n / 10 + 1));
        }
    return out;
}

}  // namespace

Thresholds thresholdsFor(const Plane& difference, const Plane& valid) {
    std::array<std::uint32_t, 256> histogram{};
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < difference.data.size(); ++i) {
        if (!valid.data[i]) continue;
        ++histogram[difference.data[i]];
        ++n;
    }
    Thresholds t{kMinSeed, kMinGrow};
    if (n == 0) return t;
    // The 90th percentile: noise covers the whole picture, differences usually less than a tenth.
    int q = ninetiethPercentile(histogram, n);
    // A small picture with a few large differences has more than a tenth of it changed, and the
    // percentile then lands on the differences themselves. The differences gather in a few
    // blocks, noise shows in all: three quarters of the blocks are at most this loud.
    std::vector<int> blocks = blockNoise(difference, valid);
    if (blocks.size() >= 4) {
        const auto quarter = static_cast<std::ptrdiff_t>(blocks.size() * 3 / 4);
        std::nth_element(blocks.begin(), blocks.begin() + quarter, blocks.end());
        q = std::min(q, blocks[static_cast<std::size_t>(quarter)]);
    }
    t.seed = std::max(kMinSeed, kNoiseFactor * q);
    t.grow = std::max(kMinGrow, t.seed / 2);
    return t;
}

std::vector<FoundBox> regionsOf(const Plane& difference, const Plane& valid, Thresholds t,
                                int mergeGap) {
    const std::int32_t w = difference.width, h = difference.height;
    if (w <= 0 || h <= 0) return {};
    std::vector<std::int32_t> label(difference.data.size(), -1);
    std::vector<std::int32_t> parent;
    // Two passes: labels with unions through the 8 neighbours, then each pixel to its root.
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* d = difference.row(y);
        const std::uint8_t* v = valid.row(y);
        std::int32_t* l = &label[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        const std::int32_t* up = y > 0 ? l - w : nullptr;
        for (std::int32_t x = 0; x < w; ++x) {
            if (!v[x] || d[x] < t.grow) continue;
            std::int32_t mine = -1;
            auto join = [&](std::int32_t other) {
                if (other < 0) return;
                if (mine < 0) {
                    mine = findRoot(parent, other);
                    return;
                }
                const std::int32_t a = findRoot(parent, mine), b = findRoot(parent, other);
                if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
                mine = std::min(a, b);
            };
            if (x > 0) join(l[x - 1]);
            if (up) {
                if (x > 0) join(up[x - 1]);
                join(up[x]);
                if (x + 1 < w) join(up[x + 1]);
            }
            if (mine < 0) {
                mine = static_cast<std::int32_t>(parent.size());
                parent.push_back(mine);
            }
            l[x] = mine;
        }
    }
    std::vector<Region> regions(parent.size(), Region{w, h, -1, -1});
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* d = difference.row(y);
        const std::int32_t* l = &label[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        for (std::int32_t x = 0; x < w; ++x) {
            if (l[x] < 0) continue;
            Region& r = regions[static_cast<std::size_t>(findRoot(parent, l[x]))];
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y);
            ++r.area;
            if (d[x] >= t.seed) ++r.strong;
            r.peak = std::max<int>(r.peak, d[x]);
        }
    }
    // A region counts when it has a few pixels that reach the seed threshold, or one far beyond.
    std::vector<Region> kept;
    for (const Region& r : regions)
        if (r.area > 0 && (r.strong >= 3 || r.peak >= 2 * t.seed)) kept.push_back(r);
    if (kept.size() > kMaxRegions) {
        std::partial_sort(kept.begin(), kept.begin() + kMaxRegions, kept.end(),
                          [](const Region& a, const Region& b) { return a.strong > b.strong; });
        kept.resize(kMaxRegions);
    }
    // Gather pieces closer than the gap, until nothing changes.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < kept.size(); ++i)
            for (std::size_t j = i + 1; j < kept.size(); ++j) {
                if (gapBetween(kept[i], kept[j]) > mergeGap) continue;
                Region& a = kept[i];
                const Region& b = kept[j];
                a.left = std::min(a.left, b.left);
                a.top = std::min(a.top, b.top);
                a.right = std::max(a.right, b.right);
                a.bottom = std::max(a.bottom, b.bottom);
                a.area += b.area;
                a.strong += b.strong;
                a.peak = std::max(a.peak, b.peak);
                kept[j] = kept.back();
                kept.pop_back();
                merged = true;
                --j;
            }
    }
    std::vector<FoundBox> boxes;
    for (const Region& r : kept)
        boxes.push_back({r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1});
    std::sort(boxes.begin(), boxes.end(), [](const FoundBox& a, const FoundBox& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return boxes;
}

}  // namespace spotwise::finder
