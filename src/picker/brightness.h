// The picker's brightness work on the program's one image object.
#pragma once

#include "platform/platform.h"

namespace spotwise {

class BitmapImage;

// Loads the picture into the image, shifts every colour byte by delta (clamped to 0..255) and
// returns the image's picture bytes. When the picture cannot be loaded the image keeps the
// picture it held, and that one is shifted and returned.
Bytes shiftedBrightness(BitmapImage& image, const Bytes& picture, int delta);

}  // namespace spotwise
