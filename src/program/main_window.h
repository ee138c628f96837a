// The main window's own handlers: start-up, closing, the parameter boxes and the status scroll.
#pragma once

namespace spotwise {

struct App;

void bindMainWindowHandlers(App& app);

// Runs after MainWindow and its controls exist, before it is first shown.
void onMainWindowCreated(App& app);

// The close box: hotkeys released, then the program ends with exit code 0.
bool onMainWindowClosing(App& app);

}  // namespace spotwise
