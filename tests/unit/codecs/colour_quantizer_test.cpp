/*
 * Checks the quantizer on both sides of the 256-entry limit: two colours must survive exactly,
 * with entries numbered by first appearance, while a picture of 4096 colours must fit the limit
 * and stay close to its source.
 */
#include "platform/codecs/colour_quantizer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace spotwise {
namespace {

TEST(ColourQuantizer, FewColoursStayExact) {
    const std::vector<std::uint8_t> bgr = {1, 2, 3, 4, 5, 6, 1, 2, 3};
    const QuantizedPicture q = quantizeColours(bgr);
    ASSERT_EQ(q.palette.size(), 2u);
    EXPECT_EQ(q.indices, (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_EQ(q.palette[1], (std::array<std::uint8_t, 3>{4, 5, 6}));
}

TEST(ColourQuantizer, ManyColoursMapToNearbyEntries) {
    // A smooth 64 x 64 gradient of 4096 colours.
    std::vector<std::uint8_t> bgr;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bgr.insert(bgr.end(),
                       {std::uint8_t(4 * x), std::uint8_t(4 * y), std::uint8_t(2 * (x + y))});
        }
    }
    const QuantizedPicture q = quantizeColours(bgr);
    ASSERT_LE(q.palette.size(), 256u);
    ASSERT_EQ(q.indices.size(), 64u * 64u);
    int worst = 0;
    for (std::size_t i = 0; i < q.indices.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(bgr[3 * i + c] - q.palette[q.indices[i]][c]));
        }
    }
    // The bound applies to the largest error in any single channel of any pixel, not to an average
    // or a distance between colours.
    EXPECT_LE(worst, 24);
}

}  // namespace
}  // namespace spotwise
