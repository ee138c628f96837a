/*
 * Drives the picker with synthetic mouse and key input and judges it by pixels grabbed from the
 * screen and by the main window's return. The step groups run in turn on one context; each opens
 * the picker from the main window and, once it is open, waits for that window again before the
 * next group starts. Expected pixels come from undimmed pictures, which selectionShown converts to
 * the look of a selection over the dimmed snapshot. Results are polled for, because the program
 * paints in its own time.
 */
#include "picker_steps.h"

#include <X11/keysym.h>

#include <fstream>
#include <utility>

namespace desktop_test {

namespace {

// The magnifier's look: a white border round 21 x 21 pixels drawn 8 times as large, a cyan
// frame just outside the middle one, the readout below; 20 px below right of the cursor.
constexpr int kGap = 20;
constexpr int kZoom = 8;
// One border column and ten zoomed pixels of 8 come first, so the middle pixel fills columns 81 to
// 88 and column 80 belongs to its cyan frame.
constexpr int kMiddle = 10 * kZoom + 1;  // the middle pixel's first zoomed column inside it
// The width is 21 * 8 plus a border on each side, 170; the rows beyond that square hold the
// readout.
constexpr int kWidth = 170, kHeight = 211;
constexpr std::uint32_t kFrame = 0xFFFFFF, kCrosshair = 0x00FFFF;
constexpr std::uint32_t kOutline = 0x323232;  // the selection's outline, brightened
// Must equal the constant of the same name in test_game.cpp, which decides there when the puzzle
// is shown.
constexpr int kFirstPuzzleVariant = 100;

class PickerSteps {
  public:
    // Keeps references only, so the context must outlive this object.
    explicit PickerSteps(const PickerStepsContext& c) : c_(c), g_(c.game) {}
    void magnifier();
    void keys();
    void tab();

  private:
    void check(const std::string& name, bool ok, const std::string& detail = {}) {
        c_.results.check(c_.label + "picker: " + name, ok, detail);
    }
    // Picture 1 (shifted by dx, dy) shows undimmed inside the outline.
    bool selectionShown(int dx, int dy) { return selectionShown(c_.gamePicture1, dx, dy); }
    bool selectionShown(const Pixels& picture1, int dx, int dy);
    void showVariant(int variant);

    const PickerStepsContext& c_;
    const GameInfo& g_;
};

// Compares the inside of the shifted rectangle with the picture and samples the outline at
// mid-height on the left and right edges. The one-pixel rim is left out of the comparison because
// the outline covers it.
bool PickerSteps::selectionShown(const Pixels& picture1, int dx, int dy) {
    const Pixels now = c_.x.grab(g_.p1x + dx, g_.p1y + dy, g_.width, g_.height);
    for (int y = 1; y < g_.height - 1; ++y)
        for (int x = 1; x < g_.width - 1; ++x) {
            const int sx = x + dx, sy = y + dy;
            // After a shift part of the selection lies beside picture 1, where there is no
            // expected pixel: with dx = -9, columns 1 to 8 are skipped.
            if (sx < 0 || sy < 0 || sx >= g_.width || sy >= g_.height) continue;
            if (now.at(x, y) != undimmed(picture1.at(sx, sy))) return false;
        }
    return now.at(0, g_.height / 2) == kOutline && now.at(g_.width - 1, g_.height / 2) == kOutline;
}

void PickerSteps::magnifier() {
    if (!c_.openPicker()) {
        check("opens for the magnifier", false);
        return;
    }
    // The drag is spelled out here because XSession::drag releases the button at its end, and the
    // magnifier is looked for while it is held.
    const int x0 = g_.p1x + 20, y0 = g_.p1y + 20;
    const int x1 = g_.p1x + 60, y1 = g_.p1y + 50;
    c_.x.moveTo(x0, y0);
    pause(40);
    c_.x.button(1, true);
    pause(40);
    for (int i = 1; i <= 4; ++i) {
        c_.x.moveTo(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
        pause(30);
    }
    const int mx = x1 + kGap, my = y1 + kGap;
    // The cursor is on picture pixel (60, 50), and the second sample is (63, 48). Both are
    // compared undimmed.
    const std::uint32_t under = c_.gamePicture1.at(x1 - g_.p1x, y1 - g_.p1y);
    const std::uint32_t beside = c_.gamePicture1.at(x1 - g_.p1x + 3, y1 - g_.p1y - 2);
    Pixels shown;
    // Offset 3 lands well inside a zoomed pixel: the middle one is read at (84, 84), the one 3
    // right and 2 up at (108, 68). The last grab stays in `shown` for the checks below.
    const bool drawn = waitUntil(2000, [&] {
        shown = c_.x.grab(mx, my, kWidth, kHeight);
        return shown.at(0, 0) == kFrame && shown.at(kWidth - 1, kHeight - 1) == kFrame &&
               shown.at(kMiddle + 3, kMiddle + 3) == under &&
               shown.at(kMiddle + 3 + 3 * kZoom, kMiddle + 3 - 2 * kZoom) == beside &&
               shown.at(kMiddle - 1, kMiddle + 3) == kCrosshair &&
               shown.at(1, kMiddle + kZoom / 2) == kCrosshair;
    });
    check("while the button is held the magnifier shows the pixels round the cursor 8x", drawn,
          drawn ? ""
                : "middle " +
                      std::to_string(shown.data.empty() ? 0 : shown.at(kMiddle + 3, kMiddle + 3)));
    // The readout is drawn: its strip holds white text on black.
    bool readout = false;
    // Row 184 is below the zoomed square, which ends at row 168, and starting at column 5 keeps
    // the white border from counting as text.
    for (int x = 5; x < kWidth - 5 && drawn; ++x) readout = readout || shown.at(x, 184) == kFrame;
    check("the magnifier carries its readout", readout);
    c_.x.button(1, false);
    const bool gone = waitUntil(2000, [&] {
        const Pixels after = c_.x.grab(mx, my, 40, 40);
        return after.at(0, 0) != kFrame && after.at(kMiddle + 3, kMiddle + 3) != under;
    });
    check("the magnifier is gone at the release", gone);
    // Escape leaves without confirming a selection; the wait lets the next group open the picker
    // from the main window.
    c_.x.key(XK_Escape);
    waitUntil(3000, c_.mainWindowShown);
    pause(200);
}

void PickerSteps::keys() {
    if (!c_.openPicker()) {
        check("opens for the keys", false);
        return;
    }
    c_.x.drag(g_.p1x, g_.p1y, g_.p1x + g_.width, g_.p1y + g_.height);
    // Without this the arrow check could not tell a wrong move from a drag that selected something
    // else.
    const bool dragged = waitUntil(2000, [&] { return selectionShown(0, 0); });
    c_.x.key(XK_Right);
    check("the right arrow moves a dragged selection one pixel",
          dragged && waitUntil(2000, [&] { return selectionShown(1, 0); }));
    // The selection is already one pixel to the right, so ten to the left puts it at 1 - 10 = -9.
    c_.x.key(XK_Left, {XK_Shift_L});
    check("Shift with the left arrow moves it ten pixels",
          waitUntil(2000, [&] { return selectionShown(-9, 0); }));
    // From -9, ten right gives 1 and one left gives 0, so Enter confirms exactly picture 1.
    c_.x.key(XK_Right, {XK_Shift_L});
    c_.x.key(XK_Left);
    const bool back = waitUntil(2000, [&] { return selectionShown(0, 0); });
    c_.x.key(XK_Return);
    check("Enter confirms the selection", back && waitUntil(3000, c_.mainWindowShown));
    pause(200);
}

void PickerSteps::showVariant(int variant) {
    showGameVariant(c_.work, variant, 300);
}

void PickerSteps::tab() {
    // The game's find puzzle: busy pictures, as games show, which the finder locates.
    showVariant(kFirstPuzzleVariant);
    // Taken before the picker opens, while the puzzle is undimmed; the context's picture 1 is a
    // different image.
    const Pixels puzzle1 = c_.x.grab(g_.p1x, g_.p1y, g_.width, g_.height);
    if (!c_.openPicker()) {
        check("opens for Tab", false);
        showVariant(0);
        return;
    }
    c_.x.key(XK_Tab);
    const bool snapped = waitUntil(5000, [&] { return selectionShown(puzzle1, 0, 0); });
    // The screen as Tab left it, for a look at what was selected instead.
    if (!snapped)
        savePng(c_.x.grab(0, 0, c_.x.screenWidth(), c_.x.screenHeight()),
                c_.work / "picker-tab.png");
    check("Tab selects picture 1 exactly, undimmed in its outline", snapped,
          snapped ? "" : "the screen is in picker-tab.png");
    // The selection, its outline and its panel as they settle: the outline and the panel may be
    // painted a moment after the selection itself.
    auto around = [&] { return c_.x.grab(g_.p1x - 6, g_.p1y - 6, g_.width + 12, g_.height + 12); };
    // Two equal grabs 150 ms apart count as settled, and `first` then holds the reference view for
    // the Tab checks.
    Pixels first = around();
    waitUntil(2000, [&] {
        pause(150);
        Pixels again = around();
        const bool settled = again == first;
        first = std::move(again);
        return settled;
    });
    c_.x.key(XK_Tab);
    // Any change around picture 1 shows that the selection has left it; the next Tab must then
    // restore the reference view pixel for pixel.
    const bool moved = waitUntil(3000, [&] { return !(around() == first); });
    c_.x.key(XK_Tab);
    check("Tab steps to picture 2 and round to picture 1 again",
          moved && waitUntil(3000, [&] { return around() == first; }));
    c_.x.key(XK_Escape);
    waitUntil(3000, c_.mainWindowShown);
    pause(200);
    // Puts the ordinary pictures back for whatever runs next.
    showVariant(0);
}

}  // namespace

void runPickerSteps(const PickerStepsContext& context) {
    PickerSteps steps(context);
    steps.magnifier();
    steps.keys();
    if (context.tab) steps.tab();
}

}  // namespace desktop_test
