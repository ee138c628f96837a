#include "finder/finder.h"

namespace spotwise {

std::optional<PicturePair> locatePicturePair(BgrView) {
    return std::nullopt;
}

}  // namespace spotwise
