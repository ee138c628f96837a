/*
 * Builds small bitmaps in memory and checks that imageFromPictureBytes gives an image with the
 * right pixels, or a null image when the bytes are unusable.
 */
#include "platform/qt/picture_image.h"

#include <gtest/gtest.h>

#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

// Rows are stored bottom-up with padding; the image must come out top-down with exact colours.
TEST(PictureImage, ReadsBottomUpPaddedRows) {
    // Three pixels take 9 bytes, padded to 12 per row; a reader that ignored the padding would
    // shift the colours of later rows.
    Bytes picture = makePictureBytes(3, 2);
    std::uint8_t* top = pictureRow(picture, 0);
    top[0] = 1, top[1] = 2, top[2] = 3;  // blue, green, red
    std::uint8_t* bottom = pictureRow(picture, 1);
    // Pixel 2 starts at byte 2 * 3 = 6.
    bottom[6] = 200, bottom[7] = 100, bottom[8] = 50;
    const QImage image = imageFromPictureBytes(picture);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(image.pixel(2, 1), qRgb(50, 100, 200));
    // Pixels nobody wrote are black, so new picture bytes start zeroed.
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(PictureImage, RejectsEmptyAndTruncatedBytes) {
    EXPECT_TRUE(imageFromPictureBytes({}).isNull());
    Bytes picture = makePictureBytes(4, 4);
    // A single missing byte is enough to reject the whole picture.
    picture.resize(picture.size() - 1);
    EXPECT_TRUE(imageFromPictureBytes(picture).isNull());
    Bytes notBmp = makePictureBytes(2, 2);
    notBmp[0] = 'X';
    EXPECT_TRUE(imageFromPictureBytes(notBmp).isNull());
}

}  // namespace
}  // namespace spotwise
