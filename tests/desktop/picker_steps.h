// The desktop suite's steps for the picker's newer parts: the magnifier while a drag is held, the
// arrow keys, and Tab selecting a located picture; run on whatever screen or monitor the game
// lies on.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "suite_support.h"
#include "x_session.h"

namespace desktop_test {

struct PickerStepsContext {
    XSession& x;
    Results& results;
    const GameInfo& game;
    Pixels gamePicture1;         // picture 1 as the game shows it, undimmed
    std::string label;           // before each check's name: which screen this runs on
    std::filesystem::path work;  // where a failing step leaves its screenshot
    // Opens the picker for picture 1 from the main window; true once its dimmed snapshot shows.
    std::function<bool()> openPicker;
    std::function<bool()> mainWindowShown;
    bool tab = true;  // Tab's steps as well
};

// Needs the program running with its main window shown; leaves it so, with picture 1's place and
// size in the boxes.
void runPickerSteps(const PickerStepsContext& context);

}  // namespace desktop_test
