#include "platform/qt/picture_image.h"

#include <cstring>

#include "platform/little_endian.h"
#include "platform/picture_bytes.h"

namespace spotwise {

QImage imageFromPictureBytes(const Bytes& picture) {
    if (picture.size() < kPictureHeaderSize || picture[0] != 'B' || picture[1] != 'M') return {};
    const auto width = static_cast<std::int32_t>(le32(picture, 18));
    const auto height = static_cast<std::int32_t>(le32(picture, 22));
    const std::uint32_t offset = le32(picture, 10);
    const int bitsPerPixel = picture[28] | picture[29] << 8;
    if (width <= 0 || height <= 0 || bitsPerPixel != 24 || le32(picture, 30) != 0) return {};
    const std::size_t stride = pictureRowStride(width);
    if (offset > picture.size() ||
        (picture.size() - offset) / stride < static_cast<std::size_t>(height))
        return {};
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull()) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* src =
            picture.data() + offset + stride * static_cast<std::size_t>(height - 1 - row);
        std::memcpy(image.scanLine(row), src, rowBytes);
    }
    return image;
}

}  // namespace spotwise
