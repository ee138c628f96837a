/*
 * Compares the optimised colour operations with plain formulas, byte for byte and without
 * tolerance. The first test drives the row helpers directly over all 24-bit colours. The second
 * runs whole BitmapImage operations on random pictures and compares them with perPixelReference,
 * which applies a PixelMap to one pixel at a time. The maps repeat the arithmetic step by step,
 * including where values pass through float and where fractions are cut, because a different order
 * could change a byte.
 */
#include <gtest/gtest.h>

#include <functional>

#include "image/grey_rows.h"
#include "reference_picture.h"

namespace spotwise::test {
namespace {

// The row helpers sum integers and fall back to the double formula only for whole values, so
// every one of the 2^24 colours is checked against the formula itself, in each form the
// operations use.
TEST(GreyRowExactness, EveryColourMatchesTheFormula) {
    // 4096 divides 2^24 evenly, so the loop makes 4096 full rows and meets each colour exactly
    // once.
    constexpr int kRow = 4096;
    std::vector<std::uint8_t> pixels(3 * kRow), lum(kRow), bright(kRow);
    // Mismatches are counted rather than asserted one by one, as a broken helper could otherwise
    // print millions of failures.
    int lumMismatches = 0, brightMismatches = 0, writtenMismatches = 0;
    for (int first = 0; first < (1 << 24); first += kRow) {
        for (int x = 0; x < kRow; ++x) {
            const int c = first + x;
            pixels[3 * x] = static_cast<std::uint8_t>(c & 0xFF);
            pixels[3 * x + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
            pixels[3 * x + 2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
        }
        luminanceRow(pixels.data(), lum.data(), kRow);
        brightnessRow(pixels.data(), bright.data(), kRow);
        // The in-place forms: greys written back (plain and cut at 128) and the row's sum.
        std::vector<std::uint8_t> grey = pixels, cut = pixels;
        // Without a level the grey itself is written to all three channels; with 128, greys below
        // it become 0 and the rest 255.
        greyPixelRow(grey.data(), kRow);
        greyPixelRow(cut.data(), kRow, 128);
        std::uint64_t sum = 0;
        for (int x = 0; x < kRow; ++x) {
            const double l = lumL(&pixels[3 * x]), g = greyG(&pixels[3 * x]);
            // The byte is compared with a double, so this also fails if the formula gives a value
            // that is not whole.
            lumMismatches += lum[x] != l;
            brightMismatches += bright[x] != g;
            const std::uint8_t lit = l < 128 ? 0 : 255;
            for (int c = 0; c < 3; ++c) {
                writtenMismatches += grey[3 * x + c] != l;
                writtenMismatches += cut[3 * x + c] != lit;
            }
            sum += static_cast<std::uint64_t>(g);
        }
        EXPECT_EQ(brightnessRowSum(pixels.data(), kRow), sum) << "colours from " << first;
    }
    EXPECT_EQ(lumMismatches, 0);
    EXPECT_EQ(brightMismatches, 0);
    EXPECT_EQ(writtenMismatches, 0);
}

using PixelMap = std::function<void(std::uint8_t* p)>;

Bytes perPixelReference(const Bytes& in, const PixelMap& map) {
    // Starting from a copy carries the header and the row padding over, so the comparison also
    // catches an operation that writes to either.
    Bytes out = in;
    const int w = widthOf(in), h = heightOf(in);
    Raster r{out, w, h};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) map(r.at(x, y));
    }
    return out;
}

// The sum is taken in int and clamped before it is narrowed: 250 + 50 gives 255 and not the
// wrapped 44.
PixelMap brighten(int delta) {
    return [delta](std::uint8_t* p) {
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(std::clamp(p[c] + delta, 0, 255));
    };
}

PixelMap tint(int channel) {
    return [channel](std::uint8_t* p) {
        // The luminance must be taken before the pixel is cleared. Channels count from 1, so 1
        // keeps the blue byte and 3 the red one.
        const auto l = static_cast<std::uint8_t>(lumL(p));
        p[0] = p[1] = p[2] = 0;
        p[channel - 1] = l;
    };
}

PixelMap thresholdAt(int level) {
    // The luminance is read in full before the first byte is written. Level 0 or below turns any
    // pixel white and 256 turns any pixel black.
    return [level](std::uint8_t* p) { p[0] = p[1] = p[2] = lumL(p) < level ? 0 : 255; };
}

PixelMap contrast(int amount) {
    return [amount](std::uint8_t* p) {
        // The factor is rounded to float and squared as float before the double arithmetic. For
        // amount 40 it is about 1.96: byte 100 gives 73.6, so 73, and byte 200 gives 269.6, so
        // 255. For -100 it is 0 and any byte becomes 127.
        const float c = static_cast<float>((amount + 100.0) / 100);
        const float k = c * c;
        for (int i = 0; i < 3; ++i) {
            const double u = ((p[i] / 255.0 - 0.5) * static_cast<double>(k) + 0.5) * 255;
            p[i] = static_cast<std::uint8_t>(std::clamp(std::trunc(u), 0.0, 255.0));
        }
    };
}

PixelMap blend(std::uint32_t colour, float alpha) {
    return [colour, alpha](std::uint8_t* p) {
        // alpha widens from float, so 0.3f is not exactly 0.3 in the double arithmetic.
        const double a = alpha;
        for (int i = 0; i < 3; ++i) {
            const double v = p[i] * (1 - a) + ((colour >> (8 * i)) & 0xFF) * a;
            // Out-of-range results wrap instead of being clamped. With alpha 2 and colour
            // 0x0000FF, a byte of 100 becomes 410 in blue, stored as 154, and -100 in green,
            // stored as 156. Going through long long keeps the negative value defined.
            p[i] = static_cast<std::uint8_t>(static_cast<long long>(v) & 0xFF);
        }
    };
}

// Ties an operation on a whole image to the formula expected for a single pixel; both must be
// given the same parameters.
struct ColourCase {
    const char* name;
    std::function<void(BitmapImage&)> run;
    PixelMap reference;
};

TEST(ColourExactness, MatchPlainPerPixelFormulasOnEveryPicture) {
    const std::vector<ColourCase> cases = {
        {"adjustBrightness -50", [](BitmapImage& i) { i.adjustBrightness(-50); }, brighten(-50)},
        {"adjustBrightness 50", [](BitmapImage& i) { i.adjustBrightness(50); }, brighten(50)},
        {"adjustBrightness 255", [](BitmapImage& i) { i.adjustBrightness(255); }, brighten(255)},
        {"adjustBrightness -700", [](BitmapImage& i) { i.adjustBrightness(-700); }, brighten(-700)},
        {"greyscale", [](BitmapImage& i) { i.greyscale(); },
         [](std::uint8_t* p) { p[0] = p[1] = p[2] = static_cast<std::uint8_t>(lumL(p)); }},
        {"tintLuminance 1", [](BitmapImage& i) { i.tintLuminance(1); }, tint(1)},
        {"tintLuminance 3", [](BitmapImage& i) { i.tintLuminance(3); }, tint(3)},
        {"threshold 128", [](BitmapImage& i) { i.threshold(128); }, thresholdAt(128)},
        {"threshold 0", [](BitmapImage& i) { i.threshold(0); }, thresholdAt(0)},
        {"threshold 256", [](BitmapImage& i) { i.threshold(256); }, thresholdAt(256)},
        {"adjustContrast 40", [](BitmapImage& i) { i.adjustContrast(40); }, contrast(40)},
        {"adjustContrast 0", [](BitmapImage& i) { i.adjustContrast(0); }, contrast(0)},
        {"adjustContrast -100", [](BitmapImage& i) { i.adjustContrast(-100); }, contrast(-100)},
        {"blendColour 0.3", [](BitmapImage& i) { i.blendColour(0x3060C0, 0.3f); },
         blend(0x3060C0, 0.3f)},
        {"blendColour 2", [](BitmapImage& i) { i.blendColour(0x0000FF, 2.0f); },
         blend(0x0000FF, 2.0f)},
        {"solarize 100", [](BitmapImage& i) { i.solarize(100); },
         [](std::uint8_t* p) {
             // Channels are treated separately, so one pixel can have some bytes inverted and
             // others kept: 99 becomes 156 while 100 stays.
             for (int c = 0; c < 3; ++c) p[c] = p[c] < 100 ? 255 - p[c] : p[c];
         }},
        {"threshold -5", [](BitmapImage& i) { i.threshold(-5); }, thresholdAt(-5)},
    };
    // The fixed start gives the same seeds on each run, and the increment gives each picture its
    // own.
    unsigned seed = 200;
    for (const PictureCase& picture : pictureCases()) {
        const Bytes in = randomBmp(picture.w, picture.h, seed++, picture.levels);
        for (const ColourCase& c : cases) {
            ImageHarness harness;
            c.run(harness.load(in));
            EXPECT_EQ(harness.bytes(), perPixelReference(in, c.reference))
                << c.name << " on " << describe(picture);
        }
        ImageHarness harness;
        double sum = 0;
        // Raster works over a changeable copy because in is const.
        Bytes copy = in;
        Raster r{copy, picture.w, picture.h};
        for (int y = 0; y < picture.h; ++y) {
            for (int x = 0; x < picture.w; ++x) sum += greyG(r.at(x, y));
        }
        EXPECT_EQ(harness.load(in).averageBrightness(),
                  static_cast<float>(sum / (double(picture.w) * picture.h)))
            << describe(picture);
    }
}

}  // namespace
}  // namespace spotwise::test
