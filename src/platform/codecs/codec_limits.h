// Bounds that keep a hostile picture from making the decoders allocate without limit. Every
// decoder checks a picture's header against them before it takes any memory for the pixels.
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

// The most a compressed format can give per byte of input at its best, so that a header whose
// size no data of this length could fill is refused before anything is allocated. Each is the
// format's real ceiling, never a guess of what files usually reach.
namespace best_ratio {
// Deflate (PNG, TIFF): a 258-byte match in about two bits, 1032:1 counted in output bytes.
inline constexpr std::int64_t kDeflate = 1032;
// LZW (GIF, TIFF): a 12-bit code stands for a string of at most 4096 values; in output values
// (GIF pixels, TIFF bytes).
inline constexpr std::int64_t kLzw = 4096 * 8 / 12 + 1;
// PackBits (TIFF): 2 bytes repeat one byte 128 times.
inline constexpr std::int64_t kPackBits = 64;
// Huffman-coded JPEG: every 8 x 8 block of every component costs at least one bit (its DC
// code), so 8 blocks per byte; in a TIFF, whose first component is never subsampled, 512
// pixels per byte.
inline constexpr std::int64_t kJpegHuffmanBlocks = 8;
inline constexpr std::int64_t kJpegHuffman = 64 * kJpegHuffmanBlocks;
// Run-length BMP: a 2-byte run paints at most 255 pixels of a row (pixels of width per byte),
// and a 4-byte jump moves at most 255 rows (rows per byte).
inline constexpr std::int64_t kRunLengthWidth = 128;
inline constexpr std::int64_t kRunLengthRows = 64;
}  // namespace best_ratio

// Whether `output` units can come out of `input` bytes at `ratio` units per byte at best.
inline bool reachableFrom(std::int64_t input, std::int64_t output, std::int64_t ratio) {
    return input >= 0 && output >= 0 && output / ratio <= input;
}

}  // namespace spotwise
