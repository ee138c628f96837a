// Small helpers of the desktop suite: waiting, results, files the game and the program write,
// and the pixel arithmetic of the picker's dimming.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "x_session.h"

namespace desktop_test {

using Clock = std::chrono::steady_clock;

void pause(int ms);
// Polls every 20 ms; true as soon as the condition holds, false once the time is up.
bool waitUntil(int ms, const std::function<bool()>& condition);
long msSince(Clock::time_point start);

// Prints PASS or FAIL per check and counts them.
struct Results {
    int passed = 0, failed = 0;
    void check(const std::string& name, bool ok, const std::string& detail = {});
};

// What the test game writes about itself: its pictures' places and size, its window, its variant.
struct GameInfo {
    int p1x = 0, p1y = 0, p2x = 0, p2y = 0, width = 0, height = 0;
    std::uint32_t window = 0;  // an X window id
    int variant = 0;
};
std::optional<GameInfo> readGame(const std::filesystem::path& status);
// Asks the test game in `work` for a variant of its pictures, waits until it says it shows it,
// and lets it paint for `settleMs`.
void showGameVariant(const std::filesystem::path& work, int variant, int settleMs);

std::map<std::string, std::string> readIniSection(const std::filesystem::path& file,
                                                  const std::string& section);
std::vector<std::string> readLines(const std::filesystem::path& file);

// A pixel dimmed by 50 per channel (clamped at 0), and one dimmed then brightened by 50 again.
std::uint32_t dimmed(std::uint32_t pixel);
std::uint32_t undimmed(std::uint32_t pixel);
Pixels mapped(Pixels pixels, std::uint32_t (*f)(std::uint32_t));
bool uniform(const Pixels& pixels);

// A PNG file of the pixels; false when it could not be written.
bool savePng(const Pixels& pixels, const std::filesystem::path& file);

// An X display number that no server uses.
int freeDisplayNumber();

}  // namespace desktop_test
