/*
 * Lays out an uncompressed BMP image in memory, finds rows in it and intersects rectangles.
 * makePictureBytes writes the width and height that pictureRow later reads back from the header,
 * so the bytes alone are enough to address a row. clipToScreen is clipToArea with an area starting
 * at (0, 0).
 */
#include "platform/picture_bytes.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace spotwise {

Bytes makePictureBytes(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t stride = pictureRowStride(width);
    const std::size_t imageSize = stride * static_cast<std::size_t>(height);
    // Zero filling also sets the header fields not written below, among them compression 0 (none).
    // Width 5 and height 2 give stride 16 and 86 bytes.
    Bytes b(kPictureHeaderSize + imageSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    putLe32(b, 2, static_cast<std::uint32_t>(b.size()));
    putLe32(b, 10, kPictureHeaderSize);
    putLe32(b, 14, 40);
    putLe32(b, 18, static_cast<std::uint32_t>(width));
    putLe32(b, 22, static_cast<std::uint32_t>(height));
    putLe16(b, 26, 1);
    putLe16(b, 28, 24);
    putLe32(b, 34, static_cast<std::uint32_t>(imageSize));
    return b;
}

static std::int32_t pictureHeight(const Bytes& picture) {
    return static_cast<std::int32_t>(le32(picture, 22));
}
static std::int32_t pictureWidth(const Bytes& picture) {
    return static_cast<std::int32_t>(le32(picture, 18));
}

std::uint8_t* pictureRow(Bytes& picture, std::int32_t row) {
    const std::size_t stride = pictureRowStride(pictureWidth(picture));
    // Rows are stored bottom-up: with height 2 and stride 16, row 0 starts at 70 and row 1 at 54.
    // `row` is not checked and must lie in 0 to height - 1.
    return picture.data() + kPictureHeaderSize +
           stride * static_cast<std::size_t>(pictureHeight(picture) - 1 - row);
}

const std::uint8_t* pictureRow(const Bytes& picture, std::int32_t row) {
    const std::size_t stride = pictureRowStride(pictureWidth(picture));
    return picture.data() + kPictureHeaderSize +
           stride * static_cast<std::size_t>(pictureHeight(picture) - 1 - row);
}

std::optional<ScreenRect> clipToScreen(const ScreenRect& rect, Size screen) {
    return clipToArea(rect, ScreenRect{0, 0, screen.width, screen.height});
}

std::optional<ScreenRect> clipToArea(const ScreenRect& rect, const ScreenRect& area) {
    ScreenRect r{std::max(rect.left, area.left), std::max(rect.top, area.top),
                 std::min(rect.right, area.right), std::min(rect.bottom, area.bottom)};
    // Right and bottom are exclusive, so rectangles that merely touch give nothing.
    if (r.right <= r.left || r.bottom <= r.top) return std::nullopt;
    return r;
}

}  // namespace spotwise
