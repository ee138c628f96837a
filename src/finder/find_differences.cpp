#include "finder/finder.h"

namespace spotwise {

std::vector<FoundBox> findDifferences(BgrView, BgrView, bool) {
    return {};
}

}  // namespace spotwise
