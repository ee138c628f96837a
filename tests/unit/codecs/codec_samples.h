// Sample pictures written by hand in every BMP form, and a reader for what the codecs return.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace spotwise::test {

using Bgr = std::array<std::uint8_t, 3>;

// 5 x 3 pixels (odd width, so rows carry padding), four colours, row 0 at the top.
inline const std::vector<std::vector<Bgr>>& samplePixels() {
    // Channels run blue, green, red, the order a 24-bit BMP stores them, so r has its 255 last and
    // b has it first.
    static const Bgr k{0, 0, 0}, w{255, 255, 255}, r{0, 0, 255}, b{255, 0, 0};
    static const std::vector<std::vector<Bgr>> rows = {
        {k, w, r, b, k},
        {w, w, k, r, b},
        {b, r, w, k, k},
    };
    return rows;
}
inline constexpr int kSampleWidth = 5;
inline constexpr int kSampleHeight = 3;
inline const std::vector<Bgr>& samplePalette() {
    // The position of a colour here is the value written for it in indexed files: black 0, white
    // 1, red 2, blue 3. Reordering the entries changes the bytes of those files.
    static const std::vector<Bgr> palette = {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 0, 0}};
    return palette;
}
inline int paletteIndex(const Bgr& c) {
    const auto& p = samplePalette();
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == c) return static_cast<int>(i);
    }
    // A colour that is not in the palette comes back as 0, the same answer as black, so a caller
    // cannot tell the two apart.
    return 0;
}

inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    // at() throws when the offset lies outside the buffer, so the buffer must have its full size
    // before any field is written. Bits of v above the low 16 are dropped.
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
inline std::uint32_t get32(const Bytes& b, std::size_t at) {
    // There is no range check here: at + 3 must lie inside b. The top byte is widened to unsigned
    // first because shifting an int by 24 could reach its sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// At 16 bits BitFields565 packs five, six and five bits. At 32 bits it keeps whole bytes and only
// swaps red and blue, described by masks.
enum class BmpForm { Plain, TopDown, Rle, BitFields565 };

// The sample as a BMP file of the given depth and form (RLE only at 4 and 8 bits, bit fields
// only at 16 and 32).
inline Bytes sampleBmp(int depth, BmpForm form = BmpForm::Plain) {
    const int w = kSampleWidth, h = kSampleHeight;
    const bool indexed = depth <= 8;
    // Four bytes for each of the 2^depth entries: 64 at 4 bits, 1024 at 8 bits. The table has full
    // size although the sample uses four colours.
    const std::size_t paletteBytes = indexed ? 4u << depth : 0;
    const std::size_t masksBytes = form == BmpForm::BitFields565 ? 12 : 0;
    // 54 is the 14-byte file header plus the 40-byte info header. An 8-bit file has its pixels at
    // 54 + 1024 = 1078, a 16-bit file with masks at 66.
    const std::size_t dataAt = 54 + masksBytes + paletteBytes;
    // Rows are rounded up to whole 32-bit units. Five pixels of 24 bits are 120 bits, so (120 +
    // 31) / 32 = 4 units, 16 bytes, of which the last is padding.
    const std::size_t stride = ((static_cast<std::size_t>(w) * depth + 31) / 32) * 4;
    Bytes data;
    auto rowOf = [&](int stored) {  // stored row 0 at the bottom unless top-down
        return samplePixels()[form == BmpForm::TopDown ? stored : h - 1 - stored];
    };
    if (form == BmpForm::Rle) {
        for (int y = 0; y < h; ++y) {
            // rowOf returns a copy of the row; binding it to a const reference keeps that copy
            // alive for the whole iteration.
            const auto& row = rowOf(y);
            if (depth == 8) {
                // One absolute run of the first three pixels, then single-pixel encoded runs.
                data.insert(data.end(), {0, 3});
                for (int x = 0; x < 3; ++x)
                    data.push_back(static_cast<std::uint8_t>(paletteIndex(row[x])));
                data.push_back(0);  // pad the absolute run to 16 bits
                for (int x = 3; x < w; ++x)
                    data.insert(data.end(), {1, std::uint8_t(paletteIndex(row[x]))});
            } else {
                // A run holds up to two pixels, the left one in the high four bits. The bottom row
                // has indices 3, 2, 1, 0, 0 and becomes 2 0x32, 2 0x10, 1 0x00; the odd last pixel
                // gets a count of 1.
                for (int x = 0; x < w; x += 2) {
                    const int count = std::min(2, w - x);
                    const int hi = paletteIndex(row[x]);
                    const int lo = count > 1 ? paletteIndex(row[x + 1]) : 0;
                    data.insert(data.end(), {std::uint8_t(count), std::uint8_t(hi << 4 | lo)});
                }
            }
            // A zero count followed by 0 ends the row; followed by 1, after the last row, it ends
            // the picture.
            data.insert(data.end(), {0, 0});
        }
        data.insert(data.end(), {0, 1});
    } else {
        // The zero fill is needed because indexed pixels are OR-ed into their bytes, and it also
        // leaves the row padding at zero.
        data.assign(stride * h, 0);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* out = data.data() + y * stride;
            const auto& row = rowOf(y);
            for (int x = 0; x < w; ++x) {
                const Bgr c = row[x];
                switch (depth) {
                    case 1:
                    case 4:
                    case 8: {
                        const int perByte = 8 / depth;
                        // The leftmost pixel takes the highest bits. At 4 bits, x = 0 gives a
                        // shift of 4 and x = 1 a shift of 0; at 1 bit, x = 4 gives 3.
                        const int shift = 8 - depth * (1 + x % perByte);
                        // The mask keeps an index within its own bits. At depth 1 only the lowest
                        // bit survives, so red (2) is stored as 0 and blue (3) as 1.
                        out[x / perByte] |= static_cast<std::uint8_t>(
                            (paletteIndex(c) & ((1 << depth) - 1)) << shift);
                        break;
                    }
                    case 16: {
                        std::uint32_t v;
                        if (form == BmpForm::BitFields565) {
                            v = (c[2] >> 3) << 11 | (c[1] >> 2) << 5 | (c[0] >> 3);
                        } else {
                            // Without masks a 16-bit pixel has five bits per channel and its top
                            // bit stays clear: pure red is 31 << 10 = 0x7C00, against 0xF800 in
                            // the 565 form.
                            v = (c[2] >> 3) << 10 | (c[1] >> 3) << 5 | (c[0] >> 3);
                        }
                        out[2 * x] = static_cast<std::uint8_t>(v);
                        out[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                        break;
                    }
                    case 24:
                        std::copy(c.begin(), c.end(), out + 3 * x);
                        break;
                    case 32:
                        if (form == BmpForm::BitFields565) {  // red in the low byte here
                            out[4 * x] = c[2];
                            out[4 * x + 1] = c[1];
                            out[4 * x + 2] = c[0];
                        } else {
                            std::copy(c.begin(), c.end(), out + 4 * x);
                        }
                        out[4 * x + 3] = 0xFF;
                        break;
                }
            }
        }
    }
    // Header fields that are not written below stay zero.
    Bytes file(dataAt + data.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    put32(file, 10, static_cast<std::uint32_t>(dataAt));
    put32(file, 14, 40);
    put32(file, 18, w);
    // A negative height marks the rows as stored top first, which is what rowOf delivered for
    // TopDown.
    put32(file, 22, static_cast<std::uint32_t>(form == BmpForm::TopDown ? -h : h));
    put16(file, 26, 1);
    put16(file, 28, static_cast<std::uint32_t>(depth));
    const std::uint32_t compression =
        form == BmpForm::Rle ? (depth == 8 ? 1 : 2) : (form == BmpForm::BitFields565 ? 3 : 0);
    put32(file, 30, compression);
    put32(file, 34, static_cast<std::uint32_t>(data.size()));
    // The masks stand in the order red, green, blue and must agree with the way the pixels were
    // packed above.
    if (form == BmpForm::BitFields565) {
        if (depth == 16) {
            put32(file, 54, 0xF800);
            put32(file, 58, 0x07E0);
            put32(file, 62, 0x001F);
        } else {
            put32(file, 54, 0x0000FF);
            put32(file, 58, 0x00FF00);
            put32(file, 62, 0xFF0000);
        }
    }
    for (std::size_t i = 0; indexed && i < samplePalette().size(); ++i) {
        const Bgr c = samplePalette()[i];
        std::copy(c.begin(), c.end(),
                  file.begin() + static_cast<std::ptrdiff_t>(54 + masksBytes + 4 * i));
    }
    // This copy has to come after the palette loop. At depth 1 the four entries reach offset 70
    // while the pixels start at 62, so the pixels must be written last.
    std::copy(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(dataAt));
    return file;
}

inline Bytes sampleBmp24() {
    return sampleBmp(24);
}

// Colours of the 32 x 32 quadrants picture, (x, y) with y = 0 the top row.
inline Bgr quadrantColour(int x, int y) {
    static const Bgr colours[4] = {{40, 80, 200}, {200, 200, 200}, {30, 160, 60}, {180, 60, 90}};
    // Both coordinates must be 0 to 31. (20, 5) gives index 1, the top right quadrant, and (3, 17)
    // gives 2, the bottom left.
    return colours[(y / 16) * 2 + x / 16];
}

// Pixel (x, y), y = 0 the top row, of a BMP file of 8, 24 or 32 bits without compression.
inline Bgr bmpPixel(const Bytes& file, int x, int y) {
    const std::uint32_t dataAt = get32(file, 10);
    const auto w = static_cast<std::int32_t>(get32(file, 18));
    const auto h = static_cast<std::int32_t>(get32(file, 22));
    const int depth = file[28];
    const std::size_t stride = ((static_cast<std::size_t>(w) * depth + 31) / 32) * 4;
    // With a positive height the top row is stored last: for h = 3, y = 0 reads stored row 2.
    const int stored = h > 0 ? h - 1 - y : y;
    const std::uint8_t* p = file.data() + dataAt + stored * stride + x * depth / 8;
    if (depth == 8) {
        // The palette follows the info header, whose own length is read from offset 14, so a
        // longer header is stepped over too.
        const std::uint8_t* entry = file.data() + 14 + get32(file, 14) + 4 * p[0];
        return {entry[0], entry[1], entry[2]};
    }
    return {p[0], p[1], p[2]};
}

// The file is the sample, each byte within `tolerance`.
inline void expectSamplePixels(const Bytes& file, int tolerance) {
    // A failed ASSERT leaves only this helper; the calling test goes on. The 54 bytes cover the
    // header fields read here.
    ASSERT_GE(file.size(), 54u);
    ASSERT_EQ(file[0], 'B');
    ASSERT_EQ(static_cast<std::int32_t>(get32(file, 18)), kSampleWidth);
    ASSERT_EQ(std::abs(static_cast<std::int32_t>(get32(file, 22))), kSampleHeight);
    for (int y = 0; y < kSampleHeight; ++y) {
        for (int x = 0; x < kSampleWidth; ++x) {
            const Bgr got = bmpPixel(file, x, y), want = samplePixels()[y][x];
            for (int c = 0; c < 3; ++c) {
                EXPECT_LE(std::abs(got[c] - want[c]), tolerance) << "pixel " << x << "," << y;
            }
        }
    }
}

}  // namespace spotwise::test
