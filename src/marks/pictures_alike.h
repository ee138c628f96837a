// Whether two places on a snapshot show the same picture: the cheap check that lets the find
// chord use the boxes the player set, and locate the pictures only when they do not fit.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace spotwise {

// Compares block means at a grid of points: picture 2 as it is, then mirrored left to right.
// The areas must have equal sizes of at least 32 x 32 px, lie on the snapshot and show more than
// one plain colour. The result says whether picture 2 is mirrored; nothing when they do not
// look alike.
std::optional<bool> picturesLookAlike(const Bytes& snapshot, const ScreenRect& first,
                                      const ScreenRect& second);

}  // namespace spotwise
