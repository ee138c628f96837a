/*
 * Compares the blur, median, maximum and minimum filters of BitmapImage with a direct walk that
 * gathers a full square window for each pixel. windowReference owns the walk and the border rule,
 * and the small factories below return the function that turns one window into one output pixel.
 * The test joins them in a table, where the window side is stated separately from the argument
 * given to the filter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "reference_picture.h"

namespace spotwise::test {
namespace {

// The window walk as defined: every pixel at least r from each edge gets `gather` of its a x a
// window, read from the untouched picture; nothing else changes.
using Gather = std::function<void(const Raster& src, int x, int y, int a, std::uint8_t* out)>;

// `a` is expected to be odd so that the window has a centre; r is its reach, 2 for a = 5. A
// picture smaller than the window in either direction comes back unchanged.
Bytes windowReference(const Bytes& in, int a, const Gather& gather) {
    Bytes source = in, out = in;
    const int w = widthOf(in), h = heightOf(in), r = (a - 1) / 2;
    Raster src{source, w, h}, dst{out, w, h};
    if (w < a || h < a) return out;
    for (int y = r; y <= h - 1 - r; ++y) {
        for (int x = r; x <= w - 1 - r; ++x) gather(src, x, y, a, dst.at(x, y));
    }
    return out;
}

// `weights` lists the window row by row and needs a * a entries; the returned function keeps its
// own copy. `total` should be their sum, so that an even area keeps its value.
Gather weighted(std::vector<int> weights, int total) {
    return [weights, total](const Raster& s, int x, int y, int a, std::uint8_t* out) {
        const int r = (a - 1) / 2;
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (int n = 0; n < a * a; ++n)
                sum += s.at(x + n % a - r, y + n / a - r)[c] * weights[n];
            out[c] = static_cast<std::uint8_t>(std::min(sum / total, 255));
        }
    };
}

Gather boxGather() {
    return [](const Raster& s, int x, int y, int a, std::uint8_t* out) {
        const int r = (a - 1) / 2;
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (int n = 0; n < a * a; ++n) sum += s.at(x + n % a - r, y + n / a - r)[c];
            // Whole-number division drops the remainder: a 3 x 3 sum of 1000 gives 111.
            out[c] = static_cast<std::uint8_t>(sum / (a * a));
        }
    };
}

Gather medianGather() {
    return [](const Raster& s, int x, int y, int a, std::uint8_t* out) {
        const int r = (a - 1) / 2;
        std::vector<int> packed;
        for (int n = 0; n < a * a; ++n) {
            const std::uint8_t* p = s.at(x + n % a - r, y + n / a - r);
            // Packing makes the third byte count most in the order, then the second, then the
            // first: (10, 200, 3) becomes 247818. The median is thus a colour present in the
            // window, not a mix of three separate channel medians.
            packed.push_back(p[0] + 256 * p[1] + 65536 * p[2]);
        }
        std::sort(packed.begin(), packed.end());
        // The middle of an odd count, from zero: index 4 of 9, index 12 of 25.
        const int v = packed[(a * a + 1) / 2 - 1];
        out[0] = static_cast<std::uint8_t>(v & 0xFF);
        out[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        out[2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
    };
}

Gather greyPickGather(bool greatest) {
    return [greatest](const Raster& s, int x, int y, int a, std::uint8_t* out) {
        const int r = (a - 1) / 2;
        double best = -1;
        const std::uint8_t* pick = nullptr;
        for (int n = 0; n < a * a; ++n) {
            const std::uint8_t* p = s.at(x + n % a - r, y + n / a - r);
            const double g = greyG(p);
            // The comparison is strict, so among equal greys the first in row order wins. This
            // matters for the bytes, since greyG truncates: (0, 0, 0) and (1, 0, 0) both have grey
            // 0. `!pick` accepts the first pixel whatever `best` holds, which the minimum search
            // needs.
            if (!pick || (greatest ? g > best : g < best)) best = g, pick = p;
        }
        std::copy(pick, pick + 3, out);
    };
}

struct WindowCase {
    const char* name;
    int a;
    std::function<void(BitmapImage&)> run;
    Gather reference;
};

TEST(WindowFilterExactness, MatchPlainWindowWalkOnEveryPicture) {
    const std::vector<int> g3 = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    const std::vector<int> g5 = {1,  4, 7, 4,  1,  4,  16, 26, 16, 4, 7, 26, 41,
                                 26, 7, 4, 16, 26, 16, 4,  1,  4,  7, 4, 1};
    // boxBlur(4) is held to a 5 x 5 window, so an even size must act as the next odd one. With 1
    // the reference leaves the picture as it was. A 17 x 17 window fits only the pictures with at
    // least 17 pixels both ways; the others must come out untouched.
    const std::vector<WindowCase> cases = {
        {"boxBlur 1", 1, [](BitmapImage& i) { i.boxBlur(1); }, boxGather()},
        {"boxBlur 3", 3, [](BitmapImage& i) { i.boxBlur(3); }, boxGather()},
        {"boxBlur 4", 5, [](BitmapImage& i) { i.boxBlur(4); }, boxGather()},
        {"boxBlur 7", 7, [](BitmapImage& i) { i.boxBlur(7); }, boxGather()},
        {"boxBlur 15", 15, [](BitmapImage& i) { i.boxBlur(15); }, boxGather()},
        {"boxBlur 17", 17, [](BitmapImage& i) { i.boxBlur(17); }, boxGather()},
        {"gaussianBlur3", 3, [](BitmapImage& i) { i.gaussianBlur3(); }, weighted(g3, 16)},
        {"gaussianBlur5", 5, [](BitmapImage& i) { i.gaussianBlur5(); }, weighted(g5, 273)},
        {"medianFilter 3", 3, [](BitmapImage& i) { i.medianFilter(3); }, medianGather()},
        {"medianFilter 5", 5, [](BitmapImage& i) { i.medianFilter(5); }, medianGather()},
        {"maxFilter 3", 3, [](BitmapImage& i) { i.maxFilter(3); }, greyPickGather(true)},
        {"maxFilter 5", 5, [](BitmapImage& i) { i.maxFilter(5); }, greyPickGather(true)},
        {"minFilter 3", 3, [](BitmapImage& i) { i.minFilter(3); }, greyPickGather(false)},
        {"minFilter 7", 7, [](BitmapImage& i) { i.minFilter(7); }, greyPickGather(false)},
    };
    unsigned seed = 1;
    for (const PictureCase& picture : pictureCases()) {
        const Bytes in = randomBmp(picture.w, picture.h, seed++, picture.levels);
        for (const WindowCase& c : cases) {
            ImageHarness harness;
            c.run(harness.load(in));
            EXPECT_EQ(harness.bytes(), windowReference(in, c.a, c.reference))
                << c.name << " on " << describe(picture);
        }
    }
}

}  // namespace
}  // namespace spotwise::test
