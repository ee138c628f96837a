/*
 * Builds one finished line per report and delivers it, first to the injected channel and then, if
 * a path was given, to the end of a log file. Both get the same line, but the copy in the file has
 * a UTC time stamp in front. Whether there is a log file is settled beforehand from an environment
 * variable and the settings folder; the sink only keeps the resulting optional path.
 */
#include "platform/diagnostics_sink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/platform.h"

namespace spotwise {
namespace {

// Long enough for any path and reason the program reports; a hostile file cannot flood the log.
constexpr std::size_t kMaxMessageBytes = 1024;

// The limit counts bytes of the input, so a cut text adds up to limit + 3 bytes with its dots.
void appendClean(std::string& line, std::string_view text, std::size_t limit) {
    const std::size_t kept = std::min(text.size(), limit);
    for (std::size_t i = 0; i < kept; ++i) {
        // Where char is signed, bytes from 0x80 up would compare as negative, fall below 0x20 and
        // turn non-ASCII UTF-8 letters into spaces.
        const auto byte = static_cast<unsigned char>(text[i]);
        line += byte < 0x20 || byte == 0x7F ? ' ' : text[i];
    }
    if (kept < text.size()) line += "...";
}

// "YYYY-MM-DD hh:mm:ss " in UTC.
std::string utcStamp() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    // Subtracting midnight leaves only the time of day, so the hours stay within 0 to 23.
    const hh_mm_ss time{now - day};
    char text[32] = {};
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02d:%02d:%02d ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace

std::string diagnosticsLine(std::string_view area, std::string_view message) {
    std::string line = "spotwise: ";
    appendClean(line, area, 64);
    line += ": ";
    appendClean(line, message, kMaxMessageBytes);
    line += '\n';
    return line;
}

DiagnosticsSink::DiagnosticsSink(std::function<void(const std::string&)> systemChannel,
                                 std::optional<std::filesystem::path> logFile)
    : systemChannel_(std::move(systemChannel)), logFile_(std::move(logFile)) {}

void DiagnosticsSink::report(std::string_view area, std::string_view message) {
    const std::string line = diagnosticsLine(area, message);
    if (systemChannel_) systemChannel_(line);
    if (!logFile_) return;
    // Opened per report: reports are rare, and the file stays whole if the program is killed.
    std::ofstream log(*logFile_, std::ios::binary | std::ios::app);
    // A log that cannot be opened is skipped silently; the channel has already had the line.
    if (log) log << utcStamp() << line;
}

std::optional<std::filesystem::path> logFileFor(const char* variableValue,
                                                const std::filesystem::path& settingsFolder) {
    // With an empty folder the result would be a bare file name, which resolves against the
    // current directory.
    if (!variableValue || !*variableValue || settingsFolder.empty()) return std::nullopt;
    return settingsFolder / kLogFileName;
}

std::optional<std::filesystem::path> logFileFromEnvironment(const Files& files) {
    const char* value = std::getenv(kLogVariable);
    if (!value || !*value) return std::nullopt;
    return logFileFor(value, files.settingsDirectory());
}

}  // namespace spotwise
