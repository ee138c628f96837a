// The first pane of the main window's status bar: messages and the scrolling text.
#pragma once

#include <string>

namespace spotwise {

struct App;

void showStatusMessage(App& app, const std::string& text);

// Stops the scrolling for good; nothing starts 时钟1 again.
void stopStatusScroll(App& app);

// Moves the first two bytes of the first pane to its end (one GBK character or two ASCII ones).
void scrollStatusText(App& app);

// The rotation itself: texts of two bytes or less stay as they are.
std::string rotateStatusText(const std::string& text);

}  // namespace spotwise
