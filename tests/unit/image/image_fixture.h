// Small pictures and in-memory services for the BitmapImage tests.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "image/bitmap_image.h"
#include "platform/platform.h"

namespace spotwise::test {

// Keeps files in a map from path to contents. The map is public so that a test can plant inputs
// and look at what was written; settings, attributes and folders are fixed answers.
class MemoryFiles : public Files {
  public:
    std::map<std::filesystem::path, Bytes> files;

    std::filesystem::path programDirectory() const override { return "/program"; }
    std::filesystem::path settingsDirectory() const override { return "/program"; }
    std::string readIniValue(const std::filesystem::path&, const std::string&, const std::string&,
                             const std::string& defaultValue) override {
        // Any lookup acts as if the key were absent, so code under test runs on its own defaults.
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
    bool fileExists(const std::filesystem::path& path) const override {
        return files.count(path) != 0;
    }
    // Replaces an existing entry without complaint; an empty path is the one failure.
    bool writeBytesToFile(const std::filesystem::path& path, const Bytes& bytes) override {
        if (path.empty()) return false;
        files[path] = bytes;
        return true;
    }
    bool createNewFile(const std::filesystem::path& path, const Bytes& bytes) override {
        // An existing entry is left untouched and reported as failure. The empty path fails too,
        // through writeBytesToFile.
        return !files.count(path) && writeBytesToFile(path, bytes);
    }
    Bytes readFileBytes(const std::filesystem::path& path, std::size_t limit) const override {
        auto it = files.find(path);
        // A file of exactly limit bytes is returned whole. A longer one gives empty bytes rather
        // than a cut copy, so the result alone does not tell missing, too long and empty apart.
        return it == files.end() || it->second.size() > limit ? Bytes{} : it->second;
    }
};

// Hands out the queued draws in order, then repeats the last one.
class QueuedRandom : public RandomSource {
  public:
    // Must hold at least one value, since uniformInt subtracts 1 from its unsigned size. Left as
    // it is, each draw gives 5.
    std::vector<int> draws{5};
    int seeds = 0;
    std::size_t next = 0;

    void seedFromClock() override { ++seeds; }
    // The bounds are ignored, so a test can feed values outside the range asked for. With draws
    // {1, 2} the calls return 1, 2, 2 and so on.
    int uniformInt(int, int) override {
        const int v = draws[std::min(next, draws.size() - 1)];
        ++next;
        return v;
    }
};

// Codecs that decode nothing and record what they were asked.
class RecordingCodecs : public Codecs {
  public:
    std::vector<int> encoders;
    int oleCalls = 0;
    // A test replaces transcode or ole to give a real answer. By default they report failure as
    // empty bytes and as an empty optional.
    std::function<Bytes(const Bytes&, int)> transcode = [](const Bytes&, int) { return Bytes{}; };
    std::function<std::optional<Bytes>(const Bytes&)> ole = [](const Bytes&) {
        return std::optional<Bytes>{};
    };

    Bytes transcodePicture(const Bytes& bytes, int encoder) override {
        encoders.push_back(encoder);
        return transcode(bytes, encoder);
    }
    std::optional<Bytes> decodeOlePicture(const Bytes& bytes) override {
        ++oleCalls;
        return ole(bytes);
    }
};

using Bgr = std::array<std::uint8_t, 3>;

// A 24-bit BMP file of w x h pixels; pixel (x, y) (y = 0 the bottom row) from `colour`.
// Padding bytes are set to 0xAA so that a test sees any write to them.
inline Bytes makeBmp(int w, int h, const std::function<Bgr(int, int)>& colour) {
    Bytes file = makeBlankBmp(w, h);
    // Rounds the row up to a multiple of 4, as BMP requires: 5 pixels take 15 bytes and a stride
    // of 16, 4 pixels take 12 and no padding.
    const std::size_t stride = (3 * static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = file.data() + 54 + y * stride;
        for (std::size_t i = 3 * static_cast<std::size_t>(w); i < stride; ++i) row[i] = 0xAA;
        for (int x = 0; x < w; ++x) {
            const Bgr c = colour(x, y);
            row[3 * x] = c[0];
            row[3 * x + 1] = c[1];
            row[3 * x + 2] = c[2];
        }
    }
    return file;
}

inline Bytes uniformBmp(int w, int h, Bgr c) {
    return makeBmp(w, h, [c](int, int) { return c; });
}

// Pixel (x, y) of a 24-bit BMP file with a 54-byte header.
inline Bgr pixelOf(const Bytes& file, int x, int y) {
    // The width comes from the file, so this still works after a crop or scale. Only its low 16
    // bits are read, and neither x nor y is checked.
    const int w = file[18] | (file[19] << 8);
    const std::size_t stride = (3 * static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
    const std::uint8_t* p = file.data() + 54 + y * stride + 3 * x;
    return {p[0], p[1], p[2]};
}

struct ImageHarness {
    MemoryFiles files;
    RecordingCodecs codecs;
    QueuedRandom random;
    // Built from the three services above, which must stay declared before it because members are
    // initialised in declaration order.
    BitmapImage image{ImageServices{files, codecs, random}};

    // Returns the image so that a filter can be chained on. The result of loadFromBmp is dropped;
    // a test that depends on it calls loadFromBmp itself.
    BitmapImage& load(const Bytes& bmp) {
        image.loadFromBmp(bmp);
        return image;
    }
    Bytes bytes() const { return image.toPictureBytes(); }
    Bgr at(int x, int y) const { return pixelOf(image.toPictureBytes(), x, y); }
};

}  // namespace spotwise::test
