// The six comparison parameters: from the boxes into the shared state, checked and saved.
#pragma once

namespace spotwise {

struct App;

// Boxes -> pictureWidth, pictureHeight, picture1Rect, picture2Rect. Values below 1 show the
// failure message and save nothing, but the computed values are kept: comparison starts anyway.
void applyParameters(App& app);

// Text change of any parameter box: applied and saved at once while comparison runs.
void onParameterChanged(App& app);

}  // namespace spotwise
