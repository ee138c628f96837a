// Picture transcoding with GDI+: decodes any format GDI+ reads and encodes it as BMP, JPEG, GIF,
// TIFF or PNG (encoder numbers 1 to 5).
#pragma once

#include "platform/platform.h"

namespace spotwise::win32 {

Bytes gdiplusTranscode(const Bytes& bytes, int encoder);

}  // namespace spotwise::win32
