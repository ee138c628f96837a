// The encoders behind the host codecs, each from picture bytes (a 24-bit bottom-up BMP file
// image as the decoders make it) to a file of its format; empty on failure.
#pragma once

#include "platform/platform.h"

namespace spotwise {

// `quality` 1 to 100, as libjpeg counts it; 75 is the program's own setting.
Bytes encodeJpeg(const Bytes& picture, int quality = 75);
Bytes encodeGif(const Bytes& picture);
Bytes encodeTiff(const Bytes& picture);
Bytes encodePng(const Bytes& picture);

}  // namespace spotwise
