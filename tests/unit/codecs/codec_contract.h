// The contract every Codecs implementation meets (the Linux codecs here, GDI+ on Windows):
// instantiate CodecContract with a factory, e.g.
//   INSTANTIATE_TEST_SUITE_P(Host, CodecContract,
//   ::testing::Values(CodecFactory{&makeHostCodecs}));
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"

namespace spotwise::test {

struct CodecFactory {
    std::unique_ptr<Codecs> (*make)();
};

class CodecContract : public ::testing::TestWithParam<CodecFactory> {
  protected:
    void SetUp() override { codecs = GetParam().make(); }
    std::unique_ptr<Codecs> codecs;
};

}  // namespace spotwise::test
