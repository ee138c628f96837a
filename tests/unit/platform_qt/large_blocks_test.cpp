#include "platform/qt/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/picture_bytes.h"
#include "platform/qt/picture_image.h"

namespace spotwise {
namespace {

bool onLargePageBoundary(const void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) & (kLargeBlockBytes - 1)) == 0;
}

TEST(LargeBlocks, GivesAlignedWritableBlocksAndReleasesOnlyItsOwn) {
    const std::size_t screen = 1920 * 1080 * 3 + 54;
    auto* block = static_cast<std::uint8_t*>(allocateLargeBlock(screen));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(onLargePageBoundary(block));
    std::memset(block, 0x5a, screen);  // all of it is mapped and writable
    EXPECT_EQ(block[screen - 1], 0x5a);

    EXPECT_EQ(allocateLargeBlock(kLargeBlockBytes - 1), nullptr);
    auto heap = std::make_unique<std::uint8_t[]>(64);
    EXPECT_FALSE(releaseLargeBlock(heap.get()));
    EXPECT_FALSE(releaseLargeBlock(nullptr));
    EXPECT_FALSE(releaseLargeBlock(block + 4096));
    EXPECT_TRUE(releaseLargeBlock(block));
    EXPECT_FALSE(releaseLargeBlock(block));  // released once only
}

// Past the blocks it can keep track of, it declines (the heap serves) instead of handing out a
// block it could not release.
TEST(LargeBlocks, DeclinesWhenTooManyAreOut) {
    std::vector<void*> out;
    while (void* block = allocateLargeBlock(kLargeBlockBytes)) {
        out.push_back(block);
        ASSERT_LT(out.size(), 1000u);
    }
    EXPECT_GE(out.size(), 8u);
    for (void* block : out) EXPECT_TRUE(releaseLargeBlock(block));
    void* again = allocateLargeBlock(kLargeBlockBytes);
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(releaseLargeBlock(again));
}

// A screen-sized image in a large block behaves as any image: its pixels as read from the
// picture, copies detach, and its block goes when the last copy does.
TEST(LargeBlocks, ScreenSizedImagesLiveInThemAndReleaseThem) {
    Bytes picture = makePictureBytes(1000, 700);
    std::uint8_t* top = pictureRow(picture, 0);
    top[0] = 1, top[1] = 2, top[2] = 3;
    std::uint8_t* bottom = pictureRow(picture, 699);
    bottom[2997] = 200, bottom[2998] = 100, bottom[2999] = 50;
    for (const QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32}) {
        const void* bits = nullptr;
        {
            QImage image = format == QImage::Format_RGB32 ? surfaceImageFromPictureBytes(picture)
                                                          : imageFromPictureBytes(picture);
            ASSERT_EQ(image.format(), format);
            ASSERT_EQ(image.size(), QSize(1000, 700));
            bits = image.constBits();
            EXPECT_TRUE(onLargePageBoundary(bits));
            EXPECT_EQ(image.pixel(0, 0), qRgb(3, 2, 1));
            EXPECT_EQ(image.pixel(999, 699), qRgb(50, 100, 200));
            QImage copy = image;
            copy.setPixel(0, 0, qRgb(9, 9, 9));
            EXPECT_EQ(image.pixel(0, 0), qRgb(3, 2, 1));
        }
        EXPECT_FALSE(releaseLargeBlock(const_cast<void*>(bits)));  // already released
    }
    const QImage small = makeImage({10, 10}, QImage::Format_RGB32);
    EXPECT_EQ(small.size(), QSize(10, 10));
}

}  // namespace
}  // namespace spotwise
