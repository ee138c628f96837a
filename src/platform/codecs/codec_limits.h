// Bounds that keep a hostile picture from making the decoders allocate without limit.
#pragma once

#include <cstdint>

namespace spotwise {

struct CodecLimits {
    // Pictures with more pixels are refused (2^27: 16384 x 8192), which also keeps every
    // 24-bit result well inside the 32-bit size fields of a BMP file.
    std::int64_t maxPixels = std::int64_t{1} << 27;
};

inline bool withinLimits(const CodecLimits& limits, std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= limits.maxPixels && height <= limits.maxPixels &&
           width * height <= limits.maxPixels;
}

}  // namespace spotwise
