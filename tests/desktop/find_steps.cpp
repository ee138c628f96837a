#include "find_steps.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "find_puzzle.h"
#include "mark_pixels.h"

namespace fs = std::filesystem;

namespace desktop_test {

namespace {

constexpr int kGameMargin = 20;
constexpr int kFirstPuzzleVariant = 100;

class FindSteps {
  public:
    explicit FindSteps(const FindStepsContext& c) : c_(c) {
        left_ = c.game.p1x - kGameMargin;
        top_ = c.game.p1y - kGameMargin;
        width_ = c.game.p2x + c.game.width + kGameMargin - left_;
        height_ = c.game.height + 2 * kGameMargin;
    }
    void heldChord();
    void marks();

  private:
    void clickThrough(const Pixels& shown);
    void markAgain();
    void blinkUnderMarks();
    void newRound();
    Pixels area() { return c_.x.grab(left_, top_, width_, height_); }
    void showRound(int round);
    // The planted differences in area pixels, over picture 1 and then over picture 2.
    std::vector<PuzzleBox> differencesInArea() const;
    // Milliseconds from F3 to every mark on the screen; nothing if they did not all come.
    std::optional<long> pressUntilMarked(Pixels& shown);
    std::optional<long> pressUntilClear();
    void clearBoxesInSettings();
    std::size_t loggedClicks() { return readLines(c_.work / "clicks.log").size(); }

    const FindStepsContext& c_;
    int left_, top_, width_, height_;
    Pixels unmarked_;
};

void FindSteps::showRound(int round) {
    showGameVariant(c_.work, kFirstPuzzleVariant + round, 200);
}

std::vector<PuzzleBox> FindSteps::differencesInArea() const {
    std::vector<PuzzleBox> boxes;
    for (const int pictureLeft : {c_.game.p1x, c_.game.p2x})
        for (const PuzzleBox& d : kPlantedDifferences)
            boxes.push_back(
                {pictureLeft - left_ + d.x, c_.game.p1y - top_ + d.y, d.width, d.height});
    return boxes;
}

std::optional<long> FindSteps::pressUntilMarked(Pixels& shown) {
    const auto pressed = Clock::now();
    c_.x.key(XK_F3);
    // Polled as fast as the screen can be read: the time is reported.
    while (msSince(pressed) < 3000) {
        shown = area();
        if (outlineCrossings(shown, unmarked_, differencesInArea())) return msSince(pressed);
        pause(2);
    }
    return std::nullopt;
}

std::optional<long> FindSteps::pressUntilClear() {
    const auto pressed = Clock::now();
    c_.x.key(XK_F3);
    while (msSince(pressed) < 3000) {
        if (area() == unmarked_) return msSince(pressed);
        pause(2);
    }
    return std::nullopt;
}

void FindSteps::clearBoxesInSettings() {
    std::stringstream kept;
    for (const std::string& line : readLines(c_.settings)) {
        const std::string key = line.substr(0, line.find('='));
        if (key != "x1" && key != "y1" && key != "x2" && key != "y2" && key != "gao" &&
            key != "kuan")
            kept << line << "\n";
    }
    std::ofstream(c_.settings) << kept.str();
}

void FindSteps::heldChord() {
    const bool grabbed = c_.x.grabKey(XK_F3, 0);
    c_.results.check("another client can hold F3", grabbed);
    if (!c_.startProgram("with F3 held by another client")) {
        c_.x.ungrabKey(XK_F3, 0);
        return;
    }
    showRound(0);
    unmarked_ = area();
    c_.focusGame();
    c_.x.key(XK_F3);
    bool quiet = true;
    for (int i = 0; i < 10 && quiet; ++i, pause(100)) quiet = area() == unmarked_;
    c_.results.check("a held find chord: Spotwise runs and pressing F3 marks nothing", quiet);
    const bool lockFree = c_.x.grabKey(XK_F3, XCB_MOD_MASK_LOCK);
    c_.results.check("a refused find chord leaves none of its lock variants grabbed", lockFree);
    c_.x.ungrabKey(XK_F3, XCB_MOD_MASK_LOCK);
    c_.x.ungrabKey(XK_F3, 0);
    c_.stopProgram("with F3 held");
}

void FindSteps::marks() {
    // No pictures in the boxes: the first press has to locate them on the screen.
    clearBoxesInSettings();
    if (!c_.startProgram("for the find chord")) return;
    showRound(0);
    unmarked_ = area();
    c_.focusGame();
    Pixels shown;
    const std::optional<long> located = pressUntilMarked(shown);
    c_.results.check("F3 locates the pictures and outlines every difference in red on both",
                     located.has_value());
    if (located) {
        std::printf("INFO F3 to marks shown, pictures located: %ld ms\n", *located);
        const int stray = strayPixels(shown, unmarked_, differencesInArea());
        c_.results.check("the marks draw nothing away from the differences", stray == 0,
                         std::to_string(stray) + " pixels changed elsewhere");
        clickThrough(shown);
        c_.results.check("F3 again takes every mark away", pressUntilClear().has_value());
        markAgain();
        blinkUnderMarks();
        newRound();
    } else {
        savePng(area(), c_.work / "find-marks.png");
    }
    c_.stopProgram("with the find puzzle");
}

// A click on a mark's own outline goes straight to the game: the marks window takes no input and
// Spotwise sends no click of its own.
void FindSteps::clickThrough(const Pixels& shown) {
    const PixelPoint on = outlineCrossings(shown, unmarked_, differencesInArea())->front();
    const int clickX = left_ + on.x, clickY = top_ + on.y;
    const std::size_t before = loggedClicks();
    c_.x.click(clickX, clickY);
    const std::string expected = std::to_string(clickX) + " " + std::to_string(clickY) + " 1";
    waitUntil(2000, [&] { return loggedClicks() > before; });
    pause(200);
    const auto lines = readLines(c_.work / "clicks.log");
    const bool once = lines.size() == before + 1 && lines.back() == expected && area() == shown;
    c_.results.check("a click on a mark reaches the game once, at that point, and the marks stay",
                     once, lines.size() > before ? lines.back() : "no click logged");
    c_.results.check(
        "the game keeps the focus with the marks shown",
        c_.x.isAncestorOrSelf(static_cast<xcb_window_t>(c_.game.window), c_.x.focus()));
}

// Marked again and again: the boxes now hold the pictures, so nothing needs locating.
void FindSteps::markAgain() {
    std::vector<long> times;
    Pixels shown;
    for (int i = 0; i < 5; ++i) {
        const std::optional<long> marked = pressUntilMarked(shown);
        if (!marked || !pressUntilClear()) break;
        times.push_back(*marked);
    }
    c_.results.check("F3 marks and unmarks again and again", times.size() == 5);
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    std::printf("INFO F3 to marks shown, pictures in the boxes: median %ld ms (%ld-%ld)\n",
                times[times.size() / 2], times.front(), times.back());
}

// The blink under the marks: every outline stays on the screen while the overlay shows picture 2
// over picture 1, and the stop chord ends the blink and takes the marks away.
void FindSteps::blinkUnderMarks() {
    Pixels shown;
    if (!pressUntilMarked(shown)) return;
    const std::vector<PixelPoint> red = newRedPixels(shown, unmarked_);
    // Picture 1's first difference, and where the overlay shows picture 2's.
    const std::vector<PuzzleBox> differences = differencesInArea();
    const PuzzleBox& own = differences.front();
    const PuzzleBox& other = differences[kPlantedDifferences.size()];
    auto overlaid = [&](const Pixels& now) {
        return now.crop(own.x, own.y, own.width, own.height) ==
               unmarked_.crop(other.x, other.y, other.width, other.height);
    };
    // The start chord as the hotkey panel left it.
    c_.x.key(XK_a, {XK_Control_L, XK_Shift_L});
    bool marked = true, blinked = false;
    for (const auto start = Clock::now(); msSince(start) < 1500 && marked; pause(20)) {
        const Pixels now = area();
        blinked = blinked || overlaid(now);
        marked = std::all_of(red.begin(), red.end(),
                             [&](const PixelPoint& p) { return now.at(p.x, p.y) == kMarkRed; });
    }
    c_.results.check("the marks stay above the blinking overlay", blinked && marked,
                     blinked ? "" : "the overlay never showed");
    c_.x.key(XK_F2);
    c_.results.check("the stop chord ends the blink and takes the marks away",
                     waitUntil(2000, [&] { return area() == unmarked_; }));
}

// The game moving to its next round under the marks takes them away.
void FindSteps::newRound() {
    Pixels shown;
    const bool marked = pressUntilMarked(shown).has_value();
    const std::vector<PixelPoint> red = newRedPixels(shown, unmarked_);
    showRound(1);
    const bool gone = marked && waitUntil(2000, [&] {
                          const Pixels now = area();
                          return std::none_of(red.begin(), red.end(), [&](const PixelPoint& p) {
                              return now.at(p.x, p.y) == kMarkRed;
                          });
                      });
    c_.results.check("the game's next round takes the marks away", gone);
}

}  // namespace

void runFindSteps(const FindStepsContext& context) {
    FindSteps steps(context);
    steps.heldChord();
    steps.marks();
}

}  // namespace desktop_test
