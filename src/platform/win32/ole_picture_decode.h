// The fallback decoder for icons and cursors: the OLE picture loader, its bitmap written out as
// a BMP file image.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace spotwise::win32 {

std::optional<Bytes> olePictureDecode(const Bytes& bytes);

}  // namespace spotwise::win32
