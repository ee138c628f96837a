// Building the application state before the first window opens, and releasing it when the
// program ends, whichever way it ends.
#pragma once

namespace spotwise {

struct App;

// The one image object and the tooltip helper (initialised, no tooltip window yet); everything
// else keeps the initial values of AppState.
void buildState(App& app);

// Runs once as the program's teardown. The tooltip helper destroys its tooltip window.
void releaseState(App& app);

}  // namespace spotwise
