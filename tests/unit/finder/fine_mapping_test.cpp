#include "finder/fine_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace spotwise::finder {
namespace {

// A photograph-like texture of slanted waves, defined between pixels so that picture 2 can be
// drawn from it at any scale: along a slanted edge, a patch alone cannot tell a shift along the
// edge from one across it.
double texture(double x, double y) {
    return 128 + 40 * std::sin(0.31 * x + 0.23 * y) + 30 * std::sin(0.17 * x - 0.29 * y) +
           20 * std::sin(0.53 * x + 0.11 * y + 1.0);
}

struct Drawn {
    double scale;
    bool mirrored;
    double offsetX;  // picture 2's content moved by this much
};

// Picture 1 (300 x 240) at (40, 40), picture 2 drawn `scale` times larger at (420, 40), with a
// plain square over part of it (a difference). The screen's grey is the texture itself.
std::vector<std::uint8_t> screenOf(const Drawn& d, std::int32_t w, std::int32_t h) {
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3,
                                  30);
    auto put = [&](std::int32_t x, std::int32_t y, double v) {
        const auto g = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
        for (std::size_t k = 0; k < 3; ++k)
            bgr[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                 static_cast<std::size_t>(x)) *
                    3 +
                k] = g;
    };
    for (std::int32_t y = 0; y < 240; ++y)
        for (std::int32_t x = 0; x < 300; ++x) put(40 + x, 40 + y, texture(x, y));
    const auto w2 = static_cast<std::int32_t>(std::lround(300 * d.scale));
    const auto h2 = static_cast<std::int32_t>(std::lround(240 * d.scale));
    for (std::int32_t v = 0; v < h2; ++v)
        for (std::int32_t u = 0; u < w2; ++u) {
            const std::int32_t x = d.mirrored ? w2 - 1 - u : u;
            const bool changed = u > 200 && u < 240 && v > 60 && v < 100;
            put(420 + x, 40 + v, changed ? 220 : texture(u / d.scale - d.offsetX, v / d.scale));
        }
    return bgr;
}

TEST(FineMapping, MeasuresPicture2sScaleAndPlaceOverTheWholeBox) {
    const std::int32_t w = 800, h = 320;
    const PairBox box{40, 40, 339, 279};
    for (const Drawn d : {Drawn{1.005, false, 0}, Drawn{0.995, true, 0}, Drawn{1.0, false, 0.5},
                          Drawn{1.008, false, -1}}) {
        const std::vector<std::uint8_t> bgr = screenOf(d, w, h);
        const ScreenGrey grey(BgrView{bgr.data(), w, h, 3 * w});
        // Where picture 1's point x lands in picture 2, on the screen.
        const auto w2 = static_cast<double>(std::lround(300 * d.scale));
        auto trueX = [&](double x) {
            const double u = d.scale * (x - 40 + d.offsetX);
            return d.mirrored ? 420 + w2 - 1 - u : 420 + u;
        };
        auto trueY = [&](double y) { return 40 + d.scale * (y - 40); };
        PairMapping coarse;
        coarse.mode = d.mirrored ? PairMode::mirrored : PairMode::sideBySide;
        coarse.a = static_cast<std::int32_t>(
            std::lround(d.mirrored ? trueX(190) + 190 : trueX(190) - 190));
        coarse.b = static_cast<std::int32_t>(std::lround(trueY(160) - 160));
        const FineMapping m = measureFineMapping(grey, coarse, box);
        const std::string what = "scale " + std::to_string(d.scale) +
                                 (d.mirrored ? " mirrored" : "") + " moved " +
                                 std::to_string(d.offsetX);
        EXPECT_NEAR(std::abs(m.kx), d.scale, 0.001) << what;
        EXPECT_NEAR(m.ky, d.scale, 0.001) << what;
        EXPECT_EQ(m.flips(), d.mirrored) << what;
        // Both ends of each axis within a quarter of a pixel: the sides are judged there.
        for (const double x : {40.0, 339.0}) EXPECT_NEAR(m.mapX(x), trueX(x), 0.25) << what;
        for (const double y : {40.0, 279.0}) EXPECT_NEAR(m.mapY(y), trueY(y), 0.25) << what;
    }
}

}  // namespace
}  // namespace spotwise::finder
