// The fake's own rules where a slip would mislead every scenario test: time order, modal loops,
// the canvas outline and what captures show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/main_window_controls.h"
#include "layouts/overlay_window_controls.h"
#include "layouts/picker_window_controls.h"
#include "platform/fake/fake_pixels.h"
#include "support/fake_environment.h"

namespace spotwise {
namespace {

// Records every event as "window/control kind" and lets a test react to chosen ones.
class RecordingSink : public EventSink {
  public:
    // The event is logged before the reaction runs, so events that a reaction causes appear after
    // the one that caused them. Without a reaction the answer is true.
    bool handleEvent(const Event& e) override {
        log.push_back(std::to_string(static_cast<int>(e.window)) + "/" + e.control + " " +
                      std::to_string(static_cast<int>(e.kind)));
        if (onEvent) return onEvent(e);
        return true;
    }
    std::vector<std::string> log;
    std::function<bool(const Event&)> onEvent;
};

// Builds the same text as handleEvent does, so the two formats have to change together. A window's
// own events have an empty control name.
std::string entry(WindowId w, const std::string& control, EventKind kind) {
    return std::to_string(static_cast<int>(w)) + "/" + control + " " +
           std::to_string(static_cast<int>(kind));
}

TEST(FakePlatformTime, TimersAndPostedActionsRunInTimeOrderAndNestedWaitsFireTimers) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    RecordingSink sink;
    fake.setEventSink(&sink);
    std::vector<std::string> order;
    sink.onEvent = [&](const Event& e) {
        // Other kinds of event, such as those raised by loading the windows, are left out so that
        // the list holds only ticks and the posted action.
        if (e.kind == EventKind::Periodic)
            order.push_back((e.window == WindowId::Main ? "main@" : "overlay@") +
                            std::to_string(fake.now()));
        return true;
    };
    fake.loadWindow(WindowId::Main, false);     // 时钟1 every 300 ms
    fake.loadWindow(WindowId::Overlay, false);  // 时钟1 every 400 ms
    // The action starts at 350 and waits 100 ms, so it resumes at 450. The overlay's tick at 400
    // falls inside the wait and must be recorded between the two entries.
    fake.post(350, [&] {
        order.push_back("posted@" + std::to_string(fake.now()));
        fake.delayProcessingEvents(100);  // the 400 ms tick fires inside the wait
        order.push_back("back@" + std::to_string(fake.now()));
    });
    fake.advance(900);
    // The main timer ticks at 300, 600 and 900, the overlay's at 400 and 800. The tick at 900
    // shows that advance includes the moment it ends on.
    EXPECT_EQ(order, (std::vector<std::string>{"main@300", "posted@350", "overlay@400", "back@450",
                                               "main@600", "overlay@800", "main@900"}));
    EXPECT_EQ(fake.now(), 900);

    // A period of 0 stops the main timer, so only the overlay's multiples of 400 remain.
    fake.setTimerPeriod(ControlRef{WindowId::Main, main_window::statusTimer}, 0);
    order.clear();
    // This ends at 1199, one millisecond short of the tick; the next step of 1 ms reaches it.
    fake.advance(299);
    EXPECT_EQ(order, std::vector<std::string>{});  // the overlay's next tick is at 1200
    fake.advance(1);
    EXPECT_EQ(order, std::vector<std::string>{"overlay@1200"});
}

TEST(FakePlatformWindows, LoadRaisesCreatedBeforeShowingAndCentresWithTheSizeLeftByTheHandler) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    fake.setScreen(1000, 800, [](int, int) { return 0u; });
    RecordingSink sink;
    // Starts as true so that the check below also fails if the Created event never arrives.
    bool visibleInCreated = true;
    sink.onEvent = [&](const Event& e) {
        if (e.kind == EventKind::Created && e.window == WindowId::Main) {
            visibleInCreated = fake.isVisible(windowRef(WindowId::Main));
            // Only the height changes; the empty values leave position and width as they are.
            fake.moveControl(windowRef(WindowId::Main), std::nullopt, std::nullopt, std::nullopt,
                             175);
        }
        return true;
    };
    fake.setEventSink(&sink);
    fake.loadWindow(WindowId::Main, false);
    EXPECT_FALSE(visibleInCreated);
    EXPECT_TRUE(fake.isVisible(windowRef(WindowId::Main)));
    // The window is centred after the handler has run, with the new height of 175 and the layout's
    // width of 341. Integer division gives left 329 and top 312, hence right 670 and bottom 487.
    EXPECT_EQ(fake.controlRect(windowRef(WindowId::Main)),
              (ScreenRect{(1000 - 341) / 2, (800 - 175) / 2, (1000 - 341) / 2 + 341,
                          (800 - 175) / 2 + 175}));
    EXPECT_EQ(fake.controlText(ControlRef{WindowId::Main, main_window::pickPicture1Button}),
              env.gbk("设置图片①"));
    EXPECT_EQ(fake.statusText(ControlRef{WindowId::Main, main_window::statusBar}, 2),
              env.gbk("作者：Qelvo"));

    fake.loadWindow(WindowId::Overlay, false);
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Overlay));
    // Loading creates the overlay without showing it, unlike the main window above; a test has to
    // call setVisible itself.
    EXPECT_FALSE(fake.isVisible(windowRef(WindowId::Overlay)));
    EXPECT_NE(fake.windowHandle(windowRef(WindowId::Overlay)),
              fake.windowHandle(windowRef(WindowId::Main)));
}

TEST(FakePlatformWindows, ModalLoadRunsItsScriptAndPostedActionsUntilTheWindowIsDestroyed) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    RecordingSink sink;
    fake.setEventSink(&sink);
    fake.loadWindow(WindowId::Main, false);
    bool closedBeforeReturn = false;
    // The script must be registered first, because the modal load below returns only once the
    // window is gone. It posts the Esc press 500 ms ahead instead of pressing at once.
    fake.whenModal(WindowId::Picker,
                   [&] { fake.post(500, [&] { fake.pressEsc(WindowId::Picker); }); });
    fake.loadWindow(WindowId::Picker, true);
    closedBeforeReturn = !fake.isWindowCreated(WindowId::Picker);
    EXPECT_TRUE(closedBeforeReturn);
    // Nothing here calls advance: the modal loop itself moved the clock forward to the posted
    // action.
    EXPECT_EQ(fake.now(), 500);
    EXPECT_EQ(sink.log.back(), entry(WindowId::Picker, "", EventKind::Destroying));
    EXPECT_TRUE(fake.errors().empty());
}

TEST(FakePlatformWindows, ModalWindowLeftOpenIsReportedAndClosed) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    RecordingSink sink;
    fake.setEventSink(&sink);
    // No script closes this window, so a real modal loop would wait for ever. The fake closes the
    // window and records one error instead, which lets the test finish.
    fake.loadWindow(WindowId::Picker, true);
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Picker));
    ASSERT_EQ(fake.errors().size(), 1u);
    fake.clearErrors();
}

TEST(FakePlatformCanvas, OutlineCoversFirstAndLastColumnsAndRowsOfTheOrderedRectangle) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    fake.loadWindow(WindowId::Picker, false);
    const ControlRef canvas{WindowId::Picker, picker_window::canvas};
    fake.moveControl(canvas, 0, 0, 10, 8);
    // The corners are put in order as (2, 1) and (6, 5). The right and bottom edges are exclusive,
    // so the outline lies on columns 2 and 5 and rows 1 and 4.
    fake.canvasDrawRectangle(canvas, 6, 5, 2, 1);  // corners in either order
    auto pixels = fake.canvasPixels(canvas);
    ASSERT_TRUE(pixels);
    std::string drawn;
    for (int y = 0; y < 8; ++y) {
        // The canvas is turned into text so that a failure prints both shapes, one line per row.
        for (int x = 0; x < 10; ++x)
            drawn += pixels->at(x, y) == FakePlatform::kPenColour ? '#' : '.';
        drawn += '\n';
    }
    EXPECT_EQ(drawn,
              "..........\n"
              "..####....\n"
              "..#..#....\n"
              "..#..#....\n"
              "..####....\n"
              "..........\n"
              "..........\n"
              "..........\n");
    fake.canvasClear(canvas);
    EXPECT_EQ(fake.canvasPixels(canvas)->at(2, 1), FakePlatform::kWindowColour);

    // Equal x: the columns x - 1 and x, no row lines.
    fake.canvasDrawRectangle(canvas, 4, 2, 4, 5);
    pixels = fake.canvasPixels(canvas);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // With x equal to 4 on both sides, the left line is column 4 and the right one column
            // 4 - 1 = 3. Rows run from 2 to 4 because the bottom edge, 5, is exclusive.
            const bool expected = (x == 3 || x == 4) && y >= 2 && y <= 4;
            EXPECT_EQ(pixels->at(x, y) == FakePlatform::kPenColour, expected) << x << "," << y;
        }
}

TEST(FakePlatformScreen, CapturesClipToTheScreenAndShowTheProgramsWindowsOverThePicture) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    // Packs both coordinates into the colour, x above the low 12 bits and y within them, so a
    // pixel tells where on the screen it came from: (2, 99) is 0x2063.
    auto testPixel = [](int x, int y) { return static_cast<std::uint32_t>((x << 12) | y); };
    fake.setScreen(200, 100, testPixel);

    // Clipped to the 200 x 100 screen, the rectangle becomes columns 0 to 2 and rows 90 to 99.
    // Pixel (2, 9) of the capture is therefore (2, 99) on the screen.
    auto captured = decodePictureBytes(fake.captureScreenRect(ScreenRect{-5, 90, 3, 120}));
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->width, 3);
    EXPECT_EQ(captured->height, 10);
    EXPECT_EQ(captured->at(2, 9), testPixel(2, 99));
    // A rectangle without width and one wholly beyond the right edge both give empty bytes rather
    // than a picture of size zero.
    EXPECT_TRUE(fake.captureScreenRect(ScreenRect{10, 10, 10, 20}).empty());
    EXPECT_TRUE(fake.captureScreenRect(ScreenRect{300, 0, 400, 10}).empty());

    // The overlay, 20 x 10 at (50, 40), shows a 4 x 2 picture in its box at (0, 0).
    fake.loadWindow(WindowId::Overlay, false);
    fake.moveControl(windowRef(WindowId::Overlay), 50, 40, 20, 10);
    fake.moveControl(ControlRef{WindowId::Overlay, overlay_window::pictureBox}, 0, 0, 20, 10);
    PixelImage small(4, 2, 0x123456);
    fake.setPicture(ControlRef{WindowId::Overlay, overlay_window::pictureBox},
                    encodePictureBytes(small));
    fake.setVisible(windowRef(WindowId::Overlay), true);
    // The capture starts two columns left of the overlay. Columns 0 and 1 show the screen, 2 to 5
    // the four-pixel picture, and from 6 on the box's empty background.
    auto shown = decodePictureBytes(fake.captureScreenRect(ScreenRect{48, 40, 60, 42}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->at(0, 0), testPixel(48, 40));
    EXPECT_EQ(shown->at(2, 0), 0x123456u);
    EXPECT_EQ(shown->at(5, 1), 0x123456u);
    EXPECT_EQ(shown->at(6, 1), FakePlatform::kWindowColour);
    // Once the overlay is hidden, the same spot must show the screen picture again.
    fake.setVisible(windowRef(WindowId::Overlay), false);
    shown = decodePictureBytes(fake.captureScreenRect(ScreenRect{48, 40, 60, 42}));
    EXPECT_EQ(shown->at(2, 0), testPixel(50, 40));
}

TEST(FakePlatformInput, ClickAtIsLoggedAndReachesTheOverlayPictureUnderThePoint) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    RecordingSink sink;
    fake.setEventSink(&sink);
    fake.loadWindow(WindowId::Overlay, false);
    fake.moveControl(windowRef(WindowId::Overlay), 100, 150, 300, 200);
    fake.moveControl(ControlRef{WindowId::Overlay, overlay_window::pictureBox}, 0, 0, 300, 200);
    // Moves the clock off zero so that the time in the click log can be told from a default value.
    fake.advance(10);

    fake.clickAt(50, 50);  // overlay hidden: the click only goes to the log
    fake.setVisible(windowRef(WindowId::Overlay), true);
    // Drops the events from loading and showing the overlay, so the comparison below sees only
    // what the second click raised.
    sink.log.clear();
    fake.clickAt(200, 250);
    ASSERT_EQ(fake.clickLog().size(), 2u);
    EXPECT_FALSE(fake.clickLog()[0].deliveredToProgram);
    EXPECT_TRUE(fake.clickLog()[1].deliveredToProgram);
    EXPECT_EQ(fake.clickLog()[1].at, (Point{200, 250}));
    EXPECT_EQ(fake.clickLog()[1].time, 10);
    // The whole list is compared: the click must raise exactly one event, at the picture box and
    // not at the window behind it.
    EXPECT_EQ(sink.log,
              std::vector<std::string>{
                  entry(WindowId::Overlay, overlay_window::pictureBox, EventKind::LeftReleased)});
    EXPECT_EQ(fake.cursorPosition(), (Point{200, 250}));
}

TEST(FakePlatformInput, UpDownClampsToTheLayoutRangeAndCountsANonNumberAsZero) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    RecordingSink sink;
    fake.setEventSink(&sink);
    fake.loadWindow(WindowId::Main, false);
    const ControlRef box{WindowId::Main, main_window::widthBox};
    // Empty text and "abc" both count as 0. Stepping "abc" down stays at the limit of 0 but still
    // raises an event because the text changes, whereas "0" and "2000" at their limits raise none.
    struct Case {
        std::string before;
        int steps;
        std::string after;
        bool raised;
    } cases[] = {
        {"", 1, "1", true},         {"abc", -1, "0", true}, {"1999", 5, "2000", true},
        {"2000", 1, "2000", false}, {"0", -1, "0", false},  {"12", -2, "10", true},
    };
    for (const Case& c : cases) {
        fake.setControlText(box, c.before);
        // Cleared after the text is set, so anything logged by setting it does not count as a
        // result of the step.
        sink.log.clear();
        EXPECT_TRUE(fake.upDown(box, c.steps));
        EXPECT_EQ(fake.controlText(box), c.after) << c.before << " " << c.steps;
        // Several steps in one call raise a single event: 12 with -2 goes to 10 and is reported
        // once.
        EXPECT_EQ(sink.log.size(), c.raised ? 1u : 0u) << c.before << " " << c.steps;
    }
}

TEST(FakePlatformHotkeys, ARegisteredOrRefusedChordIsRefusedAndPressesReachTheOwner) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    RecordingSink sink;
    fake.setEventSink(&sink);
    fake.loadWindow(WindowId::Main, false);
    const NativeHandle main = fake.windowHandle(windowRef(WindowId::Main));
    // Makes this chord unavailable from the start, as if another program already held it.
    fake.refuseChord(0, 0x71);
    EXPECT_TRUE(fake.registerHotkey(main, 33001, 0, 0x70));
    // The id is new, but the chord is already registered under 33001, and the chord is what
    // decides.
    EXPECT_FALSE(fake.registerHotkey(main, 33002, 0, 0x70));
    EXPECT_FALSE(fake.registerHotkey(main, 33003, 0, 0x71));
    Event pressed;
    sink.onEvent = [&](const Event& e) {
        pressed = e;
        return true;
    };
    EXPECT_TRUE(fake.pressHotkey(0, 0x70));
    EXPECT_EQ(pressed.kind, EventKind::HotkeyPressed);
    // The event carries the id given at registration, which is how the owner tells its hotkeys
    // apart.
    EXPECT_EQ(pressed.param1, 33001);
    fake.unregisterHotkey(main, 33001);
    // After unregistering, nobody owns the chord and the press reports that it reached no one.
    EXPECT_FALSE(fake.pressHotkey(0, 0x70));
}

TEST(FakePlatformLifecycle, EndProgramDestroysWindowsAndRunsTheTeardownOnce) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    RecordingSink sink;
    fake.setEventSink(&sink);
    int teardowns = 0;
    fake.setTeardown([&] { ++teardowns; });
    fake.loadWindow(WindowId::Main, false);
    fake.loadWindow(WindowId::Overlay, false);
    sink.onEvent = [&](const Event& e) {
        // The program is ended from inside the event that asks whether the window may close, so
        // the fake has to cope with its windows disappearing while closeBox is still running.
        if (e.kind == EventKind::CanClose) fake.endProgram(0);
        return true;
    };
    fake.closeBox(WindowId::Main);
    // A second end must change nothing: the exit code stays 0 instead of becoming 5, and the
    // teardown count stays at 1.
    fake.endProgram(5);
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Main));
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Overlay));
    EXPECT_EQ(teardowns, 1);
    EXPECT_TRUE(fake.ended());
    EXPECT_EQ(fake.exitCode(), 0);
    // Once the program has ended, the event loop returns the exit code at once instead of waiting
    // for events.
    EXPECT_EQ(fake.runEventLoop(), 0);
}

TEST(FakePlatformTooltips, ToolListsAnswerLikeTheSystemControl) {
    FakeEnvironment env;
    FakePlatform& fake = env.fake();
    fake.loadWindow(WindowId::Main, false);
    TooltipControl& control = fake.tooltipControl();
    const NativeHandle tip = control.createTooltipWindow(0);
    ASSERT_NE(tip, 0);
    const NativeHandle box = fake.windowHandle(ControlRef{WindowId::Main, main_window::widthBox});
    const NativeHandle label =
        fake.windowHandle(ControlRef{WindowId::Main, main_window::editHotkeysLabel});
    // A client rectangle starts at (0, 0) wherever the control sits in its window. The size of 33
    // x 20 matters for the hover checks below.
    EXPECT_EQ(control.clientRect(box), (ScreenRect{0, 0, 33, 20}));

    // Fills a record for one control and returns the reply to message 0x404: 1 when the tool was
    // added, 0 when it was refused. The rectangle is taken at the moment of adding.
    auto add = [&](NativeHandle hwnd, std::string text, std::uint32_t size) {
        ToolRecord record;
        record.cbSize = size;
        record.uFlags = 16;
        record.hwnd = hwnd;
        record.rect = control.clientRect(hwnd);
        record.text = std::move(text);
        return control.sendMessage(tip, 0x404, 0, 0, &record, nullptr);
    };
    EXPECT_EQ(add(box, "width", control.toolRecordSize()), 1);
    EXPECT_EQ(add(label, "hotkeys", control.toolRecordSize()), 1);
    // The next three calls are each refused for one reason: no window handle, a handle that
    // belongs to no window, and a record size other than the one the control expects.
    EXPECT_EQ(add(0, "none", control.toolRecordSize()), 0);
    EXPECT_EQ(add(tip + 1000, "stale", control.toolRecordSize()), 0);
    EXPECT_EQ(add(box, "32-bit record", 44), 0);
    // Only the two accepted tools are counted.
    EXPECT_EQ(control.sendMessage(tip, 0x40D, 0, 0, nullptr, nullptr), 2);

    ToolRecord record;
    record.cbSize = control.toolRecordSize();
    // The index counts from zero in the order of adding, so 1 is the label and 2 is past the end
    // and answers 0.
    EXPECT_EQ(control.sendMessage(tip, 0x40E, 1, 0, &record, nullptr), 1);
    EXPECT_EQ(record.hwnd, label);
    EXPECT_EQ(control.sendMessage(tip, 0x40E, 2, 0, &record, nullptr), 0);
    record.hwnd = box;
    // The text goes in as 255 spaces, room for the reply, and must come back as just the tool's
    // text without leftover blanks. The handle selects which tool is looked up.
    record.text = std::string(255, ' ');
    EXPECT_EQ(control.sendMessage(tip, 0x408, 0, 0, &record, nullptr), 1);
    EXPECT_EQ(record.text, "width");

    EXPECT_EQ(control.sendMessage(tip, 0x416, 0, 0, nullptr, nullptr), 0xE1FFFF);
    EXPECT_EQ(control.sendMessage(tip, 0x417, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(fake.hoverTip(label), "hotkeys");
    EXPECT_EQ(fake.hoverTip(box, Point{40, 5}), "");  // outside the rectangle at adding time
    // Sending 0 silences the tips without removing the tools: after 1 is sent, the label's tip is
    // back without being added again.
    control.sendMessage(tip, 0x401, 0, 0, nullptr, nullptr);
    EXPECT_EQ(fake.hoverTip(label), "");
    control.sendMessage(tip, 0x401, 1, 0, nullptr, nullptr);
    EXPECT_EQ(fake.hoverTip(label), "hotkeys");
    EXPECT_TRUE(control.destroyTooltipWindow(tip));
    // A destroyed tooltip window answers 0 instead of its former count, and hovering no longer
    // finds its tools.
    EXPECT_EQ(control.sendMessage(tip, 0x40D, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(fake.hoverTip(label), "");
}

}  // namespace
}  // namespace spotwise
