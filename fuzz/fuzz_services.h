// Services for the fuzz targets: no files, a random source that follows a fixed sequence.
#pragma once

#include "platform/platform.h"

namespace spotwise::fuzz {

// Holds no state: a write, create or attribute change reports failure and a read comes back empty,
// so nothing carries over from one call to the next.
class NoFiles : public Files {
  public:
    std::filesystem::path programDirectory() const override { return {}; }
    std::filesystem::path settingsDirectory() const override { return {}; }
    std::string readIniValue(const std::filesystem::path&, const std::string&, const std::string&,
                             const std::string& defaultValue) override {
        // The caller's default passes straight through, so a setting reads as if it had never been
        // stored.
        return defaultValue;
    }
    bool writeIniValue(const std::filesystem::path&, const std::string&, const std::string&,
                       const std::string&) override {
        return false;
    }
    bool setFileAttributes(const std::filesystem::path&, std::uint32_t) override { return false; }
    std::uint32_t fileAttributes(const std::filesystem::path&) const override { return 0; }
    std::filesystem::path specialFolder(int) const override { return {}; }
    bool createDirectory(const std::filesystem::path&) override { return false; }
    bool fileExists(const std::filesystem::path&) const override { return false; }
    bool writeBytesToFile(const std::filesystem::path&, const Bytes&) override { return false; }
    bool createNewFile(const std::filesystem::path&, const Bytes&) override { return false; }
    Bytes readFileBytes(const std::filesystem::path&, std::size_t) const override { return {}; }
};

class SteppingRandom : public RandomSource {
  public:
    // The clock is not read: this is the initial value again, so seeding restarts the same
    // sequence and a run can be repeated.
    void seedFromClock() override { state_ = 1; }
    int uniformInt(int low, int high) override {
        // Unsigned arithmetic, so the product wraps instead of overflowing.
        state_ = state_ * 1103515245u + 12345u;
        // The 1 makes high inclusive; high must not be below low, since high == low - 1 gives a
        // span of 0 and a division by zero.
        const auto span = static_cast<unsigned>(high - low) + 1u;
        // From state 1 the first step leaves 16838 after the shift, so uniformInt(1, 6) returns 1
        // + 16838 % 6 = 3.
        return low + static_cast<int>((state_ >> 16) % span);
    }

  private:
    unsigned state_ = 1;
};

class NoCodecs : public Codecs {
  public:
    Bytes transcodePicture(const Bytes&, int) override { return {}; }
    // Failure is nullopt here, while transcodePicture reports it with empty bytes.
    std::optional<Bytes> decodeOlePicture(const Bytes&) override { return std::nullopt; }
};

}  // namespace spotwise::fuzz
