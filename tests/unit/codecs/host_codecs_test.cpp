#include "codec_contract.h"
#include "hand_made_files.h"
#include "platform/host_services.h"

namespace spotwise::test {

INSTANTIATE_TEST_SUITE_P(Host, CodecContract, ::testing::Values(CodecFactory{&makeHostCodecs}));

#ifndef _WIN32
// Our own icon reader takes the largest entry; the system loader on Windows chooses by the
// display's icon size instead.
TEST(HostCodecs, IconsGiveTheirLargestEntry) {
    auto codecs = makeHostCodecs();
    for (int type : {1, 2}) {
        const auto out = codecs->decodeOlePicture(sampleIconFile(type, false, true));
        ASSERT_TRUE(out.has_value());
        expectSamplePixels(*out, 0);
    }
}
#endif

}  // namespace spotwise::test
