/*
 * Builds the fake platform and the host services over a fresh temporary folder, and takes them
 * down again when the test ends. Platform is made from references into the other members, so they
 * must exist before it and outlast it.
 */
#include "support/fake_environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/host_services.h"
#include "support/fixed_random.h"

namespace spotwise {
namespace {

namespace fs = std::filesystem;

fs::path makeRoot() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        const fs::path root =
            fs::temp_directory_path() /
            ("spotwise-fake-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::error_code ec;
        // create_directories returns false for a folder that already exists, so a root is accepted
        // only if this call made it; otherwise the next counter value is tried.
        if (fs::create_directories(root, ec)) return root;
    }
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// Moving root_ or text_ below fake_ there would hand the fake something not yet built.
FakeEnvironment::FakeEnvironment()
    : root_(makeRoot()),
      text_(makeHostTextConversion()),
      codecs_(makeHostCodecs()),
      random_(std::make_unique<FixedRandom>()),
      fake_(std::make_unique<FakePlatform>(*text_, root_)),
      platform_(std::make_unique<Platform>(Platform{*fake_, *fake_, *fake_, *fake_, fake_->files(),
                                                    *codecs_, fake_->tooltipControl(), *text_,
                                                    *random_, fake_->diagnostics()})) {}

FakeEnvironment::~FakeEnvironment() {
    // This reads fake_, so it must come before the resets. The folder goes last, once the fake
    // that works in it is gone.
    checkNoFakeErrors();
    platform_.reset();
    fake_.reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

fs::path FakeEnvironment::programDir() const {
    return fake_->files().programDirectory();
}

void FakeEnvironment::writeIni(std::string_view bytes) const {
    std::ofstream out(iniPath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FakeEnvironment::readIniFile() const {
    std::ifstream in(iniPath(), std::ios::binary);
    if (!in) return {};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void FakeEnvironment::checkNoFakeErrors() {
    for (const std::string& error : fake_->errors()) ADD_FAILURE() << "fake platform: " << error;
    // Without this, the destructor would report the same errors again after a test had called the
    // check itself.
    fake_->clearErrors();
}

}  // namespace spotwise
