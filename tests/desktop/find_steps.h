// The desktop suite's steps for the find chord (F3) and its marks: the chord held by another
// client, then the test game's find puzzle marked, clicked through, unmarked and marked again
// until the game moves to a new round.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "suite_support.h"
#include "x_session.h"

namespace desktop_test {

struct FindStepsContext {
    XSession& x;
    Results& results;
    const GameInfo& game;
    std::filesystem::path work;      // the game's control file and click log are here
    std::filesystem::path settings;  // the program's config.ini
    std::function<bool(const std::string&)> startProgram;
    std::function<bool(const std::string&)> stopProgram;
    std::function<void()> focusGame;
};

// Needs the program stopped and the game's pictures in the settings; leaves the program stopped
// and the game showing its find puzzle.
void runFindSteps(const FindStepsContext& context);

}  // namespace desktop_test
