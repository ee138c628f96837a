#include <gtest/gtest.h>

#include "codec_contract.h"
#include "codec_samples.h"

namespace spotwise::test {
namespace {

TEST_P(CodecContract, TwentyFourBitBmpComesBackAsTheSamePixels) {
    const Bytes bmp = sampleBmp24();
    const Bytes out = codecs->transcodePicture(bmp, 1);
    ASSERT_FALSE(out.empty());
    expectSamplePixels(out, 0);
}

TEST_P(CodecContract, EmptyInputAndUnknownEncoderGiveNothing) {
    EXPECT_TRUE(codecs->transcodePicture({}, 1).empty());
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

}  // namespace
}  // namespace spotwise::test
