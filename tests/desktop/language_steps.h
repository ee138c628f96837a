// The desktop suite's steps for the program's language: the Chinese windows on a Chinese desktop,
// the English ones on any other, and lang= in config.ini over the desktop's choice.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "suite_support.h"
#include "x_session.h"

namespace desktop_test {

// The locale variables the suite gives the program: LC_MESSAGES decides its language.
inline constexpr char kChineseMessages[] = "zh_CN.UTF-8";
inline constexpr char kOtherMessages[] = "C.UTF-8";

struct LanguageStepsContext {
    XSession& x;
    Results& results;
    std::map<std::string, std::string>& env;  // the program's environment, changed and restored
    std::filesystem::path openedLog;          // what the desktop was asked to open, a line each
    std::filesystem::path settings;           // the program's config.ini
    std::function<bool(const std::string&)> startProgram;
    std::function<bool(const std::string&)> stopProgram;
    std::function<Rect()> mainWindow;
};

// Needs the program stopped; leaves it stopped, with the Chinese desktop and no lang= stored.
void runLanguageSteps(const LanguageStepsContext& context);

}  // namespace desktop_test
