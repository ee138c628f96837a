// The settings file: config.ini in the settings directory, one section of decimal values.
#pragma once

#include <string>

namespace spotwise {

struct App;

// Fills the six parameter boxes with their stored texts, unchanged (also empty or not a number)
// unless a number lies outside the box's up-down range, which then shows the nearer end of it.
void loadSettings(App& app);

std::string readSetting(App& app, const std::string& key, const std::string& defaultValue = {});
// A write that fails says so on the status bar.
void writeSetting(App& app, const std::string& key, const std::string& value);

}  // namespace spotwise
