/*
 * BitmapImage and TooltipHelper are complete here, as destroying their unique_ptr members
 * requires.
 */
#include "app/app_state.h"

#include "image/bitmap_image.h"
#include "tooltips/tooltip_helper.h"

namespace spotwise {

AppState::AppState() = default;
AppState::~AppState() = default;

}  // namespace spotwise
