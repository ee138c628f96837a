// Which decoder a picture needs, found from its first bytes.
#pragma once

#include "platform/platform.h"

namespace spotwise {

enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif, Tiff, Icon, Cursor };

PictureFormat sniffPictureFormat(const Bytes& bytes);

}  // namespace spotwise
