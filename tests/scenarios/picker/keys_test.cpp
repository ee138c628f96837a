// The picker's keys: arrows nudge and resize the selection, Enter confirms it, Tab and Shift+Tab
// step through the pictures located on the snapshot.
#include <cmath>

#include "picker/picker_keys.h"
#include "picker_fixture.h"

namespace spotwise {
namespace {

using namespace keys;
using PickerKeys = PickerScenario;

TEST_F(PickerKeys, ArrowsChangeTheShownSelectionAsItsButtonsDo) {
    struct Case {
        int key, modifiers;
        ScreenRect expected;
    };
    const Case cases[] = {
        {kRight, 0, {101, 50, 301, 200}},
        {kUp, kShift, {100, 40, 300, 190}},
        {kRight, kCtrl | kShift, {100, 50, 310, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        pick(1, [&] {
            drag({100, 50}, {300, 200});
            // Consumed, so that no button of the panel takes the key as well.
            EXPECT_FALSE(fake().windowKeyPress(WindowId::Picker, c.key, c.modifiers));
            EXPECT_EQ(state().pickerSelection, c.expected);
            // Shown as a nudge shows it: the inside restored, the panel under its new corner.
            const PixelImage shown = canvasPixels();
            const int x = c.expected.left + 5, y = c.expected.top + 5;
            EXPECT_EQ(shown.at(x, y), restored(desktop(x, y)));
            const ScreenRect panelRect = fake().controlRect(panel());
            EXPECT_EQ(panelRect.right, c.expected.right);
            EXPECT_EQ(panelRect.top, c.expected.bottom + 1);
            EXPECT_TRUE(fake().windowKeyPress(WindowId::Picker, 'A'));
            clickButton(picker_window::exitButton);
        });
    }
}

TEST_F(PickerKeys, EnterConfirmsAShownSelectionOnly) {
    pick(2, [&] {
        // Nothing selected yet: neither the arrows nor Enter do anything.
        EXPECT_FALSE(fake().windowKeyPress(WindowId::Picker, kEnter));
        EXPECT_FALSE(fake().windowKeyPress(WindowId::Picker, kLeft));
        EXPECT_TRUE(fake().isWindowCreated(WindowId::Picker));
        EXPECT_FALSE(fake().isVisible(panel()));

        drag({100, 50}, {300, 200});
        fake().windowKeyPress(WindowId::Picker, kDown, kCtrl);
        fake().windowKeyPress(WindowId::Picker, kEnter);
        EXPECT_FALSE(fake().isWindowCreated(WindowId::Picker));
    });
    EXPECT_EQ(boxes(), (std::vector<std::string>{"200", "151", "", "", "100", "50"}));
}

// A screen with two copies of a detailed picture on a plain background.
constexpr ScreenRect kFirstCopy{60, 100, 260, 250};
constexpr ScreenRect kSecondCopy{360, 100, 560, 250};

std::uint32_t twoCopies(int x, int y) {
    for (const ScreenRect& r : {kFirstCopy, kSecondCopy}) {
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        const double u = x - r.left, v = y - r.top;
        const double a = std::sin(u * 0.05) * std::cos(v * 0.043) +
                         0.5 * std::sin(u * 0.13 + v * 0.07) + 0.3 * std::sin(u * 0.31 - v * 0.23);
        return rgb(static_cast<int>(128 + 70 * a),
                   static_cast<int>(120 + 60 * std::sin(u * 0.021 + v * 0.037 + a)),
                   static_cast<int>(110 + 50 * std::cos(u * 0.017 - v * 0.029 + a)));
    }
    return rgb(40, 40, 40);
}

TEST_F(PickerKeys, TabSelectsTheLocatedPicturesInTurnAndNothingShowsBeforeIt) {
    fake().setScreen(kScreenWidth, kScreenHeight, twoCopies);
    pick(1, [&] {
        // Before Tab the picker looks as it always has: the dimmed screen alone.
        const PixelImage atRest = canvasPixels();
        EXPECT_EQ(atRest.at(kFirstCopy.left, kFirstCopy.top),
                  dimmed(twoCopies(kFirstCopy.left, kFirstCopy.top)));
        EXPECT_FALSE(fake().isVisible(panel()));

        EXPECT_FALSE(fake().windowKeyPress(WindowId::Picker, kTab));
        EXPECT_EQ(state().pickerSelection, kFirstCopy);
        EXPECT_TRUE(fake().isVisible(panel()));
        const PixelImage shown = canvasPixels();
        EXPECT_EQ(shown.at(kFirstCopy.left + 10, kFirstCopy.top + 10),
                  restored(twoCopies(kFirstCopy.left + 10, kFirstCopy.top + 10)));

        fake().windowKeyPress(WindowId::Picker, kTab);
        EXPECT_EQ(state().pickerSelection, kSecondCopy);
        fake().windowKeyPress(WindowId::Picker, kTab);
        EXPECT_EQ(state().pickerSelection, kFirstCopy);
        fake().windowKeyPress(WindowId::Picker, kTab, kShift);
        EXPECT_EQ(state().pickerSelection, kSecondCopy);
        fake().windowKeyPress(WindowId::Picker, kEnter);
    });
    EXPECT_EQ(boxes(), (std::vector<std::string>{"200", "150", "360", "100", "", ""}));
}

TEST_F(PickerKeys, TabWithNoPicturesOnTheScreenLeavesTheSelectionAlone) {
    // The fixture's desktop repeats every 256 columns, which is a located pair in its own right;
    // noise holds none.
    fake().setScreen(kScreenWidth, kScreenHeight, [](int x, int y) {
        std::uint32_t h =
            static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        return (h ^ (h >> 15)) & 0xFFFFFFu;
    });
    pick(1, [&] {
        drag({100, 50}, {300, 200});
        EXPECT_FALSE(fake().windowKeyPress(WindowId::Picker, kTab));
        EXPECT_EQ(state().pickerSelection, (ScreenRect{100, 50, 300, 200}));
        EXPECT_TRUE(fake().isVisible(panel()));
        clickButton(picker_window::exitButton);
    });
}

}  // namespace
}  // namespace spotwise
