// The PNG and TIFF decoders read the usual forms straight from the stored rows. Whatever the
// form, the bytes must be those that libpng's simplified interface and libtiff's RGBA interface
// give (alpha dropped, bottom row first), and a file that either refuses stays refused.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hand_made_files.h"
#include "platform/codecs/picture_decoders.h"
#include "platform/picture_bytes.h"

namespace spotwise::test {
namespace {

constexpr int kWidth = 37, kHeight = 23;

Bytes noise(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<std::uint8_t>(random());
    return b;
}

// Pixels of a kWidth x kHeight picture in the picture bytes' own form.
std::optional<Bytes> toPicture(const Bytes& topDown, int channels, int blue, int red) {
    Bytes out = makePictureBytes(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = pictureRow(out, y);
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = topDown.data() + (y * kWidth + x) * channels;
            row[3 * x] = p[blue];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[red];
        }
    }
    return out;
}

// --- PNG ---

Bytes writePng(png_uint_32 format, const Bytes& samples) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = format;
    png_alloc_size_t size = 0;
    png_image_write_get_memory_size(image, size, 0, samples.data(), 0, nullptr);
    Bytes out(size);
    EXPECT_TRUE(
        png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// An 8-bit file of `channels` (3: RGB, 4: RGBA) written by hand, with no colour chunk but the
// given gAMA, if any; rows unfiltered.
Bytes handMadePng(int channels, const Bytes& samples, std::optional<std::uint32_t> gamma) {
    Bytes raw;
    const auto rowBytes = static_cast<std::size_t>(kWidth * channels);
    for (std::size_t y = 0; y < kHeight; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), samples.begin() + static_cast<long>(y * rowBytes),
                   samples.begin() + static_cast<long>((y + 1) * rowBytes));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBe32(header, kWidth);
    appendBe32(header, kHeight);
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    appendPngChunk(png, "IHDR", header);
    if (gamma) {
        Bytes value;
        appendBe32(value, *gamma);
        appendPngChunk(png, "gAMA", value);
    }
    appendPngChunk(png, "IDAT", packed);
    appendPngChunk(png, "IEND", {});
    return png;
}

std::optional<Bytes> simplifiedRead(const Bytes& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
    image.format = PNG_FORMAT_BGRA;
    Bytes bgra(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) return std::nullopt;
    return toPicture(bgra, 4, 0, 2);
}

TEST(DirectRead, PngOfEveryFormMatchesTheSimplifiedInterface) {
    const Bytes samples = noise(kWidth * kHeight * 3, 1);
    const Bytes rgb = handMadePng(3, samples, std::nullopt);
    Bytes crcBroken = rgb;
    crcBroken[crcBroken.size() - 20] ^= 0x40;  // inside the compressed rows
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"RGB", rgb},
        {"RGBA", handMadePng(4, noise(kWidth * kHeight * 4, 2), std::nullopt)},
        {"RGB with sRGB", writePng(PNG_FORMAT_RGB, samples)},
        {"grey", writePng(PNG_FORMAT_GRAY, noise(kWidth * kHeight, 3))},
        {"16-bit linear", writePng(PNG_FORMAT_LINEAR_RGB, noise(kWidth * kHeight * 6, 4))},
        // A stated gamma of 1.0 is corrected to sRGB; sRGB's own gamma is not.
        {"gamma 1.0", handMadePng(3, samples, 100000)},
        {"gamma of sRGB", handMadePng(3, samples, 45455)},
        {"truncated", Bytes(rgb.begin(), rgb.begin() + static_cast<long>(rgb.size() / 2))},
        {"damaged rows", crcBroken},
    };
    for (const auto& c : cases) {
        const auto expected = simplifiedRead(c.file);
        EXPECT_EQ(decodePng(c.file, CodecLimits{}), expected) << c.name;
    }
    // The cases above do what they say: a gamma of 1.0 changes the bytes, damage is refused.
    EXPECT_NE(simplifiedRead(cases[5].file), simplifiedRead(rgb));
    EXPECT_FALSE(simplifiedRead(crcBroken));
}

}  // namespace
}  // namespace spotwise::test
