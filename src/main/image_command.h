// The spotwise-image command: loads a picture, applies BitmapImage operations named on the
// command line in order, prints the queries' results and writes the result.
//
//   spotwise-image [--raw] INPUT OUTPUT [OPERATION ...]
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

enum ImageCommandStatus {
    kImageCommandDone = 0,
    kImageCommandUsage = 2,
    kImageCommandUnreadableInput = 3,
    kImageCommandOutputNotWritten = 4,
    kImageCommandOperationFailed = 5,
};

// `arguments` without the program name. Query results go to `out`, one line each; a usage
// error or failure is one line on `err`.
int runImageCommand(const std::vector<std::string>& arguments, ImageServices services,
                    std::ostream& out, std::ostream& err);

}  // namespace spotwise
