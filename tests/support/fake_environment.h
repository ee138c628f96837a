// The whole program's platform for a scenario test: the fake platform in a temporary folder of
// its own, the host's text conversion and codecs, and a fixed random source. The test fails at
// the end if the fake recorded errors (an unknown control, a modal window left open, ...).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace spotwise {

class FakeEnvironment {
  public:
    FakeEnvironment();
    ~FakeEnvironment();
    FakeEnvironment(const FakeEnvironment&) = delete;
    FakeEnvironment& operator=(const FakeEnvironment&) = delete;

    Platform& platform() { return *platform_; }
    FakePlatform& fake() { return *fake_; }
    const TextConversion& text() const { return *text_; }

    std::string gbk(std::string_view utf8) const { return text_->utf8ToGbk(utf8); }
    std::string utf8(std::string_view gbk) const { return text_->gbkToUtf8(gbk); }

    std::filesystem::path programDir() const;
    std::filesystem::path iniPath() const { return programDir() / "config.ini"; }
    // The file's bytes exactly as given (use gbk() for Chinese text); "" when it does not exist.
    void writeIni(std::string_view bytes) const;
    std::string readIniFile() const;

    // Fails the current test for each error the fake recorded so far, then forgets them. The
    // destructor calls it.
    void checkNoFakeErrors();

  private:
    std::filesystem::path root_;
    std::unique_ptr<TextConversion> text_;
    std::unique_ptr<Codecs> codecs_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<FakePlatform> fake_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace spotwise
