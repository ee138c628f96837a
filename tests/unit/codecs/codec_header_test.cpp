// A picture's header is checked against its data before any memory is taken for its pixels:
// each file below claims 16384 x 8192 pixels (the largest size the decoders accept) with data
// that could never fill it. Before the checks, each cost up to half a gigabyte before it was
// refused. The largest single allocation during the decode is what shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "hand_made_files.h"
#include "platform/host_services.h"

namespace {

std::atomic<std::size_t> largestAllocation{0};

void* allocate(std::size_t size) {
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace spotwise::test {
namespace {

constexpr std::uint32_t kHugeWidth = 16384, kHugeHeight = 8192;

void putBe16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

Bytes hugeBmp(int depth, BmpForm form) {
    Bytes file = sampleBmp(depth, form);
    put32(file, 18, kHugeWidth);
    put32(file, 22, kHugeHeight);
    return file;
}

// A real PNG header for the size, with a little deflated data.
Bytes hugePng() {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBe32(header, kHugeWidth);
    appendBe32(header, kHugeHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    appendPngChunk(png, "IHDR", header);
    Bytes raw(4096, 0);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    appendPngChunk(png, "IDAT", packed);
    appendPngChunk(png, "IEND", {});
    return png;
}

Bytes hugeTiff() {
    Bytes t = sampleTiff();
    const std::uint32_t ifd = get32(t, 4);
    const std::uint32_t entries = t[ifd] | (t[ifd + 1] << 8);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t at = ifd + 2 + 12 * i;
        const std::uint32_t tag = t[at] | (t[at + 1] << 8), type = t[at + 2] | (t[at + 3] << 8);
        if (tag != 256 && tag != 257) continue;
        const std::uint32_t value = tag == 256 ? kHugeWidth : kHugeHeight;
        if (type == 3)
            put16(t, at + 8, value);
        else
            put32(t, at + 8, value);
    }
    return t;
}

Bytes hugeGif() {
    Bytes gif = sampleGif();
    put16(gif, 6, kHugeWidth);
    put16(gif, 8, kHugeHeight);
    return gif;
}

Bytes hugeJpeg(Codecs& codecs) {
    Bytes jpeg = codecs.transcodePicture(sampleBmp24(), 2);
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            putBe16(jpeg, i + 5, kHugeHeight);
            putBe16(jpeg, i + 7, kHugeWidth);
            break;
        }
    }
    return jpeg;
}

TEST(CodecHeaders, ASizeTheDataCannotFillIsRefusedBeforeAnyPixelMemory) {
    auto codecs = makeHostCodecs();
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"uncompressed BMP", hugeBmp(24, BmpForm::Plain)},
        {"uncompressed 4-bit BMP", hugeBmp(4, BmpForm::Plain)},
        {"run-length BMP", hugeBmp(8, BmpForm::Rle)},
        {"PNG", hugePng()},
        {"uncompressed TIFF", hugeTiff()},
        {"GIF", hugeGif()},
        {"JPEG", hugeJpeg(*codecs)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty());
        largestAllocation = 0;
        EXPECT_TRUE(codecs->transcodePicture(c.file, 1).empty());
        EXPECT_LT(largestAllocation.load(), std::size_t{16} << 20);
    }
}

// The other side of the bound: a picture compressed near its format's best ratio still loads.
TEST(CodecHeaders, AHighlyCompressedPictureStillLoads) {
    constexpr std::uint32_t side = 2000;
    Bytes raw(std::size_t{side} * (1 + 3 * side), 0);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBe32(header, side);
    appendBe32(header, side);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", packed);
    appendPngChunk(png, "IEND", {});
    ASSERT_GT(raw.size() / png.size(), 500u);
    const Bytes picture = makeHostCodecs()->transcodePicture(png, 1);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(get32(picture, 18), side);
}

// Before, a scan that met an end-of-picture mark half-way was reported as success, with the rest
// of the picture grey.
TEST(CodecHeaders, AJpegWhoseScanEndsEarlyIsRefused) {
    auto codecs = makeHostCodecs();
    const Bytes jpeg = codecs->transcodePicture(quadrantsBmp(), 2);
    ASSERT_FALSE(codecs->transcodePicture(jpeg, 1).empty());
    std::size_t scan = 0;
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
    ASSERT_GT(scan, 0u);
    const std::size_t cut = scan + (jpeg.size() - scan) / 2;
    Bytes early(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
    early.insert(early.end(), {0xFF, 0xD9});
    EXPECT_TRUE(codecs->transcodePicture(early, 1).empty());
}

}  // namespace
}  // namespace spotwise::test
