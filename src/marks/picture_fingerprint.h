// A cheap fingerprint of the picture under the marks, to notice the game moving to a new round:
// a coarse grid of pixels of one capture, leaving out the points where a mark is drawn (the
// capture shows the marks window too, and it changes as hint mode reveals more).
#pragma once

#include <vector>

#include "marks/picture_samples.h"
#include "platform/platform.h"

namespace spotwise {

struct PictureFingerprint {
    std::vector<Colour> samples;
    std::vector<bool> used;  // false where a mark lies over the point
};

// `capture` shows the screen area `area`; `marks` are in screen pixels. Empty for bytes that
// are not a picture.
PictureFingerprint pictureFingerprint(const Bytes& capture, const ScreenRect& area,
                                      const std::vector<Mark>& marks);

// True when a good share of the points both fingerprints use has changed colour: a new picture,
// not a small animation or a circle the game drew over one difference. Fingerprints of
// different shapes (an unreadable capture) count as changed.
bool picturesChanged(const PictureFingerprint& before, const PictureFingerprint& now);

}  // namespace spotwise
