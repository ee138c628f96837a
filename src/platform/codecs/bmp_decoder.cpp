// BMP files of every depth: 1, 4 and 8 bits through a colour table (uncompressed, RLE4, RLE8),
// 16 and 32 bits with default or bit-field masks, 24 bits; bottom-up and top-down; the old
// 12-byte core header and the 40- to 124-byte info headers.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/codecs/picture_decoders.h"
#include "platform/little_endian.h"
#include "platform/picture_bytes.h"

namespace spotwise {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

struct Colour {
    std::uint8_t blue = 0, green = 0, red = 0;
};

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The shift is the position of the lowest set bit and the width is the number of set bits:
    // 0x07E0 gives shift 5 and 6 bits. A zero mask leaves both at 0, and the channel then reads as
    // 0.
    explicit Channel(std::uint32_t m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        bits = std::min(std::popcount(m >> shift), 32 - shift);
    }
    // Channels of eight bits or more keep their top eight. Narrower ones are scaled with rounding,
    // so the highest value becomes exactly 255: for 5 bits, 16 gives (16 * 255 + 15) / 31 = 132.
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        const std::uint64_t v = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
        const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};

struct Header {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: top-down
    std::uint32_t depth = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
    std::size_t paletteAt = 0;
    std::size_t paletteEntryBytes = 4;
};

// Reads either header form into one Header, so that the later steps need not know which it was.
// The size field alone decides the form; a size that is neither 12 nor within 40 to 124 is
// refused. Whether depth and compression fit together is left to validCombination.
std::optional<Header> readHeader(const Bytes& b) {
    Header h;
    h.size = le32(b, 14);
    if (h.size == 12) {
        h.width = le16(b, 18);
        h.height = static_cast<std::int16_t>(le16(b, 20));
        h.depth = le16(b, 24);
        // Colour table entries after a core header have three bytes; those after the longer
        // headers have a fourth, which readPalette steps over.
        h.paletteEntryBytes = 3;
    } else if (h.size >= 40 && h.size <= 124) {
        h.width = static_cast<std::int32_t>(le32(b, 18));
        h.height = static_cast<std::int32_t>(le32(b, 22));
        h.depth = le16(b, 28);
        h.compression = le32(b, 30);
        h.coloursUsed = le32(b, 46);
    } else {
        return std::nullopt;
    }
    if (b.size() < 14 + h.size) return std::nullopt;
    h.paletteAt = 14 + h.size;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        // The masks follow a plain 40-byte header; longer headers hold them in the same place.
        h.masks = {le32(b, 54), le32(b, 58), le32(b, 62)};
        // Only after a 40-byte header do the masks lie outside the header, so the colour table
        // moves behind them: to byte 66 after three masks, or 70 when a fourth follows.
        if (h.size == 40) h.paletteAt += h.compression == kAlphaBitFields ? 16 : 12;
    } else if (h.depth == 16) {
        // Without masks of its own, a 16-bit pixel holds five bits per channel and its top bit is
        // ignored; in the 32-bit case below, the top byte is.
        h.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (h.depth == 32) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    return h;
}

// The decoding steps rely on this check: run-length data has 4 or 8 bits per pixel, and each
// accepted depth has a case in decodeBmp's pixel switch. It also keeps out a depth of 0, by which
// that code would divide.
bool validCombination(const Header& h) {
    switch (h.compression) {
        case kRgb:
            return h.depth == 1 || h.depth == 4 || h.depth == 8 || h.depth == 16 || h.depth == 24 ||
                   h.depth == 32;
        case kRle8:
            return h.depth == 8;
        case kRle4:
            return h.depth == 4;
        case kBitFields:
        case kAlphaBitFields:
            return h.depth == 16 || h.depth == 32;
        default:
            return false;
    }
}

// The result has 256 entries whatever the file supplies, with black for the missing ones, so that
// an index of up to eight bits can't read outside it.
std::array<Colour, 256> readPalette(const Bytes& b, const Header& h) {
    std::array<Colour, 256> palette{};
    if (h.depth > 8) return palette;
    // A count of 0 in the header means a full table: 16 colours at 4 bits. The count comes from
    // the file and may be huge, hence the cap below.
    std::size_t count = h.coloursUsed != 0 ? h.coloursUsed : (std::size_t{1} << h.depth);
    count = std::min<std::size_t>(count, 256);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = h.paletteAt + i * h.paletteEntryBytes;
        // A table cut short by the end of the file isn't an error; the remaining colours stay
        // black. Three bytes are enough for the test because a fourth is never read.
        if (at + 3 > b.size()) break;
        palette[i] = Colour{b[at], b[at + 1], b[at + 2]};
    }
    return palette;
}

// Run-length data into one palette index per pixel, stored rows from the first (bottom) up.
// False when the data ends before its end-of-picture mark and before the last row.
bool expandRunLengths(const Bytes& b, std::size_t pos, const Header& h, std::int64_t rows,
                      std::vector<std::uint8_t>& indices) {
    const bool four = h.compression == kRle4;
    const std::int64_t width = h.width;
    std::int64_t x = 0, y = 0;
    auto put = [&](std::uint8_t index) {
        // Pixels outside the picture are dropped while x still advances. Literal runs and jumps
        // can go past the right edge, and this test is what keeps them from writing outside the
        // indices.
        if (x < width && y < rows) indices[static_cast<std::size_t>(y * width + x)] = index;
        ++x;
    };
    while (y < rows) {
        if (pos + 2 > b.size()) return false;
        const std::uint8_t count = b[pos], code = b[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < width; ++i) {
                // A 4-bit run alternates between the two halves of its code byte, high half first:
                // count 5 with code 0x3A gives 3, A, 3, A, 3.
                put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? code >> 4 : code & 0x0F) : code);
            }
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            // The end-of-picture mark may come early; pixels not reached keep the index they had
            // on entry.
            return true;
        } else if (code == 2) {
            if (pos + 2 > b.size()) return false;
            // The jump is relative to the current position, and the skipped pixels keep their
            // index. If it takes y to the last row or beyond, the loop ends and the data counts as
            // complete.
            x += b[pos];
            y += b[pos + 1];
            pos += 2;
        } else {
            // Codes 3 to 255 announce that many literal pixels. Five 4-bit pixels take 3 bytes,
            // and pos then moves on by 4 because of the padding. Should the padding pass the end
            // of the data, the check at the top of the loop catches it.
            const std::size_t dataBytes = four ? (code + 1u) / 2u : code;
            if (pos + dataBytes > b.size()) return false;
            for (int i = 0; i < code; ++i) {
                const std::uint8_t byte = b[pos + (four ? i / 2 : i)];
                put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
            }
            pos += (dataBytes + 1) & ~std::size_t{1};  // runs are padded to 16 bits
        }
    }
    return true;
}

}  // namespace

std::optional<Bytes> decodeBmp(const Bytes& b, const CodecLimits& limits) {
    // 26 bytes are the 14-byte file header and the smallest picture header, the 12-byte one.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const auto header = readHeader(b);
    if (!header || !validCombination(*header)) return std::nullopt;
    const Header& h = *header;
    // The height is held in 64 bits, so even the lowest 32-bit value can be negated without
    // overflow.
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    // This comes before the stride and size sums below, which need a positive width and a bounded
    // number of rows.
    if (!withinLimits(limits, h.width, rows)) return std::nullopt;
    const bool topDown = h.height < 0;
    const std::size_t dataAt = le32(b, 10);
    if (dataAt >= b.size()) return std::nullopt;

    // The header is checked against the data before any pixel memory is taken: uncompressed rows
    // must be in the file, run-length data must be able to reach the last row and column.
    const bool runLengths = h.compression == kRle4 || h.compression == kRle8;
    const auto dataBytes = static_cast<std::int64_t>(b.size() - dataAt);
    // Stored rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 120 bits, and
    // (120 + 31) / 32 * 4 gives 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(h.width) * h.depth + 31) / 32) * 4;
    if (runLengths ? !reachableFrom(dataBytes, h.width, best_ratio::kRunLengthWidth) ||
                         !reachableFrom(dataBytes, rows, best_ratio::kRunLengthRows)
                   : stride * static_cast<std::size_t>(rows) > b.size() - dataAt)
        return std::nullopt;

    const auto palette = readPalette(b, h);
    Bytes out =
        makePictureBytes(static_cast<std::int32_t>(h.width), static_cast<std::int32_t>(rows));
    const auto width = static_cast<std::size_t>(h.width);
    auto outRow = [&](std::int64_t stored) {
        // Stored row 0 is the bottom row unless the height is negative.
        const auto screenRow = static_cast<std::int32_t>(topDown ? stored : rows - 1 - stored);
        return pictureRow(out, screenRow);
    };

    if (runLengths) {
        // The indices start at 0, so pixels that the run-length data skips or never reaches show
        // palette entry 0.
        std::vector<std::uint8_t> indices(width * static_cast<std::size_t>(rows), 0);
        if (!expandRunLengths(b, dataAt, h, rows, indices)) return std::nullopt;
        for (std::int64_t y = 0; y < rows; ++y) {
            std::uint8_t* dst = outRow(y);
            const std::uint8_t* src = indices.data() + static_cast<std::size_t>(y) * width;
            for (std::size_t x = 0; x < width; ++x) {
                const Colour c = palette[src[x]];
                dst[3 * x] = c.blue;
                dst[3 * x + 1] = c.green;
                dst[3 * x + 2] = c.red;
            }
        }
        return out;
    }

    // At depths of 8 or less and at 24 the channels go unused; only the 16- and 32-bit cases below
    // call them.
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
    for (std::int64_t y = 0; y < rows; ++y) {
        const std::uint8_t* src = b.data() + dataAt + static_cast<std::size_t>(y) * stride;
        std::uint8_t* dst = outRow(y);
        switch (h.depth) {
            case 1:
            case 4:
            case 8: {
                const unsigned perByte = 8 / h.depth;
                const unsigned mask = (1u << h.depth) - 1;
                for (std::size_t x = 0; x < width; ++x) {
                    // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0
                    // shifts by 4 and x = 1 by 0; at 1 bit, x = 0 shifts by 7.
                    const unsigned shift = 8 - h.depth * (1 + static_cast<unsigned>(x % perByte));
                    const Colour c = palette[(src[x / perByte] >> shift) & mask];
                    dst[3 * x] = c.blue;
                    dst[3 * x + 1] = c.green;
                    dst[3 * x + 2] = c.red;
                }
                break;
            }
            case 16:
                for (std::size_t x = 0; x < width; ++x) {
                    const std::uint32_t p = src[2 * x] | (src[2 * x + 1] << 8);
                    dst[3 * x] = blue(p);
                    dst[3 * x + 1] = green(p);
                    dst[3 * x + 2] = red(p);
                }
                break;
            case 24:
                // The file already stores blue, green, red, so the row is copied as it is, without
                // its padding.
                std::copy(src, src + 3 * width, dst);
                break;
            case 32:
                for (std::size_t x = 0; x < width; ++x) {
                    // The fourth byte is made unsigned before the shift, because moving it into
                    // the top bit of a signed int could overflow.
                    const std::uint32_t p = src[4 * x] | (src[4 * x + 1] << 8) |
                                            (src[4 * x + 2] << 16) |
                                            (static_cast<std::uint32_t>(src[4 * x + 3]) << 24);
                    dst[3 * x] = blue(p);
                    dst[3 * x + 1] = green(p);
                    dst[3 * x + 2] = red(p);
                }
                break;
        }
    }
    return out;
}

}  // namespace spotwise
