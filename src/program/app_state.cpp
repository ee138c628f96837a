#include "app/app_state.h"

#include "image/bitmap_image.h"
#include "program/marks_display.h"
#include "tooltips/tooltip_helper.h"

namespace spotwise {

// Defined here, where the types the state owns are complete: app/ does not see the features.

AppState::AppState() = default;
AppState::~AppState() = default;

}  // namespace spotwise
