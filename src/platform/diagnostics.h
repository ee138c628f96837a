// Where the program and its backends report what goes wrong without stopping them: a capture
// that failed, a refused hotkey, a damaged theme file. Reports are for whoever investigates a
// problem, never shown to the user; the program goes on exactly as it would without them.
#pragma once

#include <string_view>

namespace spotwise {

class Diagnostics {
  public:
    virtual ~Diagnostics() = default;
    // `area` names the part that failed ("capture", "hotkeys", "skin"); `message` says what
    // failed, in UTF-8. Each report is one line.
    virtual void report(std::string_view area, std::string_view message) = 0;
};

}  // namespace spotwise
