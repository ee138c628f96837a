/*
 * Each test runs against the codecs made by the factory it is given, so the expectations have to
 * hold for every implementation. Sample files are passed through transcodePicture with encoder 1,
 * which yields a BMP whose pixels are compared with the known sample. Encoders 2 to 5 write JPEG,
 * GIF, TIFF and PNG, and their output is checked by decoding it back through encoder 1. Refusal
 * shows as empty bytes, or as an empty optional from decodeOlePicture.
 */
#include <gtest/gtest.h>

#include "codec_contract.h"
#include "codec_samples.h"
#include "hand_made_files.h"

namespace spotwise::test {
namespace {

TEST_P(CodecContract, TwentyFourBitBmpComesBackAsTheSamePixels) {
    const Bytes bmp = sampleBmp24();
    const Bytes out = codecs->transcodePicture(bmp, 1);
    // An ASSERT, because the pixel comparison reads into `out` and needs data there.
    ASSERT_FALSE(out.empty());
    expectSamplePixels(out, 0);
}

TEST_P(CodecContract, EmptyInputAndUnknownEncoderGiveNothing) {
    EXPECT_TRUE(codecs->transcodePicture({}, 1).empty());
    // The encoder numbers run from 1 to 5, so 0 and 6 are the nearest values outside.
    EXPECT_TRUE(codecs->transcodePicture(sampleBmp24(), 0).empty());
    EXPECT_TRUE(codecs->transcodePicture(sampleBmp24(), 6).empty());
    EXPECT_FALSE(codecs->decodeOlePicture({}).has_value());
}

struct BmpCase {
    int depth;
    BmpForm form;
    int tolerance;  // 16-bit channels keep 5 or 6 bits
};

TEST_P(CodecContract, BmpOfEveryDepthAndFormDecodes) {
    // A 5-bit channel has 32 levels for 256 values, so its steps are 8 apart, hence the tolerance
    // of 8 at 16 bits. The other rows, including the bit-field form at 32 bits, must match
    // exactly.
    const BmpCase cases[] = {
        {1, BmpForm::Plain, 0},         {4, BmpForm::Plain, 0},    {8, BmpForm::Plain, 0},
        {4, BmpForm::Rle, 0},           {8, BmpForm::Rle, 0},      {16, BmpForm::Plain, 8},
        {16, BmpForm::BitFields565, 8}, {24, BmpForm::TopDown, 0}, {32, BmpForm::Plain, 0},
        {32, BmpForm::BitFields565, 0},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.depth << " bits, form " << static_cast<int>(c.form));
        const Bytes bmp = sampleBmp(c.depth, c.form);
        const Bytes out = codecs->transcodePicture(bmp, 1);
        ASSERT_FALSE(out.empty());
        if (c.depth == 1) {
            // Two palette entries, black and white: the odd colours of the sample read as white.
            for (int y = 0; y < kSampleHeight; ++y) {
                for (int x = 0; x < kSampleWidth; ++x) {
                    // Only the parity of the palette index survives in one bit: index 5 gives 1
                    // and reads as white, index 4 gives 0 and reads as black.
                    const Bgr want =
                        paletteIndex(samplePixels()[y][x]) % 2 ? Bgr{255, 255, 255} : Bgr{0, 0, 0};
                    EXPECT_EQ(bmpPixel(out, x, y), want) << x << "," << y;
                }
            }
        } else {
            expectSamplePixels(out, c.tolerance);
        }
    }
}

TEST_P(CodecContract, EveryReadFormatDecodesToTheSamplePixels) {
    // These formats are lossless, so the tolerance is 0. The interlaced GIF stores its rows out of
    // order, and the decoder has to put them back in place.
    const std::pair<const char*, Bytes> files[] = {
        {"png", samplePng()},
        {"tiff", sampleTiff()},
        {"gif", sampleGif()},
        {"interlaced gif", sampleGif(true)},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const Bytes out = codecs->transcodePicture(file, 1);
        ASSERT_FALSE(out.empty());
        expectSamplePixels(out, 0);
    }
}

TEST_P(CodecContract, IconsAndCursorsDecodeThroughTheFallback) {
    // Type 1 is an icon file and type 2 a cursor file; either can hold its image as a PNG or as a
    // bitmap.
    for (int type : {1, 2}) {
        for (bool png : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "type " << type << (png ? " png" : " bmp"));
            const auto out = codecs->decodeOlePicture(sampleIconFile(type, png));
            ASSERT_TRUE(out.has_value());
            expectSamplePixels(*out, 0);
        }
    }
}

TEST_P(CodecContract, EncodersWriteFilesThatDecodeAgain) {
    // JPEG keeps flat blocks close away from the quadrants' borders, where the colour planes'
    // smoothing blends neighbours; the lossless formats keep every pixel.
    const Bytes quadrants = quadrantsBmp();
    const Bytes jpeg = codecs->transcodePicture(quadrants, 2);
    // Guards the two index reads below. Every JPEG file begins with the bytes FF D8.
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const Bytes back = codecs->transcodePicture(jpeg, 1);
    ASSERT_FALSE(back.empty());
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // 15.5 is the middle of the columns 0 to 31, so this skips columns 13 to 18 and the
            // same rows: 13 is 2.5 away, while 12 is 3.5 away and is compared.
            if (std::abs(x - 15.5) < 3 || std::abs(y - 15.5) < 3) continue;
            const Bgr got = bmpPixel(back, x, y), want = quadrantColour(x, y);
            for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(got[c] - want[c]), 10) << x << "," << y;
        }
    }
    const std::pair<int, const char*> lossless[] = {{3, "GIF"}, {4, "TIFF"}, {5, "PNG"}};
    for (const auto& [encoder, name] : lossless) {
        SCOPED_TRACE(name);
        // Wine's GDI+ writes broken GIF files; Windows' does not.
        if (encoder == 3 && runningUnderWine()) continue;
        // GIF allows at most 256 colours. The sample also survives a 4-bit palette unchanged, so
        // it has few enough for GIF to keep it exactly.
        const Bytes encoded = codecs->transcodePicture(sampleBmp24(), encoder);
        ASSERT_FALSE(encoded.empty());
        const Bytes decoded = codecs->transcodePicture(encoded, 1);
        ASSERT_FALSE(decoded.empty());
        expectSamplePixels(decoded, 0);
    }
}

TEST_P(CodecContract, TruncatedAndCorruptFilesAreRefused) {
    const std::pair<const char*, Bytes> files[] = {
        {"bmp", sampleBmp(24)}, {"rle8 bmp", sampleBmp(8, BmpForm::Rle)},
        {"png", samplePng()},   {"tiff", sampleTiff()},
        {"gif", sampleGif()},   {"jpeg", codecs->transcodePicture(quadrantsBmp(), 2)},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        // Also stops here if the encoder gave no JPEG, before the file is cut up.
        ASSERT_GT(file.size(), 20u);
        // The first half still has an intact start but lacks data that the header promises.
        const Bytes half(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
        EXPECT_TRUE(codecs->transcodePicture(half, 1).empty());
        // Four bytes keep the signature, so the file is still taken for its format, and the filler
        // restores the full length. A file of 100 bytes becomes 4 real ones and 96 of 0xEE.
        Bytes garbled(file.begin(), file.begin() + 4);
        garbled.resize(file.size(), 0xEE);
        EXPECT_TRUE(codecs->transcodePicture(garbled, 1).empty());
    }
    EXPECT_TRUE(codecs->transcodePicture(Bytes{'B', 'M'}, 1).empty());
    // 0x42 is the letter B, so this data starts with BB and not with the BM of a bitmap.
    EXPECT_TRUE(codecs->transcodePicture(Bytes(100, 0x42), 1).empty());
    // An icon header that announces one image and then ends before the entry describing it.
    EXPECT_FALSE(codecs->decodeOlePicture(Bytes{0, 0, 1, 0, 1, 0}).has_value());
}

}  // namespace
}  // namespace spotwise::test
