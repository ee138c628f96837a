// Little-endian header fields of a BMP file and the row arithmetic of 24-bit pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/bytes.h"
#include "platform/little_endian.h"

namespace spotwise {

constexpr std::size_t kBmpHeadersSize = 54;
constexpr std::size_t kFileSizeField = 2;
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kDepthField = 28;
constexpr std::size_t kImageSizeField = 34;

// A field past the end of the array reads as 0.
inline std::int32_t readLe32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(le32(bytes, at));
}

inline void writeLe32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    putLe32(bytes, at, v);
}

// 0 if 3 * width is a multiple of 4, else what makes it one.
inline std::int32_t rowPaddingFor(std::int32_t width) {
    return static_cast<std::int32_t>((4u - ((3u * static_cast<std::uint32_t>(width)) & 3u)) & 3u);
}

// 3 * width + padding, for width >= 0.
inline std::int64_t paddedRowBytes(std::int32_t width) {
    return 3 * static_cast<std::int64_t>(width) + rowPaddingFor(width);
}

// The largest file the 32-bit size fields can describe.
constexpr std::int64_t kMaxBmpFileSize = std::numeric_limits<std::int32_t>::max();

}  // namespace spotwise
