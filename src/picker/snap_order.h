// The order in which Tab and Shift+Tab step through the pictures located on the picker's
// snapshot, apart from any window.
#pragma once

#include <optional>
#include <vector>

#include "finder/finder.h"
#include "platform/platform.h"

namespace spotwise {

// The two copies of a located pair as selections in screen pixels (the snapshot's top-left
// pixel lies at `origin`): the left or upper copy first. Nothing when no pair was located.
std::vector<ScreenRect> snapTargets(const std::optional<PicturePair>& pair, Point origin);

// The index Tab (forwards) or Shift+Tab selects after `current` among `count` targets, wrapping
// round; -1 (nothing selected yet) gives the first for Tab and the last for Shift+Tab. -1 when
// there is nothing to select.
int nextSnapIndex(int current, int count, bool forwards);

}  // namespace spotwise
