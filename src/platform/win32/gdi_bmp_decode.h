// BMP files of every depth and form (palettes, RLE, bit fields, top-down) read through GDI into
// a 24-bit bottom-up BMP file image. GDI reads these forms the same way on every Windows version,
// while the picture codecs' own BMP readers differ in the rarer forms.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace spotwise::win32 {

// Nothing when the bytes are not a BMP file GDI can draw.
std::optional<Bytes> gdiDecodeBmp(const Bytes& bytes);

}  // namespace spotwise::win32
