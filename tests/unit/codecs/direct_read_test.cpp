// The PNG and TIFF decoders read the usual forms straight from the stored rows. Whatever the
// form, the bytes must be those that libpng's simplified interface and libtiff's RGBA interface
// give (alpha dropped, bottom row first), and a file that either refuses stays refused.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hand_made_files.h"
#include "platform/codecs/picture_decoders.h"
#include "platform/picture_bytes.h"

namespace spotwise::test {
namespace {

// An RGB row takes 37 * 3 = 111 bytes, which is no multiple of four, so rows that are mistakenly
// read without regard to padding would show up as shifted pixels.
constexpr int kWidth = 37, kHeight = 23;

// The same seed gives the same bytes on every run, so a mismatch can be reproduced. Only the low
// byte of each random number is kept.
Bytes noise(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<std::uint8_t>(random());
    return b;
}

// Pixels of a kWidth x kHeight picture in the picture bytes' own form.
std::optional<Bytes> toPicture(const Bytes& topDown, int channels, int blue, int red) {
    // The tests compare whole buffers, so the reference starts from makePictureBytes and its
    // header and row padding take part in the comparison as well.
    Bytes out = makePictureBytes(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = pictureRow(out, y);
        for (int x = 0; x < kWidth; ++x) {
            // Green is the middle channel in both RGB and BGR order, so only the places of blue
            // and red are parameters.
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
    // libpng requires the structure to be cleared and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = format;
    png_alloc_size_t size = 0;
    // This macro runs the writer without a buffer to learn the size, and takes the image by name
    // rather than by address. The real write then updates size to the bytes produced, and the
    // buffer is cut to that. A row stride of 0 means tightly packed rows.
    png_image_write_get_memory_size(image, size, 0, samples.data(), 0, nullptr);
    Bytes out(size);
    EXPECT_TRUE(
        png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// An 8-bit file of `channels` (3: RGB, 4: RGBA) written by hand, with no colour chunk but the
// given gAMA, if any, and a tRNS chunk if asked; rows unfiltered.
Bytes handMadePng(int channels, const Bytes& samples, std::optional<std::uint32_t> gamma,
                  bool colourKey = false) {
    Bytes raw;
    const auto rowBytes = static_cast<std::size_t>(kWidth * channels);
    for (std::size_t y = 0; y < kHeight; ++y) {
        // Each PNG row starts with a filter byte, and 0 means unfiltered. For RGB that makes 23
        // rows of 1 + 111 bytes, 2576 in all.
        raw.push_back(0);
        raw.insert(raw.end(), samples.begin() + static_cast<long>(y * rowBytes),
                   samples.begin() + static_cast<long>((y + 1) * rowBytes));
    }
    // compressBound gives the worst case for the buffer; compress replaces packedSize with the
    // real length.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBe32(header, kWidth);
    appendBe32(header, kHeight);
    // Bit depth 8, then colour type 2 for RGB or 6 for RGBA, then the standard compression and
    // filter methods and no interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    appendPngChunk(png, "IHDR", header);
    // gAMA holds the gamma times 100000, so 100000 means 1.0. It has to stand before the IDAT
    // chunk, as does tRNS.
    if (gamma) {
        Bytes value;
        appendBe32(value, *gamma);
        appendPngChunk(png, "gAMA", value);
    }
    // tRNS stores 16 bits per channel, high byte first, even in an 8-bit file, hence the zero
    // before each sample.
    if (colourKey) appendPngChunk(png, "tRNS", {0, samples[0], 0, samples[1], 0, samples[2]});
    appendPngChunk(png, "IDAT", packed);
    appendPngChunk(png, "IEND", {});
    return png;
}

// Returns nothing when either step fails, so a refusal can be compared directly with the decoder's
// own empty result.
std::optional<Bytes> simplifiedRead(const Bytes& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
    // The format is chosen between the two calls because the first one fills it in from the file.
    // Asking for alpha keeps libpng from compositing transparent pixels onto a background;
    // toPicture then drops the alpha byte.
    image.format = PNG_FORMAT_BGRA;
    Bytes bgra(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) return std::nullopt;
    return toPicture(bgra, 4, 0, 2);
}

TEST(DirectRead, PngOfEveryFormMatchesTheSimplifiedInterface) {
    const Bytes samples = noise(kWidth * kHeight * 3, 1);
    const Bytes rgb = handMadePng(3, samples, std::nullopt);
    Bytes crcBroken = rgb;
    // Counting from the end, IEND takes 12 bytes and the CRC of IDAT four, so this flips a bit in
    // the fourth byte from the end of the compressed data, and the stored CRC no longer matches.
    crcBroken[crcBroken.size() - 20] ^= 0x40;  // inside the compressed rows
    // The check after the loop picks the gamma 1.0 case as cases[5], so inserting a case before it
    // means changing that index.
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
        // The first pixel's colour made transparent: alpha that is dropped again.
        {"RGB with a colour key", handMadePng(3, samples, std::nullopt, true)},
        {"truncated", Bytes(rgb.begin(), rgb.begin() + static_cast<long>(rgb.size() / 2))},
        {"damaged rows", crcBroken},
    };
    // Both sides are optionals: a file must either give identical bytes or be refused by both
    // readers.
    for (const auto& c : cases) {
        const auto expected = simplifiedRead(c.file);
        EXPECT_EQ(decodePng(c.file, CodecLimits{}), expected) << c.name;
    }
    // The cases above do what they say: a gamma of 1.0 changes the bytes, damage is refused.
    EXPECT_NE(simplifiedRead(cases[5].file), simplifiedRead(rgb));
    EXPECT_FALSE(simplifiedRead(crcBroken));
}

// --- TIFF ---

struct TiffForm {
    // The cases fill these fields by position: samples, orientation, compression, rows per strip.
    std::uint16_t samples = 3, orientation = ORIENTATION_TOPLEFT, compression = COMPRESSION_LZW;
    // Five rows per strip split the 23 rows into four full strips and a last one of three.
    std::uint32_t rowsPerStrip = 5;
};

// The writer and the reference reader share this one file, so its content has to be read back
// before the next call overwrites it.
std::string tiffPath() {
    return ::testing::TempDir() + "direct_read_test.tif";
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes writeTiff(const TiffForm& form, unsigned seed) {
    TIFF* tif = TIFFOpen(tiffPath().c_str(), "w");
    EXPECT_TRUE(tif);
    if (!tif) return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t{kWidth});
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t{kHeight});
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, form.samples);
    // Without this tag the fourth sample would have no declared meaning; here it is alpha that has
    // not been multiplied into the colours.
    if (form.samples == 4) {
        const std::uint16_t alpha[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, alpha);
    }
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, form.orientation);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, form.compression);
    // The predictor belongs to the LZW codec, so libtiff knows the tag only once the compression
    // has been set. Value 2 stores differences between neighbouring pixels.
    if (form.compression == COMPRESSION_LZW) TIFFSetField(tif, TIFFTAG_PREDICTOR, 2);
    // A value above the height, such as 1000, puts all 23 rows into a single strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, form.rowsPerStrip);
    const Bytes samples = noise(static_cast<std::size_t>(kWidth * kHeight * form.samples), seed);
    // Compressed strips can only be written in row order. The cast is there because the libtiff
    // call takes a non-const buffer.
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        EXPECT_EQ(
            TIFFWriteScanline(
                tif, const_cast<std::uint8_t*>(samples.data() + y * kWidth * form.samples), y, 0),
            1);
    }
    // Closing flushes the last strip and writes the directory, so the file is complete only after
    // this.
    TIFFClose(tif);
    return readFile(tiffPath());
}

// A non-zero result tells libtiff that the message has been dealt with, which keeps its global
// handlers from printing errors the damaged case provokes on purpose.
int quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

std::optional<Bytes> rgbaInterfaceRead(const Bytes& file) {
    {
        // The inner block closes the stream, so the bytes are on disk before libtiff opens the
        // same path.
        std::ofstream out(tiffPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TIFF* tif = TIFFOpenExt(tiffPath().c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tif) return std::nullopt;
    std::vector<std::uint32_t> raster(kWidth * kHeight);
    // The final 1 stops at the first error, so a damaged strip makes the whole read fail instead
    // of leaving a partly filled raster.
    const bool read =
        TIFFReadRGBAImageOriented(tif, kWidth, kHeight, raster.data(), ORIENTATION_BOTLEFT, 1);
    TIFFClose(tif);
    std::remove(tiffPath().c_str());
    if (!read) return std::nullopt;
    // Raster rows bottom first, as little-endian R, G, B, A bytes.
    Bytes topDown;
    // The raster was requested with its origin at the bottom left, so index 22 is the top row and
    // counting down yields rows top first, as toPicture expects.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t v = raster[static_cast<std::size_t>(y * kWidth + x)];
            topDown.insert(topDown.end(), {static_cast<std::uint8_t>(TIFFGetR(v)),
                                           static_cast<std::uint8_t>(TIFFGetG(v)),
                                           static_cast<std::uint8_t>(TIFFGetB(v))});
        }
    }
    return toPicture(topDown, 3, 2, 0);
}

TEST(DirectRead, TiffOfEveryFormMatchesTheRgbaInterface) {
    // An empty form takes the defaults: RGB, top row first, LZW, strips of five rows.
    const Bytes lzw = writeTiff({}, 5);
    // Codes past the end of the LZW table in the middle of the strips; the directory, written
    // after them, stays whole.
    Bytes damaged = lzw;
    std::fill(damaged.begin() + static_cast<long>(damaged.size() / 3),
              damaged.begin() + static_cast<long>(damaged.size() / 2), 0xFF);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"RGB, LZW, strips of 5 rows", lzw},
        {"RGB, one strip", writeTiff({3, ORIENTATION_TOPLEFT, COMPRESSION_NONE, 1000}, 6)},
        {"RGB, bottom row first", writeTiff({3, ORIENTATION_BOTLEFT, COMPRESSION_NONE, 7}, 7)},
        {"RGBA, unassociated alpha", writeTiff({4, ORIENTATION_TOPLEFT, COMPRESSION_LZW, 5}, 8)},
        {"damaged strips", damaged},
    };
    for (const auto& c : cases) {
        const auto expected = rgbaInterfaceRead(c.file);
        EXPECT_EQ(decodeTiff(c.file, CodecLimits{}), expected) << c.name;
    }
    // cases[4] is the damaged file. Without this check, the comparison above would also pass if
    // both readers accepted it.
    EXPECT_FALSE(rgbaInterfaceRead(cases[4].file));
}

}  // namespace
}  // namespace spotwise::test
