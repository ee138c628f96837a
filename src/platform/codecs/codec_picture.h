// Size of picture bytes made by the decoders (fields at bytes 18 and 22).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace spotwise {

inline std::int32_t pictureFieldAt(const Bytes& picture, std::size_t at) {
    if (picture.size() < at + 4) return 0;
    return static_cast<std::int32_t>(picture[at] | (picture[at + 1] << 8) |
                                     (picture[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(picture[at + 3]) << 24));
}
inline std::int32_t readPictureWidth(const Bytes& picture) {
    return pictureFieldAt(picture, 18);
}
inline std::int32_t readPictureHeight(const Bytes& picture) {
    return pictureFieldAt(picture, 22);
}

}  // namespace spotwise
