/*
 * Copies and fills pixel rectangles and converts whole images to and from BMP bytes. Drawing and
 * filling first cut the rectangle down to the image, so an empty intersection does nothing.
 * Decoding checks the header and the data size before it allocates an image or reads a pixel, and
 * it ignores the fourth byte of 32-bit pixels.
 */
#include "platform/fake/fake_pixels.h"

#include <algorithm>

#include "platform/little_endian.h"
#include "platform/picture_bytes.h"

namespace spotwise {

void PixelImage::draw(const PixelImage& source, int x, int y) {
    draw(source, x, y, ScreenRect{0, 0, width, height});
}

void PixelImage::draw(const PixelImage& source, int x, int y, const ScreenRect& clip) {
    // The limits also keep col - x and row - y inside the source, which at() does not check. A
    // source 10 wide drawn at x = -4 fills columns 0 to 5 from source columns 4 to 9.
    const int left = std::max({clip.left, x, 0});
    const int top = std::max({clip.top, y, 0});
    const int right = std::min({clip.right, x + source.width, width});
    const int bottom = std::min({clip.bottom, y + source.height, height});
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col) set(col, row, source.at(col - x, row - y));
}

void PixelImage::fill(const ScreenRect& rect, std::uint32_t rgb) {
    const int left = std::max(rect.left, 0), right = std::min(rect.right, width);
    const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, height);
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col) set(col, row, rgb);
}

std::optional<PixelImage> decodePictureBytes(const Bytes& b) {
    if (b.size() < kPictureHeaderSize || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const std::uint32_t offset = le32(b, 10);
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    const auto rawHeight = static_cast<std::int32_t>(le32(b, 22));
    const int bits = le16(b, 28);
    if (le32(b, 14) < 40 || le32(b, 30) != 0 || (bits != 24 && bits != 32)) return std::nullopt;
    // A negative height means rows stored top to bottom; INT32_MIN is refused because negating it
    // below would overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > 65535)
        return std::nullopt;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (height > 65535) return std::nullopt;
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bits) / 8;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, giving a
    // stride of 16.
    const std::size_t stride =
        (static_cast<std::size_t>(width) * bytesPerPixel + 3) & ~std::size_t{3};
    // The offset test comes first so that the subtraction cannot wrap.
    if (offset > b.size() || (b.size() - offset) / stride < static_cast<std::size_t>(height))
        return std::nullopt;
    PixelImage image(width, height, 0);
    for (int row = 0; row < height; ++row) {
        const int stored = rawHeight > 0 ? height - 1 - row : row;
        const std::uint8_t* p = b.data() + offset + stride * static_cast<std::size_t>(stored);
        for (int col = 0; col < width; ++col, p += bytesPerPixel)
            image.set(col, row, (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]);
    }
    return image;
}

Bytes encodePictureBytes(const PixelImage& image) {
    Bytes bytes = makePictureBytes(image.width, image.height);
    if (bytes.empty()) return bytes;
    for (int row = 0; row < image.height; ++row) {
        // Fetched again for each row, because p stops after the last pixel, short of any padding.
        std::uint8_t* p = pictureRow(bytes, row);
        for (int col = 0; col < image.width; ++col) {
            const std::uint32_t rgb = image.at(col, row);
            *p++ = static_cast<std::uint8_t>(rgb);
            *p++ = static_cast<std::uint8_t>(rgb >> 8);
            *p++ = static_cast<std::uint8_t>(rgb >> 16);
        }
    }
    return bytes;
}

}  // namespace spotwise
