// Program entry: builds the state, binds every window's handlers, opens the main window and runs
// the event loop until the program ends. This folder is the one place that puts the features
// together; no feature includes it.
#pragma once

namespace spotwise {

struct App;
struct Platform;

// Everything up to the event loop: state built, handlers bound, teardown registered, MainWindow
// loaded (its created handler has run). Tests call this on the fake platform and then drive it.
void startProgram(App& app);

// The whole run; returns the exit code given to endProgram.
int runProgram(Platform& platform);

}  // namespace spotwise
