// The encoders behind the host codecs, each from picture bytes (a 24-bit bottom-up BMP file
// image as the decoders make it) to a file of its format; empty on failure.
#pragma once

#include "platform/platform.h"

namespace spotwise {

Bytes encodeJpeg(const Bytes& picture);
Bytes encodeGif(const Bytes& picture);
Bytes encodeTiff(const Bytes& picture);
Bytes encodePng(const Bytes& picture);

}  // namespace spotwise
