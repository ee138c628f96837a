// The main window's eleven tips.
#pragma once

namespace spotwise {

struct App;

// Creates the tooltip window and attaches the tips in their fixed order; results are ignored
// (without a tooltip window the program simply shows no tips).
void setUpTooltips(App& app);

}  // namespace spotwise
