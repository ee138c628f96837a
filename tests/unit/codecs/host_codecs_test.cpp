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

}  // namespace spotwise::test
