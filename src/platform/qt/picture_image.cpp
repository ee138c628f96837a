/*
 * Turns the bytes of a 24-bit BMP into QImages by copying rows directly. The header is first
 * checked and reduced to a layout, and the copy loops rely on that check for staying inside the
 * bytes. The pixels come from makeImage, which tries a large block before Qt's own allocation.
 * Bytes that fail the check give a null image.
 */
#include "platform/qt/picture_image.h"

#include <cstring>
#include <optional>

#include "platform/little_endian.h"
#include "platform/picture_bytes.h"
#include "platform/qt/large_blocks.h"

namespace spotwise {

namespace {

struct PictureLayout {
    std::int32_t width = 0, height = 0;
    std::uint32_t offset = 0;
    std::size_t stride = 0;
};

std::optional<PictureLayout> layoutOf(const Bytes& picture) {
    // The size test comes first because the reads below it use fixed header positions.
    if (picture.size() < kPictureHeaderSize || picture[0] != 'B' || picture[1] != 'M') return {};
    PictureLayout l;
    l.width = static_cast<std::int32_t>(le32(picture, 18));
    l.height = static_cast<std::int32_t>(le32(picture, 22));
    l.offset = le32(picture, 10);
    const int bitsPerPixel = picture[28] | picture[29] << 8;
    // A negative height, which marks a top-down BMP, is refused too, so the copy loops can assume
    // bottom-up rows.
    if (l.width <= 0 || l.height <= 0 || bitsPerPixel != 24 || le32(picture, 30) != 0) return {};
    l.stride = pictureRowStride(l.width);
    // The offset is tested first so that the subtraction cannot wrap, and dividing by the stride
    // avoids a product of height and stride that could overflow.
    if (l.offset > picture.size() ||
        (picture.size() - l.offset) / l.stride < static_cast<std::size_t>(l.height))
        return {};
    return l;
}

void copyRows(const Bytes& picture, const PictureLayout& l, QImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(l.width) * 3;
    for (int row = 0; row < l.height; ++row) {
        // The file stores the bottom row first: with a height of 3, image row 0 comes from stored
        // row 2.
        const std::uint8_t* src =
            picture.data() + l.offset + l.stride * static_cast<std::size_t>(l.height - 1 - row);
        // Copies the pixels without the row padding, as the two strides need not agree. BGR888 has
        // the file's byte order, so nothing is swapped.
        std::memcpy(image.scanLine(row), src, rowBytes);
    }
}

// The rows as 0xffRRGGBB words, the format that window surfaces are drawn in.
void copyRowsAsWords(const Bytes& picture, const PictureLayout& l, QImage& image) {
    for (int row = 0; row < l.height; ++row) {
        const std::uint8_t* src =
            picture.data() + l.offset + l.stride * static_cast<std::size_t>(l.height - 1 - row);
        auto* dst = reinterpret_cast<std::uint32_t*>(image.scanLine(row));
        for (std::int32_t x = 0; x < l.width; ++x, src += 3)
            dst[x] =
                0xff000000u | std::uint32_t{src[2]} << 16 | std::uint32_t{src[1]} << 8 | src[0];
    }
}

// Qt calls this when the last QImage sharing the pixels goes away, so the block outlives the image
// that makeImage returns.
void releaseImageBlock(void* block) {
    releaseLargeBlock(block);
}

}  // namespace

QImage makeImage(QSize size, QImage::Format format) {
    if (size.isEmpty()) return {};
    // Rows padded to 32 bits, as QImage pads its own.
    const qsizetype rowBytes =
        (static_cast<qsizetype>(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) /
        32 * 4;
    // For example, 5 pixels of 24 bits are 120 bits, which round up to 128, or 16 bytes a row.
    const auto bytes = static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(size.height());
    if (bytes >= kLargeBlockBytes) {
        if (void* block = allocateLargeBlock(bytes)) {
            QImage image(static_cast<uchar*>(block), size.width(), size.height(), rowBytes, format,
                         releaseImageBlock, block);
            if (!image.isNull()) return image;
            // A null image has not taken the block over, so it is given back here before Qt
            // allocates instead.
            releaseLargeBlock(block);
        }
    }
    return QImage(size, format);
}

QImage surfaceImageFromPictureBytes(const Bytes& picture) {
    const auto layout = layoutOf(picture);
    if (!layout) return {};
    QImage image = makeImage({layout->width, layout->height}, QImage::Format_RGB32);
    if (image.isNull()) return {};
    copyRowsAsWords(picture, *layout, image);
    return image;
}

QImage imageFromPictureBytes(const Bytes& picture) {
    const auto layout = layoutOf(picture);
    if (!layout) return {};
    QImage image = makeImage({layout->width, layout->height}, QImage::Format_BGR888);
    if (image.isNull()) return {};
    copyRows(picture, *layout, image);
    return image;
}

void assignPictureBytes(QImage& image, const Bytes& picture) {
    const auto layout = layoutOf(picture);
    // Writing in place needs a detached image: scanLine on a shared one would first copy the old
    // pixels, only for them to be overwritten. Malformed bytes fail this test as well and leave
    // `image` null.
    if (layout && image.isDetached() && image.format() == QImage::Format_BGR888 &&
        image.width() == layout->width && image.height() == layout->height) {
        copyRows(picture, *layout, image);
        return;
    }
    image = QImage();  // the old pixels go before the new ones are made
    image = imageFromPictureBytes(picture);
}

}  // namespace spotwise
