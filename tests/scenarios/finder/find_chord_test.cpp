/*
 * Puts generated picture puzzles on the fake's screen, presses the find hotkey and checks the
 * boxes, the marks over both pictures, the status text and the timer that watches the pictures.
 * showPuzzle comes before the key press, since the program looks at the screen when the hotkey
 * arrives. The marks come as one list, first those over picture 1 and then their twins over
 * picture 2, and many checks index it by that. A further press takes the marks away or, in hint
 * mode, first reveals the next one.
 */
#include <algorithm>
#include <optional>

#include "app/settings_keys.h"
#include "finder/finder.h"
#include "platform/fake/fake_platform.h"
#include "platform/marks_shape.h"
#include "program/marks_display.h"
#include "puzzle_generator.h"
#include "scenarios/running_program.h"
#include "text/text_to_int.h"

namespace spotwise {
namespace {

// Virtual-key codes, the same numbering in which 'G' is 71 in the ini file below.
constexpr int kF2 = 113, kF3 = 114;

// The library is built on the first call and then shared by the tests of this process.
puzzles::PhotoLibrary& photos() {
    static puzzles::PhotoLibrary library;
    return library;
}

class FindChord : public RunningProgram {
  protected:
    // A side-by-side puzzle on the fake's screen, one the finder locates: how well it locates
    // is the finder's own tests' business; these are about what the program does with it.
    puzzles::Puzzle showPuzzle(std::uint64_t seed) {
        puzzles::Puzzle p;
        // The seed is only where the search begins: it counts up until a puzzle is side by side,
        // not mirrored, unscaled, has at least three differences and is located by the finder. The
        // loop has no other end.
        for (;; ++seed) {
            p = puzzles::PuzzleGenerator(photos()).make(seed, {1920, 1080});
            const auto& c = p.conditions;
            if (c.stacked || c.mirrored || c.scale != 1 || p.differences.size() < 3) continue;
            const BgrView view{p.screen.pixel(0, 0), p.screen.width, p.screen.height,
                               p.screen.rowStride()};
            // Kept in the fixture so that a test can compare the program's boxes with the finder's
            // own answer for the same screen.
            located = locatePicturePair(view);
            if (located) break;
        }
        const puzzles::Canvas screen = p.screen;
        fake.setScreen(screen.width, screen.height, [&screen](int x, int y) {
            // The canvas stores blue, green, red; the screen wants 0x00RRGGBB. Bytes 0x10, 0x20,
            // 0x30 become 0x302010.
            const std::uint8_t* px = screen.pixel(x, y);
            return std::uint32_t{px[2]} << 16 | std::uint32_t{px[1]} << 8 | px[0];
        });
        return p;
    }
    std::optional<PicturePair> located;
    bool press(int key) { return fake.pressHotkey(0, static_cast<unsigned>(key)); }
    int box(const char* name) const { return textToInt(text(name)); }
    int marksTimer() const { return fake.timerPeriod(mainRef(main_window::marksTimer)); }
    std::string found(std::size_t n) const { return gbk("找到 " + std::to_string(n) + " 处不同"); }
};

// Right and bottom lie outside the rectangle, so boxes that merely touch do not overlap: 0 to 10
// and 10 to 20 fail at 10 < 10.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(FindChord, LocatesThePicturesWritesTheBoxesAndMarksEveryDifferenceOverBoth) {
    start();
    const puzzles::Puzzle p = showPuzzle(11);
    ASSERT_TRUE(press(kF3));

    // The boxes hold the located pictures, as the picker's OK leaves them.
    ASSERT_TRUE(located);
    EXPECT_EQ(box(main_window::x1Box), located->first.left);
    EXPECT_EQ(box(main_window::y1Box), located->first.top);
    EXPECT_EQ(box(main_window::x2Box), located->second.left);
    EXPECT_EQ(box(main_window::y2Box), located->second.top);
    EXPECT_EQ(box(main_window::widthBox), located->first.width);
    EXPECT_EQ(box(main_window::heightBox), located->first.height);
    EXPECT_NEAR(box(main_window::x1Box), p.picture1.left, 40);

    const std::vector<Mark>& marks = fake.marks();
    ASSERT_FALSE(marks.empty());
    // Each difference is marked once per picture, so the count must be even; mark i and mark n + i
    // belong together.
    ASSERT_EQ(marks.size() % 2, 0u);
    const std::size_t n = marks.size() / 2;
    EXPECT_EQ(statusPane(), found(n));
    // The distance between the two pictures, by which a mark over picture 1 is shifted to give its
    // twin.
    const int dx = box(main_window::x2Box) - box(main_window::x1Box);
    const int dy = box(main_window::y2Box) - box(main_window::y1Box);
    for (std::size_t i = 0; i < n; ++i) {
        // Numbered in reading order, the same mark over picture 2.
        EXPECT_EQ(marks[i].number, static_cast<int>(i + 1));
        const ScreenRect b = marks[i].box;
        EXPECT_EQ(marks[n + i],
                  (Mark{{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy}, marks[i].number}));
    }
    // Over picture 1, where the game has its differences.
    const ScreenRect picture1{located->first.left, located->first.top,
                              located->first.left + located->first.width,
                              located->first.top + located->first.height};
    for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(overlaps(marks[i].box, picture1));
    EXPECT_TRUE(std::any_of(p.differences.begin(), p.differences.end(), [&](const auto& d) {
        // Difference boxes are relative to the picture, so its corner is added to get screen
        // coordinates.
        const ScreenRect planted{p.picture1.left + d.box.left, p.picture1.top + d.box.top,
                                 p.picture1.left + d.box.right(), p.picture1.top + d.box.bottom()};
        return overlaps(marks[0].box, planted) || overlaps(marks[n - 1].box, planted);
    }));
    // Drawn on the screen: the red outline just outside the first mark.
    EXPECT_EQ(fake.composeScreen().at(marks[0].box.left - 3, marks[0].box.top), kMarkColour);
    // The watching timer looks at the pictures twice a second while marks are shown.
    EXPECT_EQ(marksTimer(), 500);

    // Pressed again once all are shown: the marks go, and with them the watching.
    ASSERT_TRUE(press(kF3));
    EXPECT_TRUE(fake.marks().empty());
    EXPECT_EQ(marksTimer(), 0);
}

TEST_F(FindChord, BoxesThatDescribeThePicturesAreUsedAsTheyAre) {
    start();
    const puzzles::Puzzle p = showPuzzle(11);
    // A pixel off, as a hand with the picker leaves them: still the same pictures.
    const auto number = [](int v) { return std::to_string(v); };
    // Left plus one and width minus one keep the right edge where it was; the bottom edge moves up
    // by one. Both pictures get the same shift in x, so they still match each other.
    setBoxes(number(p.picture1.width - 1), number(p.picture1.height - 1),
             number(p.picture1.left + 1), number(p.picture1.top), number(p.picture2.left + 1),
             number(p.picture2.top));
    ASSERT_TRUE(press(kF3));
    // The values typed in are still there, so the finder did not replace them with its own.
    EXPECT_EQ(box(main_window::x1Box), p.picture1.left + 1);
    EXPECT_EQ(box(main_window::widthBox), p.picture1.width - 1);
    // Marked in screen pixels, over the game's own differences.
    const std::vector<Mark>& marks = fake.marks();
    ASSERT_FALSE(marks.empty());
    for (std::size_t i = 0; i < marks.size() / 2; ++i)
        EXPECT_TRUE(std::any_of(p.differences.begin(), p.differences.end(), [&](const auto& d) {
            const ScreenRect planted{p.picture1.left + d.box.left, p.picture1.top + d.box.top,
                                     p.picture1.left + d.box.right(),
                                     p.picture1.top + d.box.bottom()};
            return overlaps(marks[i].box, planted);
        })) << i;
}

TEST_F(FindChord, PicturesOnASecondMonitorAreLocatedAndMarkedThere) {
    start();
    const puzzles::Puzzle p = showPuzzle(11);
    // The same puzzle on a monitor right of the primary one, which shows plain grey.
    const int w = p.screen.width, h = p.screen.height;
    fake.setScreen(2 * w, h, [&p, w](int x, int y) {
        // The suffix makes this an unsigned int like the other return; a lambda without a stated
        // return type needs both to agree.
        if (x < w) return 0x808080u;
        const std::uint8_t* px = p.screen.pixel(x - w, y);
        return std::uint32_t{px[2]} << 16 | std::uint32_t{px[1]} << 8 | px[0];
    });
    fake.setMonitors({{0, 0, w, h}, {w, 0, 2 * w, h}});
    ASSERT_TRUE(press(kF3));
    EXPECT_NEAR(box(main_window::x1Box), w + p.picture1.left, 40);
    EXPECT_NEAR(box(main_window::x2Box), w + p.picture2.left, 40);
    // A copy, because the next press empties the fake's list and the marks are compared again at
    // the end.
    const std::vector<Mark> marks = fake.marks();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(statusPane(), found(marks.size() / 2));
    EXPECT_GE(marks.front().box.left, box(main_window::x1Box));
    // Pressed twice more: away, and back from the boxes as they now stand.
    ASSERT_TRUE(press(kF3));
    ASSERT_TRUE(press(kF3));
    EXPECT_EQ(fake.marks(), marks);
}

TEST_F(FindChord, NoPicturePairSaysSoAndMarksNothing) {
    start();
    // A checkerboard of 64-pixel squares: at (64, 0) the sum is 1, so coloured, at (64, 64) it is
    // 2, so black.
    fake.setScreen(1024, 768, [](int x, int y) { return (x / 64 + y / 64) % 2 ? 0x3060A0u : 0u; });
    setBoxes("300", "200", "100", "150", "500", "150");
    ASSERT_TRUE(press(kF3));
    EXPECT_EQ(statusPane(), gbk("未找到两张图片"));
    EXPECT_TRUE(fake.marks().empty());
    EXPECT_EQ(box(main_window::x1Box), 100);
    EXPECT_EQ(marksTimer(), 0);
}

TEST_F(FindChord, BoxesAtTheEndsOfTheNumberRangeAreReadLikeTheOtherParameters) {
    start();
    fake.setScreen(1024, 768, [](int x, int y) { return (x / 64 + y / 64) % 2 ? 0x3060A0u : 0u; });
    // Left plus width at these values would not fit an int, so the numbers have to be limited
    // before any sum. The press must then end in the ordinary message.
    for (const char* edge : {"2147483647", "-2147483648"}) {
        setBoxes(edge, edge, edge, edge, edge, edge);
        ASSERT_TRUE(press(kF3));
        EXPECT_EQ(statusPane(), gbk("未找到两张图片")) << edge;
        EXPECT_TRUE(fake.marks().empty()) << edge;
    }
}

TEST_F(FindChord, HintModeRevealsOneMorePerPressLargestFirst) {
    env.writeIni("[rirarevozur]\r\ntsms=1\r\n");
    start();
    showPuzzle(11);
    ASSERT_TRUE(press(kF3));
    // One mark revealed, shown over both pictures.
    ASSERT_EQ(fake.marks().size(), 2u);
    const std::string afterFirst = fake.marks().empty() ? "" : statusPane();
    // The total is read from the text: in "1 / 5" the slash is at index 2, so the number begins at
    // index 4.
    const std::size_t n =
        static_cast<std::size_t>(textToInt(afterFirst.substr(afterFirst.find('/') + 2)));
    ASSERT_GE(n, 2u);
    EXPECT_EQ(afterFirst, "1 / " + std::to_string(n));
    // The largest value, so that the first mark passes the comparison whatever its area.
    std::int64_t lastArea = INT64_MAX;
    for (std::size_t k = 1; k <= n; ++k) {
        // The first press was made before the loop, to learn the total.
        if (k > 1) {
            ASSERT_TRUE(press(kF3));
        }
        ASSERT_EQ(fake.marks().size(), 2 * k);
        EXPECT_EQ(statusPane(), std::to_string(k) + " / " + std::to_string(n));
        // With k marks revealed, the first k entries lie over picture 1, and the newest is the
        // last of these.
        const Mark& newest = fake.marks()[k - 1];
        EXPECT_EQ(newest.number, static_cast<int>(k));
        const std::int64_t area =
            std::int64_t{newest.box.right - newest.box.left} * (newest.box.bottom - newest.box.top);
        // Equal areas are allowed, as two differences may have the same size.
        EXPECT_LE(area, lastArea);
        lastArea = area;
    }
    ASSERT_TRUE(press(kF3));
    EXPECT_TRUE(fake.marks().empty());
}

TEST_F(FindChord, StopChordClosingAndANewRoundTakeTheMarksAway) {
    start();
    showPuzzle(11);
    ASSERT_TRUE(press(kF3));
    ASSERT_FALSE(fake.marks().empty());
    ASSERT_TRUE(press(kF2));
    EXPECT_TRUE(fake.marks().empty());

    // The same pictures stay marked while the game shows them, with the blink running too.
    ASSERT_TRUE(press(kF3));
    // The boxes were filled by the find before, so the comparison can start from them. The 3000 ms
    // cover six checks, none of which may take the blinking for a new round.
    fake.click(mainRef(main_window::startButton));
    fake.advance(3000);
    EXPECT_FALSE(fake.marks().empty());
    // The next round: other pictures under the marks, noticed at the next check.
    showPuzzle(40);
    // One period of the watching timer is enough to notice the change.
    fake.advance(500);
    EXPECT_TRUE(fake.marks().empty());
    EXPECT_EQ(marksTimer(), 0);

    ASSERT_TRUE(press(kF3));
    ASSERT_FALSE(fake.marks().empty());
    fake.closeBox(WindowId::Main);
    EXPECT_TRUE(fake.marks().empty());
}

TEST_F(FindChord, RefusedReleasedAndSetLikeTheOtherChords) {
    // Has to come before start(), which registers the hotkeys; an id of 0 then stands for the one
    // that was refused.
    fake.refuseChord(0, kF3);
    start();
    EXPECT_EQ(app.state.findHotkeyId, 0);
    EXPECT_EQ(text(main_window::findChordBox), gbk("F3（已占用）"));
    EXPECT_EQ(statusPane(), gbk("热键 F3 已被占用"));
    EXPECT_FALSE(press(kF3));

    // The hotkey panel shows its box, and all three hotkeys are released while it is open.
    EXPECT_FALSE(fake.isShownOnScreen(mainRef(main_window::findChordBox)));
    fake.click(mainRef(main_window::editHotkeysLabel));
    EXPECT_TRUE(fake.isShownOnScreen(mainRef(main_window::findChordBox)));
    EXPECT_TRUE(fake.hotkeyRegistrations().empty());
    EXPECT_FALSE(fake.keyPress(mainRef(main_window::findChordBox), 'G', 1));
    EXPECT_EQ(text(main_window::findChordBox), "Ctrl+G");
    fake.click(mainRef(main_window::finishHotkeysLabel));
    EXPECT_FALSE(fake.isShownOnScreen(mainRef(main_window::findChordBox)));
    // Both keys must stand next to each other in the file: 71 is 'G' and 1 the modifier passed to
    // keyPress.
    EXPECT_EQ(env.readIniFile().find("rjz=71\r\nrjz_=1") != std::string::npos, true);
    EXPECT_NE(app.state.findHotkeyId, 0);
    EXPECT_EQ(statusPane(), gbk("热键已生效"));

    showPuzzle(11);
    // Ctrl is 2 here but 1 in keyPress and in the file, so the program has to translate between
    // the two when it registers the hotkey.
    EXPECT_TRUE(fake.pressHotkey(2, 'G'));
    EXPECT_FALSE(fake.marks().empty());
}

}  // namespace
}  // namespace spotwise
