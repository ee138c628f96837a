// PNG, TIFF, GIF, ICO and CUR files of the sample picture, written byte by byte here so that the
// decoders are checked against files no encoder of ours produced.
#pragma once

#include <zlib.h>

#include <string>

#include "codec_samples.h"

namespace spotwise::test {

inline void appendBe32(Bytes& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void appendPngChunk(Bytes& png, const char* type, const Bytes& data) {
    appendBe32(png, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    appendBe32(png,
               static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// 8-bit RGB, no filter.
inline Bytes samplePng() {
    Bytes raw;
    for (const auto& row : samplePixels()) {
        raw.push_back(0);
        for (const Bgr& c : row) raw.insert(raw.end(), {c[2], c[1], c[0]});
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBe32(header, kSampleWidth);
    appendBe32(header, kSampleHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", packed);
    appendPngChunk(png, "IEND", {});
    return png;
}

// Little-endian, one uncompressed RGB strip.
inline Bytes sampleTiff() {
    Bytes pixels;
    for (const auto& row : samplePixels()) {
        for (const Bgr& c : row) pixels.insert(pixels.end(), {c[2], c[1], c[0]});
    }
    const std::uint32_t entries = 9, ifdAt = 8, bitsAt = ifdAt + 2 + entries * 12 + 4;
    const std::uint32_t pixelsAt = bitsAt + 6;
    Bytes t(pixelsAt, 0);
    t[0] = 'I';
    t[1] = 'I';
    put16(t, 2, 42);
    put32(t, 4, ifdAt);
    put16(t, ifdAt, entries);
    std::size_t at = ifdAt + 2;
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                     std::uint32_t value) {
        put16(t, at, tag);
        put16(t, at + 2, type);
        put32(t, at + 4, count);
        if (type == 3 && count == 1) {
            put16(t, at + 8, value);
        } else {
            put32(t, at + 8, value);
        }
        at += 12;
    };
    entry(256, 3, 1, kSampleWidth);
    entry(257, 3, 1, kSampleHeight);
    entry(258, 3, 3, bitsAt);  // 8, 8, 8
    entry(259, 3, 1, 1);       // no compression
    entry(262, 3, 1, 2);       // RGB
    entry(273, 4, 1, pixelsAt);
    entry(277, 3, 1, 3);
    entry(278, 3, 1, kSampleHeight);
    entry(279, 4, 1, static_cast<std::uint32_t>(pixels.size()));
    put16(t, bitsAt, 8);
    put16(t, bitsAt + 2, 8);
    put16(t, bitsAt + 4, 8);
    t.insert(t.end(), pixels.begin(), pixels.end());
    return t;
}

// Four-colour GIF whose LZW stream restarts after every two pixels, so every code stays three
// bits wide and can be written without a compressor.
inline Bytes sampleGif(bool interlaced = false) {
    Bytes g = {'G', 'I', 'F', '8', '9', 'a'};
    g.insert(g.end(), {kSampleWidth, 0, kSampleHeight, 0, 0xF1, 0, 0});  // global map of 4
    for (const Bgr& c : samplePalette()) g.insert(g.end(), {c[2], c[1], c[0]});
    g.insert(g.end(), {',', 0, 0, 0, 0, kSampleWidth, 0, kSampleHeight, 0,
                       std::uint8_t(interlaced ? 0x40 : 0)});
    g.push_back(2);  // minimum code size: clear 4, end 5
    std::vector<int> order;
    if (interlaced) {
        for (int start : {0, 4, 2, 1}) {
            for (int y = start; y < kSampleHeight; y += start == 0 || start == 4 ? 8
                                                        : start == 2             ? 4
                                                                                 : 2) {
                order.push_back(y);
            }
        }
    } else {
        for (int y = 0; y < kSampleHeight; ++y) order.push_back(y);
    }
    std::vector<int> codes;
    int sinceClear = 2;
    for (int y : order) {
        for (const Bgr& c : samplePixels()[y]) {
            if (sinceClear == 2) {
                codes.push_back(4);
                sinceClear = 0;
            }
            codes.push_back(paletteIndex(c));
            ++sinceClear;
        }
    }
    codes.push_back(5);
    Bytes packed;
    std::uint32_t acc = 0;
    int bits = 0;
    for (int code : codes) {
        acc |= static_cast<std::uint32_t>(code) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.push_back(static_cast<std::uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) packed.push_back(static_cast<std::uint8_t>(acc));
    g.push_back(static_cast<std::uint8_t>(packed.size()));
    g.insert(g.end(), packed.begin(), packed.end());
    g.insert(g.end(), {0, ';'});
    return g;
}

// An icon (type 1) or cursor (type 2) whose one entry is the sample, a PNG or a 24-bit BMP with
// its mask rows; `smallFirst` puts an 8 x 8 green entry before it.
inline Bytes sampleIconFile(int type, bool pngEntry, bool smallFirst = false) {
    Bytes big;
    if (pngEntry) {
        big = samplePng();
    } else {
        const Bytes bmp = sampleBmp(24);
        big.assign(bmp.begin() + 14, bmp.end());
        put32(big, 8, 2 * kSampleHeight);
        big.resize(big.size() + 4 * kSampleHeight, 0);  // the mask: one 32-bit row per row
    }
    Bytes small(40 + 8 * 8 * 3 + 8 * 4, 0);
    put32(small, 0, 40);
    put32(small, 4, 8);
    put32(small, 8, 16);
    put16(small, 12, 1);
    put16(small, 14, 24);
    for (int i = 0; i < 64; ++i) small[40 + 3 * i + 1] = 200;  // green
    const int entries = smallFirst ? 2 : 1;
    Bytes file(6 + 16 * static_cast<std::size_t>(entries), 0);
    put16(file, 2, static_cast<std::uint32_t>(type));
    put16(file, 4, static_cast<std::uint32_t>(entries));
    auto entry = [&](std::size_t at, int w, int h, const Bytes& image) {
        file[at] = static_cast<std::uint8_t>(w);
        file[at + 1] = static_cast<std::uint8_t>(h);
        put16(file, at + 4, 1);
        put16(file, at + 6, 24);
        put32(file, at + 8, static_cast<std::uint32_t>(image.size()));
        put32(file, at + 12, static_cast<std::uint32_t>(file.size()));
        file.insert(file.end(), image.begin(), image.end());
    };
    if (smallFirst) {
        entry(6, 8, 8, small);
        // The directory claims 16 x 16 for the sample, so that it is the larger entry.
        entry(22, 16, 16, big);
    } else {
        entry(6, kSampleWidth, kSampleHeight, big);
    }
    return file;
}

// 32 x 32 in four flat quadrants, each a whole number of JPEG blocks.
inline Bytes quadrantsBmp() {
    const int w = 32, h = 32;
    const std::size_t stride = 96;
    Bytes file = sampleBmp(24);
    file.resize(54);
    put32(file, 18, w);
    put32(file, 22, h);
    put32(file, 34, static_cast<std::uint32_t>(stride * h));
    file.resize(54 + stride * h);
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Bgr c = quadrantColour(x, h - 1 - y);
            std::copy(c.begin(), c.end(),
                      file.begin() + static_cast<std::ptrdiff_t>(54 + y * stride + 3 * x));
        }
    }
    return file;
}

}  // namespace spotwise::test
