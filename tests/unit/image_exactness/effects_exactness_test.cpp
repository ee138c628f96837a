/*
 * Runs the neighbour-based effects of BitmapImage on generated bitmaps and holds the resulting
 * file, byte for byte, to slow references computed here from plain formulas. Most references hand
 * a per-pixel rule to one shared walk; the adaptive threshold walks the picture itself over a
 * table of running sums. A case table pairs each effect with its reference, and both sides start
 * from the same input bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "reference_picture.h"

namespace spotwise::test {
namespace {

// Visits x in [x0, w - x1) and y in [y0, h - y1), reading the untouched picture.
using PixelRule = std::function<void(const Raster& src, int x, int y, std::uint8_t* out)>;

// `out` starts as a copy, so the header, the row padding and the margins the walk skips are
// expected to stay unchanged. Raster needs a mutable buffer, hence `source`; the rules read from
// that copy, so a written pixel never feeds a later one.
Bytes neighbourReference(const Bytes& in, int x0, int x1, int y0, int y1, const PixelRule& rule) {
    Bytes source = in, out = in;
    const int w = widthOf(in), h = heightOf(in);
    Raster src{source, w, h}, dst{out, w, h};
    for (int y = y0; y < h - y1; ++y) {
        for (int x = x0; x < w - x1; ++x) rule(src, x, y, dst.at(x, y));
    }
    return out;
}

std::uint8_t clampByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// Drops the fraction, then wraps modulo 256 instead of clamping: -180 becomes 76 and 360 becomes
// 104.
std::uint8_t lowByte(double v) {
    return static_cast<std::uint8_t>(static_cast<long long>(v) & 0xFF);
}

Bytes sharpenReference(const Bytes& in) {
    return neighbourReference(in, 1, 1, 1, 1, [](const Raster& s, int x, int y, std::uint8_t* o) {
        for (int c = 0; c < 3; ++c) {
            const double v = s.at(x, y)[c], d = s.at(x - 1, y - 1)[c];
            // Halves round toward zero: v = 10 and d = 13 give a step of -1 and the result 9,
            // where a floor would give 8.
            o[c] = clampByte(v + std::trunc((v - d) / 2));
        }
    });
}

Bytes embossReference(const Bytes& in) {
    return neighbourReference(in, 0, 1, 0, 1, [](const Raster& s, int x, int y, std::uint8_t* o) {
        for (int c = 0; c < 3; ++c) {
            // The absolute value folds negatives back, so only the top needs a limit: 0 against
            // 255 gives 127, and 255 against 0 gives 383, stored as 255.
            o[c] = static_cast<std::uint8_t>(std::min(
                std::trunc(std::fabs(double(s.at(x, y)[c]) - s.at(x + 1, y + 1)[c] + 128)), 255.0));
        }
    });
}

Bytes engraveReference(const Bytes& in) {
    return neighbourReference(in, 0, 1, 0, 1, [](const Raster& s, int x, int y, std::uint8_t* o) {
        for (int c = 0; c < 3; ++c) {
            const double v = s.at(x, y)[c], n = s.at(x + 1, y + 1)[c];
            // This is v itself while v <= n and 2n - v above that, which can go negative and wrap:
            // v = 200, n = 10 gives -180, stored as 76.
            o[c] = lowByte(n - std::fabs(n - v));
        }
    });
}

Bytes gradientReference(const Bytes& in) {
    return neighbourReference(in, 0, 1, 0, 1, [](const Raster& s, int x, int y, std::uint8_t* o) {
        for (int c = 0; c < 3; ++c) {
            const double v = s.at(x, y)[c], a = s.at(x, y + 1)[c], b = s.at(x + 1, y)[c];
            o[c] = lowByte(std::trunc(std::sqrt((v - a) * (v - a) + (v - b) * (v - b))));
        }
    });
}

Bytes sketchReference(const Bytes& in, int k) {
    return neighbourReference(in, 1, 1, 1, 1, [k](const Raster& s, int x, int y, std::uint8_t* o) {
        const double c = greyG(s.at(x, y));
        double sum = 0;
        for (int n = 0; n < 9; ++n) sum += std::fabs(greyG(s.at(x + n % 3 - 1, y + n / 3 - 1)) - c);
        // Only flat enough places turn white; the other pixels keep their colours. With k = 0 all
        // nine greys must be equal, with k = 40 their differences from the centre may add up to
        // 320.
        if (sum - 8 * k <= 1e-7) o[0] = o[1] = o[2] = 255;
    });
}

Bytes adaptiveReference(const Bytes& in) {
    Bytes source = in, out = in;
    const int w = widthOf(in), h = heightOf(in), s = w / 16;
    Raster src{source, w, h}, dst{out, w, h};
    auto L = [&](int x, int y) { return lumL(src.at(x - 1, y - 1)); };
    std::vector<double> table(static_cast<std::size_t>(w) * h);
    auto I = [&](int x, int y) -> double& { return table[(y - 1) * w + (x - 1)]; };
    for (int y = 1; y <= h; ++y) {
        for (int x = 1; x <= w; ++x) {
            // I(x, y) is the sum of L over the rectangle from (1, 1) to (x, y). Walking row by row
            // guarantees that the left and upper entries are ready.
            if (x == 1 && y == 1)
                I(x, y) = L(x, y);
            else if (y == 1)
                I(x, y) = I(x - 1, y) + L(x, y);
            else if (x == 1)
                I(x, y) = I(x, y - 1) + L(x, y);
            else
                I(x, y) = I(x - 1, y) + I(x, y - 1) - I(x - 1, y - 1) + L(x, y);
        }
    }
    for (int y = 1; y <= h; ++y) {
        for (int x = 1; x <= w; ++x) {
            const int x1 = std::max(x - s, 1), x2 = std::min(x + s, w);
            const int y1 = std::max(y - s, 1), y2 = std::min(y + s, h);
            const double count = double(x2 - x1) * (y2 - y1);
            // The subtraction leaves out column x1 and row y1, which is why `count` has no + 1:
            // with s = 4 and x = 10, columns 7 to 14 are summed.
            const double sum = I(x2, y2) - I(x2, y1) - I(x1, y2) + I(x1, y1);
            // Black means at most 85% of the window mean: for 64 pixels of mean 100 the limit is
            // 5440, so L = 85 is black and 86 white. Under 16 pixels of width s is 0, both sides
            // are 0 and everything turns black.
            const std::uint8_t v = L(x, y) * count - 0.85 * sum <= 1e-7 ? 0 : 255;
            std::uint8_t* p = dst.at(x - 1, y - 1);
            p[0] = p[1] = p[2] = v;
        }
    }
    return out;
}

struct EffectCase {
    const char* name;
    std::function<void(BitmapImage&)> run;
    std::function<Bytes(const Bytes&)> reference;
};

TEST(EffectExactness, MatchPlainPerPixelRulesOnEveryPicture) {
    const std::vector<EffectCase> cases = {
        {"sharpen", [](BitmapImage& i) { i.sharpen(); }, sharpenReference},
        {"emboss", [](BitmapImage& i) { i.emboss(); }, embossReference},
        {"engrave", [](BitmapImage& i) { i.engrave(); }, engraveReference},
        {"gradientEdges", [](BitmapImage& i) { i.gradientEdges(); }, gradientReference},
        {"sketch 0", [](BitmapImage& i) { i.sketch(0); },
         [](const Bytes& b) { return sketchReference(b, 0); }},
        {"sketch 40", [](BitmapImage& i) { i.sketch(40); },
         [](const Bytes& b) { return sketchReference(b, 40); }},
        {"adaptiveThreshold", [](BitmapImage& i) { i.adaptiveThreshold(); }, adaptiveReference},
    };
    unsigned seed = 100;
    for (const PictureCase& picture : pictureCases()) {
        const Bytes in = randomBmp(picture.w, picture.h, seed++, picture.levels);
        for (const EffectCase& c : cases) {
            ImageHarness harness;
            c.run(harness.load(in));
            EXPECT_EQ(harness.bytes(), c.reference(in)) << c.name << " on " << describe(picture);
        }
    }
}

// Many more pairs of differences than the small pictures meet, through the single-precision root.
TEST(EffectExactness, GradientMatchesOnLargeNoise) {
    const Bytes in = randomBmp(256, 256, 7);
    ImageHarness harness;
    harness.load(in).gradientEdges();
    EXPECT_EQ(harness.bytes(), gradientReference(in));
}

}  // namespace
}  // namespace spotwise::test
