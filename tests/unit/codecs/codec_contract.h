// The contract every Codecs implementation meets (the Linux codecs here, GDI+ on Windows):
// instantiate CodecContract with a factory, e.g.
//   INSTANTIATE_TEST_SUITE_P(Host, CodecContract,
//   ::testing::Values(CodecFactory{&makeHostCodecs}));
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace spotwise::test {

// Wine's GDI+ differs from Windows' in a few known ways; the contract skips those checks there
// (and only there).
inline bool runningUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

struct CodecFactory {
    std::unique_ptr<Codecs> (*make)();
};

class CodecContract : public ::testing::TestWithParam<CodecFactory> {
  protected:
    void SetUp() override { codecs = GetParam().make(); }
    std::unique_ptr<Codecs> codecs;
};

}  // namespace spotwise::test
