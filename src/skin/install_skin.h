// The skin step, first in the main window's start-up: our own theme file is written once to the
// "kavrel" folder of specialFolder(11) as "pixos.she" (the user's own folder on Linux, where the
// temporary directory is shared by every user), never over anything that exists there, so a
// user's edits stay; then it is read, bounded, and handed to the backend. A missing or damaged file
// leaves the default look. Nothing executable is written and nothing is loaded by name.
#pragma once

#include <string>

namespace spotwise {

struct App;

// An empty skin name uses pixos.she; a non-empty one (GBK path) applies that theme file instead
// and writes nothing.
void installSkin(App& app, const std::string& skinName);

}  // namespace spotwise
