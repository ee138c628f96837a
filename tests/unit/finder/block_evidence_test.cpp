#include "finder/block_evidence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace spotwise::finder {
namespace {

// Grey bytes from a hash, written as equal BGR so that the screen's grey is the value itself.
std::vector<std::uint8_t> hashedScreen(std::int32_t w, std::int32_t h) {
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (std::size_t i = 0; i < bgr.size() / 3; ++i) {
        std::uint32_t v = static_cast<std::uint32_t>(i) * 2654435761u;
        v ^= v >> 15;
        bgr[3 * i] = bgr[3 * i + 1] = bgr[3 * i + 2] = static_cast<std::uint8_t>(v);
    }
    return bgr;
}

TEST(BlockSums, SumsAnyBlockAsItsPixelsAddUp) {
    const std::int32_t w = 53, h = 37;
    const std::vector<std::uint8_t> bgr = hashedScreen(w, h);
    const ScreenGrey grey(BgrView{bgr.data(), w, h, 3 * w});
    BlockSums sums(grey);
    ASSERT_TRUE(sums.available());
    struct Block {
        std::int32_t x, y, w, h;
    };
    // Corners, edges, single pixels and the whole screen.
    for (const Block b : {Block{0, 0, 1, 1}, Block{0, 0, w, h}, Block{w - 1, h - 1, 1, 1},
                          Block{5, 0, 4, h}, Block{0, 9, w, 4}, Block{17, 11, 16, 16}}) {
        std::uint32_t expected = 0;
        for (std::int32_t y = b.y; y < b.y + b.h; ++y)
            for (std::int32_t x = b.x; x < b.x + b.w; ++x)
                expected += static_cast<std::uint32_t>(grey.at(x, y));
        EXPECT_EQ(sums.sum(b.x, b.y, b.w, b.h), expected) << b.x << "," << b.y;
    }
}

TEST(BlockSums, NoneForAScreenWhoseGreyIsNotKept) {
    const ScreenGrey grey(BgrView{});
    BlockSums sums(grey);
    EXPECT_FALSE(sums.available());
}

// A window matches its copy placed under the mapping, mirrored or not, and not one moved a block
// further on; a plain window has no shapes.
TEST(MatchWindow, MatchesTheCopyUnderTheMappingOnly) {
    const std::int32_t w = 200, h = 60, a = 100;
    std::vector<std::uint8_t> bgr = hashedScreen(w, h);
    for (const bool mirrored : {false, true}) {
        // Picture 2 at x + a, or at (a + 99) - x under a mirror, for x below 100.
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < a; ++x) {
                const std::int32_t to = mirrored ? a + 99 - x : x + a;
                for (int k = 0; k < 3; ++k)
                    bgr[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(to)) * 3 +
                        static_cast<std::size_t>(k)] =
                        bgr[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3];
            }
        const ScreenGrey grey(BgrView{bgr.data(), w, h, 3 * w});
        BlockSums sums(grey);
        ASSERT_TRUE(sums.available());
        const FineMapping m{mirrored ? a + 99.0 : a, mirrored ? -1.0 : 1.0, 0, 1};
        const WindowMatch here = matchWindow(sums, m, 0, 20, 20);
        EXPECT_TRUE(here.shaped && here.matches) << mirrored;
        EXPECT_FALSE(matchWindow(sums, m, 0, 20, 20, kBlock, 0).matches) << mirrored;
        EXPECT_FALSE(matchWindow(sums, m, 0, 20, 20, 0, kBlock).matches) << mirrored;
        EXPECT_FALSE(matchWindow(sums, m, 0, 90, 50).shaped) << "off the screen";
    }
}

}  // namespace
}  // namespace spotwise::finder
