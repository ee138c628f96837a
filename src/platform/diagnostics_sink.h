// The one diagnostics sink: every report goes to the system's own channel (standard error on
// Linux, the debugger's output on Windows) and, when a log file is named, is appended to it too.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"

namespace spotwise {

class Files;

// The environment variable that turns the log file on, and the file's name beside config.ini.
inline constexpr char kLogVariable[] = "SPOTWISE_LOG";
inline constexpr char kLogFileName[] = "spotwise.log";

class DiagnosticsSink final : public Diagnostics {
  public:
    // `systemChannel` receives each finished line, newline included.
    DiagnosticsSink(std::function<void(const std::string& line)> systemChannel,
                    std::optional<std::filesystem::path> logFile);
    void report(std::string_view area, std::string_view message) override;

    const std::optional<std::filesystem::path>& logFile() const { return logFile_; }

  private:
    std::function<void(const std::string&)> systemChannel_;
    std::optional<std::filesystem::path> logFile_;
};

// "spotwise: area: message\n". Control characters (a line break in a file name, an escape
// sequence in a hostile theme file) become spaces, so that a report stays one line and cannot
// forge the next one; an over-long message is cut.
std::string diagnosticsLine(std::string_view area, std::string_view message);

// The log file in `settingsFolder` when the variable's value (nullptr: unset) is not empty.
std::optional<std::filesystem::path> logFileFor(const char* variableValue,
                                                const std::filesystem::path& settingsFolder);
// The log file beside config.ini when SPOTWISE_LOG is set to anything but an empty value.
std::optional<std::filesystem::path> logFileFromEnvironment(const Files& files);

}  // namespace spotwise
