// The six comparison parameters: from the boxes into the shared state, checked and saved.
#pragma once

#include "platform/geometry.h"

namespace spotwise {

struct App;

// The two pictures as the six boxes describe them now: each number limited to its box's up-down
// range, the right and bottom edges wrapping like 32-bit arithmetic. Comparison and the find
// chord read the boxes alike.
struct PicturesInBoxes {
    ScreenRect first, second;
};
PicturesInBoxes picturesInBoxes(App& app);

// Boxes -> pictureWidth, pictureHeight, picture1Rect, picture2Rect. Values below 1 show the
// failure message and save nothing, but the computed values are kept: comparison starts anyway.
void applyParameters(App& app);

// Text change of any parameter box: applied and saved at once while comparison runs.
void onParameterChanged(App& app);

}  // namespace spotwise
