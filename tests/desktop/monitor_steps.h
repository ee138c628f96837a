// The desktop suite on two monitors side by side: one X screen split in two halves with RandR
// monitors, the game on the one that is not primary. The picker must open on the monitor under
// the mouse, and every place it writes, captures, blinks over or clicks at is a virtual-desktop
// pixel, counted from the primary monitor's top-left corner (negative left of it).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "suite_support.h"
#include "x_session.h"

namespace desktop_test {

// Splits the X screen into a left and a right monitor, each half its width, as a desktop with two
// monitors side by side shows them to its programs; the right one is primary if asked. False if
// the server would not.
bool splitScreenInTwo(const std::map<std::string, std::string>& env,
                      const std::filesystem::path& work, int width, int height, bool primaryRight);

struct MonitorStepsContext {
    XSession& x;
    Results& results;
    const GameInfo& game;
    Pixels gamePicture1;  // picture 1 as the game shows it
    std::filesystem::path work;
    std::filesystem::path settingsFile;
    xcb_window_t mainWindow;
    bool primaryRight;
    std::function<void()> focusGame;
};

// Needs the program running with its main window shown and the game on the monitor that is not
// primary; moves the main window there, picks both pictures, runs the picker's own steps and a
// comparison there.
void runMonitorSteps(const MonitorStepsContext& context);

}  // namespace desktop_test
