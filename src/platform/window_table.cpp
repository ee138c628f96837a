#include "platform/window_table.h"

namespace spotwise {

bool ProgramEnd::endProgram(int exitCode, const std::function<void(WindowId)>& destroyWindow) {
    if (ended_) return false;
    // Marked first: a handler that runs while the windows go can neither open a window that
    // nothing would destroy nor end the program a second time.
    ended_ = true;
    exitCode_ = exitCode;
    for (WindowId id : kEndProgramOrder) destroyWindow(id);
    runTeardownOnce();
    return true;
}

void ProgramEnd::runTeardownOnce() {
    if (teardownDone_) return;
    teardownDone_ = true;
    // Moved out first: the teardown releases the state that owns whatever it captured.
    if (std::function<void()> teardown = std::move(teardown_)) {
        ++teardownRuns_;
        teardown();
    }
}

}  // namespace spotwise
