/*
 * Checks how stored chords turn into system hotkeys, how a press starts or stops the comparison,
 * and what the user sees when the system refuses a chord. Settings and refusals are set up before
 * start(), because that call loads the chords and registers them. Start and stop draw ids from one
 * counter beginning at 33001, the find chord from another beginning at 45001. A refused attempt
 * still uses up its id, while app.state holds 0 for that chord.
 */
#include "scenarios/running_program.h"

namespace spotwise {
namespace {

using Registration = FakePlatform::HotkeyRegistration;

class Hotkeys : public RunningProgram {
  protected:
    NativeHandle mainHandle() const { return fake.windowHandle(windowRef(WindowId::Main)); }
    // Compares registrations in the order they were made. The owner field of the expected entries
    // is ignored, which is why callers pass 0 there; the real owner must be the main window.
    void expectRegistered(std::vector<Registration> expected) const {
        const auto& actual = fake.hotkeyRegistrations();
        // A differing count has to end the helper here, or the loop could index past the end of
        // expected. ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].owner, mainHandle());
            EXPECT_EQ(actual[i].id, expected[i].id);
            EXPECT_EQ(actual[i].flags, expected[i].flags);
            EXPECT_EQ(actual[i].keyCode, expected[i].keyCode);
        }
    }
};

TEST_F(Hotkeys, WithoutSettingsTheHotkeysAreF1AndF2) {
    start();
    EXPECT_EQ(app.state.startHotkeyId, 33001);
    EXPECT_EQ(app.state.stopHotkeyId, 33002);
    // The find chord (F3) beside them, on its own counter.
    expectRegistered({{0, 33001, 0, 112}, {0, 33002, 0, 113}, {0, 45001, 0, 114}});
    EXPECT_EQ(text(main_window::startChordBox), "F1");
    EXPECT_EQ(text(main_window::stopChordBox), "F2");
    EXPECT_EQ(text(main_window::startButton), gbk("开 [F1]"));
    EXPECT_EQ(text(main_window::stopButton), gbk("关 [F2]"));
}

TEST_F(Hotkeys, StoredChordsAreMappedToSystemFlags) {
    // The Windows-key bit 8 goes to the system unchanged but stays out of the name.
    env.writeIni("[rirarevozur]\r\nrjk=65\r\nrjk_=3\r\nrjg=x\r\nrjg_=8\r\n");
    start();
    // The stored 3 is Ctrl (1) plus Shift (2), which becomes system flags 2 + 4 = 6. The text "x"
    // is read as key code 0, and that chord is registered all the same.
    expectRegistered({{0, 33001, 6, 65}, {0, 33002, 8, 0}, {0, 45001, 0, 114}});
    EXPECT_EQ(app.state.startChord, (HotkeyChord{65, 3, "Ctrl+Shift+A"}));
    EXPECT_EQ(app.state.stopChord, (HotkeyChord{0, 8, ""}));
    EXPECT_EQ(text(main_window::startButton), gbk("开 [Ctrl+Shift+A]"));
    EXPECT_EQ(text(main_window::stopButton), gbk("关 []"));
}

TEST_F(Hotkeys, StartAndStopHotkeysRunComparison) {
    start();
    setBoxes("300", "200", "100", "150", "500", "150");
    ASSERT_TRUE(fake.pressHotkey(0, 112));
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Overlay));
    EXPECT_EQ(statusPane(), gbk("正在运行中..."));
    ASSERT_TRUE(fake.pressHotkey(0, 113));
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Overlay));
    EXPECT_EQ(statusPane(), gbk("运行完毕..."));
}

TEST_F(Hotkeys, UnknownIdsDoNothing) {
    start();
    // Hands the event straight to the program's handler, so a test can use ids for which the fake
    // holds no registration.
    const auto raise = [this](EventKind kind, const char* control, std::intptr_t id) {
        Event e;
        e.window = WindowId::Main;
        e.control = control;
        e.kind = kind;
        e.param1 = id;
        app.events.handleEvent(e);
    };
    raise(EventKind::Feedback, main_window::picture1Label, 12345);
    raise(EventKind::Feedback, main_window::picture1Label, 0);
    // The number just below the first id handed out; 33003 is the one just above the last.
    raise(EventKind::HotkeyPressed, "", 33000);
    raise(EventKind::HotkeyPressed, "", 33003);  // not handed out yet
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Overlay));
    // The same route with a valid id does open the overlay, so the silence before it was not
    // caused by the way the events are raised.
    raise(EventKind::HotkeyPressed, "", 33001);
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Overlay));
}

TEST_F(Hotkeys, ARefusedChordGetsIdZeroButIsStillShown) {
    fake.refuseChord(0, 112);
    start();
    EXPECT_EQ(app.state.startHotkeyId, 0);
    EXPECT_EQ(app.state.stopHotkeyId, 33002);
    EXPECT_EQ(text(main_window::startButton), gbk("开 [F1]"));
    // Nothing registered under a refused chord reacts to it.
    EXPECT_FALSE(fake.pressHotkey(0, 112));

    // The refused registration used its id: one edit cycle gives 33003 and 33004.
    fake.click(mainRef(main_window::editHotkeysLabel));
    fake.click(mainRef(main_window::finishHotkeysLabel));
    EXPECT_EQ(app.state.startHotkeyId, 0);
    EXPECT_EQ(app.state.stopHotkeyId, 33004);
    // The edit cycle registers the find chord anew too, moving its own counter to 45002. The
    // refused start chord leaves no entry.
    expectRegistered({{0, 33004, 0, 113}, {0, 45002, 0, 114}});
}

TEST_F(Hotkeys, ARefusedChordIsNamedInItsBoxAndTheStatusBar) {
    fake.refuseChord(0, 112);
    env.writeIni("[rirarevozur]\r\nrjg=112\r\n");  // the stop chord is the start chord again
    start();
    EXPECT_EQ(text(main_window::startChordBox), gbk("F1（已占用）"));
    EXPECT_EQ(text(main_window::stopChordBox), gbk("F1（已占用）"));
    // The captions keep the plain names.
    EXPECT_EQ(text(main_window::startButton), gbk("开 [F1]"));
    // Both chords are F1 and both are refused, but the message names F1 once.
    EXPECT_EQ(statusPane(), gbk("热键 F1 已被占用"));
    ASSERT_FALSE(fake.diagnostics().reports().empty());
    EXPECT_EQ(fake.diagnostics().reports()[0].area, "hotkeys");
    EXPECT_NE(fake.diagnostics().reports()[0].message.find("key code 112"), std::string::npos);

    // A free chord typed into the box: the mark goes, and the status bar says so.
    fake.click(mainRef(main_window::editHotkeysLabel));
    fake.keyPress(mainRef(main_window::startChordBox), 'K', 1);
    fake.keyPress(mainRef(main_window::stopChordBox), 'L', 1);
    fake.click(mainRef(main_window::finishHotkeysLabel));
    EXPECT_EQ(text(main_window::startChordBox), "Ctrl+K");
    EXPECT_EQ(text(main_window::stopChordBox), "Ctrl+L");
    EXPECT_EQ(statusPane(), gbk("热键已生效"));
    // The Ctrl that was typed as modifier 1 arrives from the system as flag 2.
    EXPECT_TRUE(fake.pressHotkey(2, 'K'));
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Overlay));
}

TEST_F(Hotkeys, BothRefusedChordsAreNamedAndOneWithoutANameByItsKeyCode) {
    env.writeIni("[rirarevozur]\r\nrjk=32\r\n");
    fake.refuseChord(0, 32);
    fake.refuseChord(0, 113);
    start();
    // Key code 32 is the space bar, for which the program has no name, so the message falls back
    // to "#32". F2 is the default stop chord, as the settings hold no rjg.
    EXPECT_EQ(statusPane(), gbk("热键 #32、F2 已被占用"));
}

TEST_F(Hotkeys, EqualChordsOnlyStart) {
    env.writeIni("[rirarevozur]\r\nrjg=112\r\n");
    start();
    EXPECT_EQ(app.state.startHotkeyId, 33001);
    // Start is registered first and takes F1; the same chord for stop is then refused and gets id
    // 0. A second press therefore runs start again and leaves the overlay in place, rather than
    // toggling it.
    EXPECT_EQ(app.state.stopHotkeyId, 0);
    EXPECT_EQ(text(main_window::stopButton), gbk("关 [F1]"));
    fake.pressHotkey(0, 112);
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Overlay));
    fake.pressHotkey(0, 112);
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Overlay));
}

}  // namespace
}  // namespace spotwise
