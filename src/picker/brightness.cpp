/*
 * Works in place on the caller's image, so the shifted pixels stay in it afterwards.
 */
#include "picker/brightness.h"

#include "image/bitmap_image.h"

namespace spotwise {

Bytes shiftedBrightness(BitmapImage& image, const Bytes& picture, int delta) {
    image.loadFromPicture(picture);
    image.adjustBrightness(delta);
    return image.toPictureBytes();
}

}  // namespace spotwise
