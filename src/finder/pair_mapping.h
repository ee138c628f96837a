// How a point of picture 1 on the screen corresponds to the same point of picture 2, and a grey
// reader of the screen: the shared vocabulary of locating the pair.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "finder/finder.h"

namespace spotwise::finder {

enum class PairMode { sideBySide, stacked, mirrored, mirroredStacked };

// Translations: (x, y) -> (x + a, y + b). Mirrored: (x, y) -> (a - x, y + b).
struct PairMapping {
    PairMode mode = PairMode::sideBySide;
    std::int32_t a = 0, b = 0;
    bool flips() const { return mode == PairMode::mirrored || mode == PairMode::mirroredStacked; }
    std::int32_t mapX(std::int32_t x) const { return flips() ? a - x : x + a; }
    std::int32_t mapY(std::int32_t y) const { return y + b; }
};

struct PairBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive
    std::int32_t width() const { return right - left + 1; }
    std::int32_t height() const { return bottom - top + 1; }
};

struct ScreenPoint {
    std::int32_t x = 0, y = 0;
};

// Grey of single screen pixels. Every stage of locating reads the same pixels many times over, so
// the grey of a screen up to kMostKept pixels is worked out once for all of it; a larger one is
// read where asked, keeping the memory bounded.
class ScreenGrey {
  public:
    explicit ScreenGrey(BgrView v);
    // Kept by the stages that use it: never copied.
    ScreenGrey(const ScreenGrey&) = delete;
    ScreenGrey& operator=(const ScreenGrey&) = delete;

    int at(std::int32_t x, std::int32_t y) const {
        if (!kept_.empty())
            return kept_[static_cast<std::size_t>(y) * static_cast<std::size_t>(v_.width) +
                         static_cast<std::size_t>(x)];
        const std::uint8_t* p = v_.pixels + static_cast<std::ptrdiff_t>(y) * v_.rowStride + 3 * x;
        return (29 * p[0] + 150 * p[1] + 77 * p[2] + 128) >> 8;
    }
    // The grey of row y when the whole screen's grey is kept, else null.
    const std::uint8_t* keptRow(std::int32_t y) const {
        if (kept_.empty()) return nullptr;
        return kept_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(v_.width);
    }
    bool inside(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < v_.width && y < v_.height;
    }
    std::int32_t width() const { return v_.width; }
    std::int32_t height() const { return v_.height; }

    // Whether the grey at (x, y) lies within `tolerance` of the range of greys around (qx, qy),
    // `reach` pixels each way: the counterpart may sit a pixel or two off where picture 2 is drawn
    // a little larger or half a pixel away. Both points must lie `reach` pixels inside the screen.
    // `offset`: the brightness picture 2 adds to picture 1.
    bool matchesAround(std::int32_t x, std::int32_t y, std::int32_t qx, std::int32_t qy,
                       int tolerance, std::int32_t reach = 2, int offset = 0) const {
        int lo = 255, hi = 0;
        for (std::int32_t dy = -reach; dy <= reach; ++dy)
            for (std::int32_t dx = -reach; dx <= reach; ++dx) {
                const int v = at(qx + dx, qy + dy);
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
            }
        const int a = at(x, y) + offset;
        return a >= lo - tolerance && a <= hi + tolerance;
    }

    // Whether the 5 x 5 neighbourhood of (x, y) repeats almost exactly a few pixels to the side
    // or below: tiled backgrounds, stripes and rows of icons are drawn and repeat to within a
    // level or so; a compressed photograph's texture does not, even where it is faint (a 3 x 3
    // neighbourhood found itself again somewhere within reach on most of a smooth picture).
    bool repeatsNearby(std::int32_t x, std::int32_t y) const {
        if (!inside(x - kHalf, y - kHalf) || !inside(x + kHalf, y + kHalf)) return false;
        // The neighbourhood is read once, and each shift compares the middle first: on most
        // shifts of a photograph (and on noise) that one difference already settles it.
        constexpr int kSide = 2 * kHalf + 1, kCount = kSide * kSide, kMiddle = kCount / 2;
        constexpr int kBound = kCount;  // a level per pixel on average
        int here[kCount] = {};
        for (int n = 0; n < kCount; ++n) here[n] = at(x + n % kSide - kHalf, y + n / kSide - kHalf);
        if (!kept_.empty()) return repeatsInKept(x, y, here);
        for (std::int32_t k = 2; k <= kRepeatReach; ++k) {
            const std::int32_t shifts[2][2] = {{k, 0}, {0, k}};
            for (const auto& sh : shifts) {
                const std::int32_t sx = x + sh[0], sy = y + sh[1];
                if (!inside(sx + kHalf, sy + kHalf)) continue;
                int d = here[kMiddle] - at(sx, sy);
                int sum = d < 0 ? -d : d;
                for (int n = 0; n < kCount && sum <= kBound; ++n) {
                    if (n == kMiddle) continue;
                    d = here[n] - at(sx + n % kSide - kHalf, sy + n / kSide - kHalf);
                    sum += d < 0 ? -d : d;
                }
                if (sum <= kBound) return true;
            }
        }
        return false;
    }

  private:
    static constexpr std::int32_t kRepeatReach = 64;
    static constexpr std::int32_t kHalf = 2;

    // repeatsNearby on the kept grey, a row at a time. The sum only grows, so the order in which
    // its terms are taken changes nothing but how soon a shift is given up.
    bool repeatsInKept(std::int32_t x, std::int32_t y, const int* here) const {
        constexpr int kSide = 2 * kHalf + 1, kCount = kSide * kSide, kMiddle = kCount / 2;
        constexpr int kBound = kCount;
        const auto w = static_cast<std::ptrdiff_t>(v_.width);
        // Whether the patch whose top-left corner is at `corner` is within kBound of here.
        auto closeBy = [&](const std::uint8_t* corner) {
            // The middle alone settles most shifts, the middle and the four corners most others:
            // each is a part of the whole sum.
            const int middle = here[kMiddle] - corner[kHalf * w + kHalf];
            if (middle > kBound || -middle > kBound) return false;
            int some = middle < 0 ? -middle : middle;
            for (const int r : {0, kSide - 1})
                for (const int c : {0, kSide - 1}) {
                    const int d = here[r * kSide + c] - corner[r * w + c];
                    some += d < 0 ? -d : d;
                }
            if (some > kBound) return false;
            int sum = 0;
            for (int r = 0; r < kSide && sum <= kBound; ++r) {
                const std::uint8_t* row = corner + r * w;
                for (int c = 0; c < kSide; ++c) {
                    const int d = here[r * kSide + c] - row[c];
                    sum += d < 0 ? -d : d;
                }
            }
            return sum <= kBound;
        };
        // Whether any shift matches does not depend on the order they are tried in: those to
        // the side first, then those below, each as far as the patch stays on the screen.
        const std::uint8_t* own =
            kept_.data() + (y - kHalf) * w + static_cast<std::ptrdiff_t>(x - kHalf);
        const std::int32_t side = std::min(kRepeatReach, v_.width - 1 - kHalf - x);
        for (std::int32_t k = 2; k <= side; ++k)
            if (closeBy(own + k)) return true;
        const std::int32_t below = std::min(kRepeatReach, v_.height - 1 - kHalf - y);
        for (std::int32_t k = 2; k <= below; ++k)
            if (closeBy(own + k * w)) return true;
        return false;
    }

    // 16 MB: a 5K screen's grey; the screens games run on are well within it.
    static constexpr std::int64_t kMostKept = std::int64_t{1} << 24;
    BgrView v_;
    std::vector<std::uint8_t> kept_;
};

}  // namespace spotwise::finder
