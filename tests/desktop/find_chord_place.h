// The desktop suite's look at where the find chord's caption and box show while the hotkey panel
// is open: in their places, inside the window, on nothing else.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"
#include "suite_support.h"
#include "x_session.h"

namespace desktop_test {

// What opening the hotkey panel changed on the screen, told against the window's layout in
// `language`. `closed` and `open` are the main window's client area (at least 341 x 118) with
// the panel closed and open. Empty when the caption and the box both show, every pixel that
// changed outside the panel's place and the status bar lies in their places, and the caption's
// text keeps clear of its place's edges (text cut off by its place reaches them); else what is
// wrong.
std::string findChordPlaceFault(const Pixels& closed, const Pixels& open,
                                spotwise::Language language);

struct FindChordPlaceContext {
    XSession& x;
    Results& results;
    std::string what;  // names the check, e.g. the desktop's language
    spotwise::Language language;
    std::function<Rect()> mainWindow;
};

// Opens the hotkey panel with "设置热键" and closes it again with "完成设置" (which saves the
// chords as they are), and checks the screen between the two. Needs the main window shown.
void checkFindChordPlace(const FindChordPlaceContext& context);

}  // namespace desktop_test
