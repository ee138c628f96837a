// The find chord: the two pictures (from the six boxes when they fit, else located on a snapshot
// and written into the boxes), their differences found and marked. Pressed again it reveals the
// next difference in hint mode, or takes the marks away once all are shown.
#pragma once

namespace spotwise {

struct App;

void runFindCommand(App& app);

}  // namespace spotwise
