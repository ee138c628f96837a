// The one bounds check of a pixel operation: where the rows lie inside the held file, checked
// once before the loops so that the loops themselves need no checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

namespace spotwise {

struct PixelRows {
    std::ptrdiff_t first = 0;   // offset of stored row 0
    std::ptrdiff_t stride = 0;  // bytes from one stored row to the next
    int width = 0;
    int height = 0;

    std::uint8_t* row(Bytes& bytes, int y) const { return bytes.data() + first + y * stride; }
    const std::uint8_t* row(const Bytes& bytes, int y) const {
        return bytes.data() + first + y * stride;
    }
};

// The rows of a width x height picture whose stored row 0 starts at `offset` and whose rows are
// `stride` bytes apart, when `rowBytes` bytes from the start of every row lie inside `bytes`
// (rowBytes defaults to the row's 3 * width pixel bytes). Nothing for an empty picture, one
// that reaches outside the array or one whose rows overlap.
inline std::optional<PixelRows> checkedRows(const Bytes& bytes, std::int64_t offset,
                                            std::int64_t stride, std::int32_t width,
                                            std::int32_t height,
                                            std::optional<std::int64_t> rowBytes = std::nullopt) {
    if (width <= 0 || height <= 0 || offset < 0) return std::nullopt;
    const std::int64_t pixelBytes = 3 * static_cast<std::int64_t>(width);
    const std::int64_t touched = rowBytes.value_or(pixelBytes);
    if (touched < 0) return std::nullopt;
    // Overlapping rows would let a tiny array claim billions of rows (a stride of 0 repeats one
    // row): the work of an operation stays bounded by the array's size only if rows are apart.
    if (height > 1 && (stride < 0 ? -stride : stride) < pixelBytes) return std::nullopt;
    const std::int64_t last = offset + (static_cast<std::int64_t>(height) - 1) * stride;
    const std::int64_t lowest = last < offset ? last : offset;
    const std::int64_t highest = last < offset ? offset : last;
    if (lowest < 0 || highest + touched > static_cast<std::int64_t>(bytes.size())) {
        return std::nullopt;
    }
    return PixelRows{static_cast<std::ptrdiff_t>(offset), static_cast<std::ptrdiff_t>(stride),
                     width, height};
}

}  // namespace spotwise
