// Which monitor the picker opens on, apart from any window.
#pragma once

#include <optional>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

// The first monitor holding `cursor`; when none does (the cursor between monitors of different
// sizes), the nearest one. Nothing when no monitor has an area.
std::optional<ScreenRect> monitorUnder(const std::vector<ScreenRect>& monitors, Point cursor);

}  // namespace spotwise
