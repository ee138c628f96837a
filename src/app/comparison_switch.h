// Starting and stopping comparison as the features other than the overlay reach them. The
// program's root fills both with the overlay's routines, so no feature includes another.
#pragma once

#include <functional>

namespace spotwise {

struct ComparisonSwitch {
    std::function<void()> start;
    std::function<void()> stop;
};

}  // namespace spotwise
