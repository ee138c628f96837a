#include "codec_contract.h"
#include "hand_made_files.h"
#include "image/bitmap_image.h"
#include "platform/host_services.h"
#include "unit/image/image_fixture.h"

namespace spotwise::test {

INSTANTIATE_TEST_SUITE_P(Host, CodecContract, ::testing::Values(CodecFactory{&makeHostCodecs}));

#ifndef _WIN32
// Our own icon reader takes the entry the directory calls largest.
TEST(HostCodecs, IconsGiveTheirLargestEntry) {
    auto codecs = makeHostCodecs();
    for (int type : {1, 2}) {
        const auto out = codecs->decodeOlePicture(sampleIconFile(type, false, true));
        ASSERT_TRUE(out.has_value());
        expectSamplePixels(*out, 0);
    }
}

// Our codecs write every picture as 24 bits: a picture of another depth is refused by loadFromBmp
// and held as a 24-bit file after loadFromPicture.
TEST(HostCodecs, OtherDepthsLoadAsTwentyFourBitPictures) {
    auto codecs = makeHostCodecs();
    MemoryFiles files;
    QueuedRandom random;
    for (const Bytes& file :
         {sampleBmp(8), sampleBmp(32), sampleBmp(4, BmpForm::Rle), samplePng()}) {
        BitmapImage image(ImageServices{files, *codecs, random});
        EXPECT_FALSE(image.loadFromBmp(file));
        ASSERT_TRUE(image.loadFromPicture(file));
        const Bytes held = image.toPictureBytes();
        EXPECT_EQ(held[28], 24);
        expectSamplePixels(held, 0);
    }
}

#endif

// A held picture is encoded straight from its BMP file where that file is already laid out as the
// encoders read it: the output must be that of its decoded copy, whose row padding is zero where
// the held file's is not.
TEST(HostCodecs, EncodingAHeldPictureMatchesEncodingItsDecodedCopy) {
    auto codecs = makeHostCodecs();
    const Bytes held = makeBmp(7, 5, [](int x, int y) {
        return Bgr{static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(50 * y),
                   static_cast<std::uint8_t>(7 * x * y)};
    });
    const Bytes decoded = codecs->transcodePicture(held, 1);
    ASSERT_FALSE(decoded.empty());
    ASSERT_NE(decoded, held);  // the padding differs
    for (int encoder : {2, 3, 4, 5}) {
        const Bytes out = codecs->transcodePicture(held, encoder);
        EXPECT_FALSE(out.empty()) << encoder;
        EXPECT_EQ(out, codecs->transcodePicture(decoded, encoder)) << encoder;
    }
}

}  // namespace spotwise::test
