// Picture bytes (24-bit bottom-up BMP file images) as Qt images, without a round trip through a
// codec.
#pragma once

#include <QImage>

#include "platform/platform.h"

namespace spotwise {

// A new image of `size` in `format`, its pixels not yet written; screen-sized ones sit in a large
// block (large_blocks.h), so that writing them first costs a few page faults, not thousands.
// A null image when no memory can be had.
QImage makeImage(QSize size, QImage::Format format);

// A null image for empty or malformed bytes.
QImage imageFromPictureBytes(const Bytes& picture);

// The same in the format window surfaces use (RGB32), for a picture that is drawn whole onto a
// window, so that drawing it needs no conversion.
QImage surfaceImageFromPictureBytes(const Bytes& picture);

// The picture into `image`, reusing its pixels when it already has the picture's size and
// format and is not shared, so that a picture replaced every tick costs no new allocation;
// otherwise as imageFromPictureBytes.
void assignPictureBytes(QImage& image, const Bytes& picture);

class QtPicture : public DrawablePicture {
  public:
    explicit QtPicture(QImage image) : image_(std::move(image)) {}
    Size size() const override { return {image_.width(), image_.height()}; }
    const QImage& image() const { return image_; }

  private:
    QImage image_;
};

}  // namespace spotwise
