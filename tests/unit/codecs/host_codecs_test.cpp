#include "codec_contract.h"
#include "platform/host_services.h"

namespace spotwise::test {

INSTANTIATE_TEST_SUITE_P(Host, CodecContract, ::testing::Values(CodecFactory{&makeHostCodecs}));

}  // namespace spotwise::test
