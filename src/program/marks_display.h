// The marks of the differences found, as the player sees them: shown all at once, or one per
// press of the find chord in hint mode (tsms=1), and taken away again when asked or when the
// game moves to a new round.
#pragma once

#include <cstddef>
#include <vector>

#include "marks/mark_placement.h"
#include "marks/picture_fingerprint.h"
#include "platform/platform.h"

namespace spotwise {

struct App;

struct MarksState {
    PicturePlaces places;
    std::vector<Mark> found;         // in picture-1 pixels, numbered as shown
    std::vector<std::size_t> order;  // the order in which they are revealed
    std::size_t revealed = 0;        // how many of `order` are shown
    bool hintMode = false;
    PictureFingerprint fingerprint;  // of picture 2 as it was when the marks were last shown
};

// Shows the marks for `differences` (boxes in picture-1 pixels, in reading order): all of them,
// numbered in that order, with "找到 N 处不同"; in hint mode the largest one, numbered 1, with
// "1 / N". No difference: the message only, nothing marked.
void showFoundDifferences(App& app, const PicturePlaces& places,
                          const std::vector<ScreenRect>& differences);

// True while marks are shown.
bool marksShown(const App& app);

// Hint mode: the next difference, largest first, with "k / N". False (and nothing changes) when
// every difference is shown already.
bool revealNextDifference(App& app);

// Takes the marks away and stops watching the pictures; nothing happens when none are shown.
void removeMarks(App& app);

// 时钟_找: while marks are shown, a cheap capture of picture 2 compared with the one taken when
// they were shown; a new picture there removes them.
void checkMarkedPictures(App& app);

void bindMarksHandlers(App& app);

}  // namespace spotwise
