// The spotwise-find command: finds the two copies of a game's picture on a screenshot and
// prints where they differ.
//
//   pair L1 T1 L2 T2 W H [mirrored]
//   difference L T W H        (one line each, screen pixels over picture 1)
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

enum FindCommandStatus {
    kFindCommandDone = 0,  // a pair, with any number of differences (also none)
    kFindCommandUsage = 2,
    kFindCommandUnreadableInput = 3,
    kFindCommandNoPair = 6,
};

// `arguments` without the program name. A usage error or failure is one line on `err`.
int runFindCommand(const std::vector<std::string>& arguments, ImageServices services,
                   std::ostream& out, std::ostream& err);

}  // namespace spotwise
