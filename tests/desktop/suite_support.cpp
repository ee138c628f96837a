/*
 * Gives the desktop steps their polling, result counting, file reading and pixel arithmetic. The
 * test game is steered through two files in the work directory: a variant number is written to
 * one, and the other is polled until the game reports that variant. Pixels are 0xRRGGBB values,
 * and the dimming functions work on each channel separately. Screenshots are built as a BMP in
 * memory and handed to the program's own image code for writing.
 */
#include "suite_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "image/bitmap_image.h"
#include "platform/host_services.h"

namespace fs = std::filesystem;

namespace desktop_test {

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The condition is tested before the first sleep and once more after the deadline, so it runs even
// with a time of 0, and a slow condition can stretch the wait beyond `ms`.
bool waitUntil(int ms, const std::function<bool()>& condition) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
        if (condition()) return true;
        pause(20);
    } while (Clock::now() < end);
    return condition();
}

long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

void Results::check(const std::string& name, bool ok, const std::string& detail) {
    (ok ? passed : failed)++;
    std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name.c_str(), detail.empty() ? "" : ": ",
                detail.c_str());
    // Keeps the lines in order with other output, and on record if the suite ends abruptly.
    std::fflush(stdout);
}

std::optional<GameInfo> readGame(const fs::path& status) {
    std::ifstream in(status);
    GameInfo g;
    // The order must match the line test_game.cpp writes; a missing or incomplete file gives
    // nothing.
    if (!(in >> g.p1x >> g.p1y >> g.p2x >> g.p2y >> g.width >> g.height >> g.window >> g.variant))
        return std::nullopt;
    return g;
}

void showGameVariant(const fs::path& work, int variant, int settleMs) {
    // The temporary stream closes at the end of this statement, so the number is in the file
    // before the wait begins.
    std::ofstream(work / "game-control") << variant << "\n";
    waitUntil(3000, [&] {
        const auto info = readGame(work / "game-status");
        return info && info->variant == variant;
    });
    pause(settleMs);
}

std::map<std::string, std::string> readIniSection(const fs::path& file,
                                                  const std::string& section) {
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        const auto eq = line.find('=');
        // Splits at the first '=' without trimming, so "a=b=c" gives key "a" and value "b=c"; a
        // repeated key keeps its last value.
        if (inside && eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::uint32_t dimmed(std::uint32_t p) {
    // Unsigned subtraction would wrap below 50, so 30 becomes 0 while 200 becomes 150.
    auto ch = [](std::uint32_t v) { return v >= 50 ? v - 50 : 0u; };
    return ch(p >> 16 & 0xff) << 16 | ch(p >> 8 & 0xff) << 8 | ch(p & 0xff);
}
std::uint32_t undimmed(std::uint32_t p) {
    // Dimming loses everything below 50: 30 goes to 0 and comes back as 50, while 200 returns to
    // 200.
    auto ch = [](std::uint32_t v) { return v < 50 ? 50u : v; };
    return ch(p >> 16 & 0xff) << 16 | ch(p >> 8 & 0xff) << 8 | ch(p & 0xff);
}
Pixels mapped(Pixels p, std::uint32_t (*f)(std::uint32_t)) {
    for (auto& v : p.data) v = f(v);
    return p;
}

bool uniform(const Pixels& p) {
    for (std::uint32_t v : p.data)
        if (v != p.data.front()) return false;
    // An empty grab, as from a failed capture, does not count as uniform.
    return !p.data.empty();
}

bool savePng(const Pixels& p, const fs::path& file) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 241 needs 723 bytes and takes 724.
    const std::uint32_t stride = (static_cast<std::uint32_t>(p.width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(p.height);
    // 54 is the 14-byte file header plus the 40-byte info header; fields not set below stay 0.
    std::vector<std::uint8_t> b(54 + imageSize, 0);
    auto le32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, static_cast<std::uint32_t>(b.size()));
    le32(10, 54);
    le32(14, 40);
    le32(18, static_cast<std::uint32_t>(p.width));
    le32(22, static_cast<std::uint32_t>(p.height));
    b[26] = 1;
    b[28] = 24;
    le32(34, imageSize);
    for (int y = 0; y < p.height; ++y) {
        // A positive height means rows are stored bottom up, so row 0 of the picture goes last,
        // and each pixel is written blue, green, red.
        std::uint8_t* row = b.data() + 54 + stride * static_cast<std::uint32_t>(p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t v = p.at(x, y);
            row[3 * x] = static_cast<std::uint8_t>(v);
            row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
        }
    }
    // The program's own codecs write the PNG file, as its users' captures are written.
    auto files = spotwise::makeHostFiles();
    auto codecs = spotwise::makeHostCodecs();
    auto random = spotwise::makeHostRandom();
    spotwise::BitmapImage image(spotwise::ImageServices{*files, *codecs, *random});
    return image.loadFromBmp(b) && image.saveToFile(file, "png");
}

int freeDisplayNumber() {
    // Starting from the process id makes suites running side by side likely to try different
    // numbers: id 1234 starts at 124. Nothing is reserved, so the server should be started soon
    // after.
    for (int n = 90 + getpid() % 300;; ++n) {
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
    }
}

}  // namespace desktop_test
