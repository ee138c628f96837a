/*
 * Makes views into a caller's pixel bytes without copying them, so the bytes must outlive the
 * views. A BMP's header and length are checked before its rows are addressed, and a view can then
 * be narrowed to a box; unusable input gives an empty view.
 */
#include "finder/finder.h"

#include <algorithm>

namespace spotwise {

namespace {

// Read byte by byte because the header's fields are not aligned to four bytes.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

BgrView viewOfBmpPixels(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::size_t kHeaderSize = 54;
    if (bytes == nullptr || size < kHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return {};
    const std::uint32_t offset = le32(bytes + 10);
    const auto width = static_cast<std::int32_t>(le32(bytes + 18));
    const auto height = static_cast<std::int32_t>(le32(bytes + 22));
    // Only what the program itself writes: bottom-up, 24 bits, uncompressed.
    if (le16(bytes + 28) != 24 || le32(bytes + 30) != 0 || width <= 0 || height <= 0 ||
        offset < kHeaderSize || offset > size) {
        return {};
    }
    // Rows are padded to a multiple of four bytes: width 5 takes 15, stored as 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // Dividing avoids the overflow that stride times height could cause.
    if (stride > (size - offset) / static_cast<std::size_t>(height)) return {};
    BgrView v;
    v.width = width;
    v.height = height;
    // The file's last row is the picture's top, so the view starts there and steps backwards.
    v.rowStride = -static_cast<std::ptrdiff_t>(stride);
    v.pixels = bytes + offset + stride * static_cast<std::size_t>(height - 1);
    return v;
}

BgrView subView(BgrView view, FoundBox box) {
    if (view.pixels == nullptr || view.width <= 0 || view.height <= 0) return {};
    const std::int64_t left = std::max<std::int64_t>(box.left, 0);
    const std::int64_t top = std::max<std::int64_t>(box.top, 0);
    // Added in 64 bits, since left plus width may exceed 32. Left -3 with width 10 keeps columns 0
    // to 6.
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{box.left} + std::max(box.width, 0), view.width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{box.top} + std::max(box.height, 0), view.height);
    if (right <= left || bottom <= top) return {};
    BgrView v;
    v.pixels = view.pixels + static_cast<std::ptrdiff_t>(top) * view.rowStride +
               static_cast<std::ptrdiff_t>(left) * 3;
    v.width = static_cast<std::int32_t>(right - left);
    v.height = static_cast<std::int32_t>(bottom - top);
    v.rowStride = view.rowStride;
    return v;
}

}  // namespace spotwise
