// Properties of the window data that backends and the fake rely on when they build from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "layouts/layout.h"
#include "layouts/main_window_controls.h"
#include "layouts/overlay_window_controls.h"
#include "layouts/picker_window_controls.h"
#include "platform/host_services.h"

namespace spotwise {
namespace {

// One pass over each window checks order and uniqueness together. Names go into a set as they are
// met: a failed insert means a repeated name, and a parent must already be in the set when its
// child is reached. A builder that walks the list once can therefore attach each child to
// something it has already made.
TEST(Layouts, ParentsComeFirstNamesAreUniqueAndEveryTextHasAGbkForm) {
    auto text = makeHostTextConversion();
    for (WindowId id : {WindowId::Main, WindowId::Overlay, WindowId::Picker}) {
        const WindowLayout& layout = layoutOf(id);
        EXPECT_EQ(layout.id, id);
        std::set<std::string> seen;
        for (const ControlLayout& c : layout.controls) {
            EXPECT_TRUE(seen.insert(c.name).second) << layout.name << " repeats " << c.name;
            if (!c.parent.empty()) {
                EXPECT_TRUE(seen.count(c.parent)) << c.name << " comes before its parent";
            }
            // A question mark in the converted text counts as a character that GBK could not
            // express, so a control's own text may not contain one either.
            EXPECT_EQ(text->utf8ToGbk(c.text).find('?'), std::string::npos) << c.name;
            // The addresses are compared, not the contents: find must hand back the element stored
            // in the layout itself, not an equal copy.
            EXPECT_EQ(layout.find(c.name), &c);
        }
        // An unknown name yields null, so a caller that is unsure of a name has to test the result
        // before using it.
        EXPECT_EQ(layout.find("no such control"), nullptr);
    }
}

// The lengths are counted after conversion because GBK stores a Chinese character in two bytes,
// where UTF-8 needs three. The sentence fills bytes 0 to 61 and the ten spaces fill bytes 62 to
// 71. Changed wording must keep both the total and the split.
TEST(Layouts, StatusBarStartsWithTheSentenceAndTenSpacesIn72GbkBytes) {
    auto text = makeHostTextConversion();
    const ControlLayout* status = mainWindowLayout().find(main_window::statusBar);
    ASSERT_NE(status, nullptr);
    // This stops the test at once on a wrong count, since the checks below index panes 0 to 2
    // directly.
    ASSERT_EQ(status->panes.size(), 3u);
    const std::string first = text->utf8ToGbk(status->panes[0].text);
    EXPECT_EQ(first.size(), 72u);
    EXPECT_EQ(first.substr(62), std::string(10, ' '));
    EXPECT_EQ(status->panes[0].width, 220);
    EXPECT_EQ(status->panes[1].width, 20);
    EXPECT_EQ(status->panes[2].width, -1);
}

TEST(Layouts, PickerPopupItemsAndArrowPanelSitWhereTheHandlersExpectThem) {
    const WindowLayout& picker = pickerWindowLayout();
    const ControlLayout* panel = picker.find(picker_window::arrowPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent, picker_window::canvas);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(panel->width, 175);
    int buttons = 0;
    for (const ControlLayout& c : picker.controls)
        if (c.parent == picker_window::arrowPanel) ++buttons;
    EXPECT_EQ(buttons, 10);
    std::vector<std::string> items;
    for (const ControlLayout& c : picker.controls)
        if (c.kind == ControlKind::MenuItem && c.parent == picker_window::holderMenu)
            items.push_back(c.text);
    // Comparing whole vectors fixes the order as well as the words, so an item that is added,
    // dropped or moved fails here. The dash is an item of its own and takes position 1.
    EXPECT_EQ(items, (std::vector<std::string>{"确定", "-", "退出"}));
    EXPECT_TRUE(picker.escCloses);
    EXPECT_EQ(overlayWindowLayout().find(overlay_window::flickerTimer)->timerPeriod, 400);
    EXPECT_EQ(mainWindowLayout().find(main_window::statusTimer)->timerPeriod, 300);
}

// The find chord's caption and box take the corner that the original layout leaves free: within
// the area its other controls span (so inside the window on every system, whatever its frame)
// and a little clear of each of them, as the window stands at run time: an up-down control 16
// pixels wide beside each parameter box, the status bar across the whole width.
TEST(Layouts, FindChordSitsInsideTheWindowClearOfEveryOtherControl) {
    constexpr int kUpDownWidth = 16;
    constexpr int kClearance = 2;
    const WindowLayout& main = mainWindowLayout();
    // Turns a place and size into edges. Right and bottom lie just past the last pixel, so a
    // control at x 10 with width 20 spans 10 up to, but not including, 30.
    const auto rectOf = [](const ControlLayout& c) {
        return ScreenRect{c.x, c.y, c.x + c.width, c.y + c.height};
    };
    const std::set<std::string> find{main_window::findChordLabel, main_window::findChordBox};
    // The status line starts at the window's full height and moves up when the status bar is met,
    // so the bound is usable even for a layout without a bar.
    int right = 0, statusTop = main.height;
    std::vector<std::pair<std::string, ScreenRect>> others;
    for (const ControlLayout& c : main.controls) {
        // Timers and menu entries take no room among the controls, so their coordinates must not
        // count as obstacles.
        const bool drawn = c.kind != ControlKind::Timer && c.kind != ControlKind::Menu &&
                           c.kind != ControlKind::MenuItem;
        // Panels' children lie inside their panels.
        if (!drawn || !c.parent.empty() || find.count(c.name)) continue;
        ScreenRect r = rectOf(c);
        // The up-down control is not a separate entry in the list, only a flag on its box. A box
        // ending at x 100 is therefore treated as ending at 116.
        if (c.upDown) r.right += kUpDownWidth;
        if (c.kind == ControlKind::StatusBar) {
            // The bar is stretched to the window's width for the crowding check but kept out of
            // the right bound. Otherwise that bound would grow to the whole window and no longer
            // describe the area the other controls span.
            statusTop = r.top;
            r.right = main.width;
        } else {
            right = std::max(right, r.right);
        }
        others.emplace_back(c.name, r);
    }
    for (const std::string& name : find) {
        const ControlLayout* c = main.find(name);
        ASSERT_NE(c, nullptr);
        const ScreenRect r = rectOf(*c);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= right &&
                    r.bottom <= statusTop - kClearance)
            << name << " lies outside the controls' area";
        // Two rectangles crowd each other only if all four comparisons hold, each widened by the
        // clearance of 2. With a neighbour ending at x 100 on the same rows, a left edge at 101
        // fails and one at 102 passes. The caption and its box are not tested against each other,
        // as both were left out of the list.
        for (const auto& [other, o] : others)
            EXPECT_FALSE(r.left < o.right + kClearance && o.left < r.right + kClearance &&
                         r.top < o.bottom + kClearance && o.top < r.bottom + kClearance)
                << name << " crowds " << other;
    }
}

// The English windows are the Chinese ones with other words: every control keeps its kind, place,
// size and look, and what a control says is ASCII apart from the picker's arrows.
TEST(Layouts, EnglishWindowsDifferFromTheChineseOnlyInTheirTexts) {
    // Works on its own copy of the text, cutting out each arrow by its length in bytes, and then
    // looks for anything left over that is not ASCII.
    const auto asciiBesideArrows = [](std::string text) {
        for (const char* arrow : {"←", "↑", "↓", "→"})
            for (auto at = text.find(arrow); at != std::string::npos; at = text.find(arrow))
                text.erase(at, std::string_view(arrow).size());
        // The cast matters where char is signed: a byte such as 0xE7 would then be negative and
        // slip under the 0x80 limit.
        for (char ch : text)
            if (static_cast<unsigned char>(ch) >= 0x80) return false;
        return true;
    };
    for (WindowId id : {WindowId::Main, WindowId::Overlay, WindowId::Picker}) {
        const WindowLayout& zh = layoutOf(id, Language::Chinese);
        const WindowLayout& en = layoutOf(id, Language::English);
        EXPECT_EQ(en.width, zh.width);
        EXPECT_EQ(en.height, zh.height);
        // Controls are paired by index from here on, so the two lists must match in length and
        // order; a mismatch stops the test before it reads past the shorter one.
        ASSERT_EQ(en.controls.size(), zh.controls.size()) << zh.name;
        for (std::size_t i = 0; i < zh.controls.size(); ++i) {
            const ControlLayout& a = zh.controls[i];
            const ControlLayout& b = en.controls[i];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.kind, a.kind);
            EXPECT_EQ(b.parent, a.parent);
            // The rectangle serves only as a holder for four numbers here, with width and height
            // in the places of right and bottom, so that one comparison covers them all.
            EXPECT_EQ((ScreenRect{b.x, b.y, b.width, b.height}),
                      (ScreenRect{a.x, a.y, a.width, a.height}))
                << a.name;
            EXPECT_EQ(b.visible, a.visible) << a.name;
            EXPECT_EQ(b.fontFamily, a.fontFamily) << a.name;
            EXPECT_EQ(b.timerPeriod, a.timerPeriod) << a.name;
            EXPECT_TRUE(asciiBesideArrows(b.text)) << a.name << ": " << b.text;
            // An empty string passes the ASCII check, so this is what catches a text that was left
            // blank in one language only.
            EXPECT_EQ(b.text.empty(), a.text.empty()) << a.name;
            ASSERT_EQ(b.panes.size(), a.panes.size()) << a.name;
            for (std::size_t p = 0; p < a.panes.size(); ++p) {
                EXPECT_EQ(b.panes[p].width, a.panes[p].width);
                EXPECT_TRUE(asciiBesideArrows(b.panes[p].text));
            }
        }
    }
    // The guide link's target is the one difference besides wording that is expected between the
    // languages.
    EXPECT_EQ(mainWindowLayout(Language::English).find(main_window::guideLink)->linkTarget,
              "user-guide-en.html");
    EXPECT_EQ(mainWindowLayout(Language::Chinese).find(main_window::guideLink)->linkTarget,
              "user-guide.html");
}

}  // namespace
}  // namespace spotwise
