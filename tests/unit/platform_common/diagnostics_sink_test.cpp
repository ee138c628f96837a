/*
 * Follows a diagnostic report from its text to its two destinations. diagnosticsLine first makes
 * one bounded line of area and message; DiagnosticsSink then passes that line to a callback and
 * appends it, with a time stamp in front, to a log file. logFileFor decides beforehand whether
 * there is a log file at all. The file copy is optional: when it cannot be written, the callback
 * still gets its line.
 */
#include "platform/diagnostics_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace spotwise {
namespace {

namespace fs = std::filesystem;

TEST(DiagnosticsLine, KeepsEachReportOnOneLine) {
    struct Case {
        const char* area;
        std::string message;
        std::string expected;
    };
    // Each control byte becomes one space, DEL and the escape byte included, so a message cannot
    // start a new line or a terminal sequence. The newline at the end is the formatter's own.
    const std::vector<Case> cases = {
        {"capture", "BitBlt failed", "spotwise: capture: BitBlt failed\n"},
        // A file name with a line break cannot forge a second report.
        {"skin", "bad theme a\nspotwise: hotkeys: forged",
         "spotwise: skin: bad theme a spotwise: hotkeys: forged\n"},
        {"skin", std::string("esc\x1b[2Jtab\tdel\x7f", 15), "spotwise: skin: esc [2Jtab del \n"},
        // GBK and UTF-8 bytes above 0x7F pass unchanged.
        {"hotkeys", "\xe5\xbf\xab", "spotwise: hotkeys: \xe5\xbf\xab\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(diagnosticsLine(c.area, c.message), c.expected) << c.message;
}

TEST(DiagnosticsLine, CutsAFloodingMessage) {
    // The cut is made before the ending is added, so even a shortened message closes with dots and
    // a newline, and the next report starts on its own line.
    const std::string line = diagnosticsLine("skin", std::string(100000, 'x'));
    EXPECT_LT(line.size(), 1200u);
    EXPECT_EQ(line.substr(line.size() - 4), "...\n");
}

TEST(DiagnosticsSink, SendsToTheSystemChannelAndAppendsToTheLogFile) {
    // The clock ticks in the name keep separate runs from sharing a folder, where leftover lines
    // would upset the count below.
    const fs::path folder =
        fs::temp_directory_path() /
        ("spotwise-diagnostics-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder);
    const fs::path log = folder / kLogFileName;
    {
        // A line written beforehand shows that the sink appends instead of truncating. The inner
        // scope closes the stream, so the text is on disk before the sink writes.
        std::ofstream earlier(log);
        earlier << "earlier line\n";
    }
    std::vector<std::string> channel;
    // The callback holds a reference to channel, so channel has to outlive the sink.
    DiagnosticsSink sink([&channel](const std::string& line) { channel.push_back(line); }, log);
    sink.report("capture", "first");
    sink.report("hotkeys", "second");

    EXPECT_EQ(channel, (std::vector<std::string>{"spotwise: capture: first\n",
                                                 "spotwise: hotkeys: second\n"}));
    std::vector<std::string> lines;
    {
        // Closed before the folder goes: Windows does not remove a file that is still open.
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // The folder goes before the assertions, since a failing ASSERT leaves the test at once and
    // would skip the removal. The error_code overload reports a failed removal without throwing.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier line");
    // "YYYY-MM-DD hh:mm:ss " before each report.
    for (std::size_t i = 1; i < 3; ++i) {
        // The stamp takes 19 characters and a space follows at index 19, so the report itself
        // starts at 20. The callback's copy has no stamp.
        ASSERT_GT(lines[i].size(), 20u);
        EXPECT_EQ(lines[i][4], '-');
        EXPECT_EQ(lines[i][13], ':');
        EXPECT_EQ(lines[i][19], ' ');
    }
    EXPECT_EQ(lines[1].substr(20), "spotwise: capture: first");
    EXPECT_EQ(lines[2].substr(20), "spotwise: hotkeys: second");
}

TEST(DiagnosticsSink, AMissingLogFolderLosesOnlyTheFileCopy) {
    std::vector<std::string> channel;
    DiagnosticsSink sink([&channel](const std::string& line) { channel.push_back(line); },
                         fs::path("/no/such/folder/at/all") / kLogFileName);
    sink.report("capture", "still reported");
    EXPECT_EQ(channel.size(), 1u);
}

TEST(LogFile, OnlyWhenTheVariableHasAValue) {
    const fs::path settings = fs::path("settings");
    // An unset and an empty variable both mean no log. A value only switches the log on and does
    // not name the file; an empty settings folder leaves nowhere to put it.
    EXPECT_EQ(logFileFor(nullptr, settings), std::nullopt);
    EXPECT_EQ(logFileFor("", settings), std::nullopt);
    EXPECT_EQ(logFileFor("1", settings), settings / "spotwise.log");
    EXPECT_EQ(logFileFor("1", fs::path()), std::nullopt);
}

}  // namespace
}  // namespace spotwise
