/*
 * Opens the hotkey editing panel of a started program, feeds key-downs to its two chord boxes and
 * then clicks the finishing label. The checks follow a chord from its box through app.state to the
 * settings writes, the button captions and the system registrations. Opening the panel drops the
 * live hotkeys, and the new chords are saved and registered at the finishing click. If the
 * settings can't be written, the chords in the file win over the typed ones.
 */
#include "scenarios/running_program.h"

namespace spotwise {
namespace {

class HotkeyPanel : public RunningProgram {
  protected:
    void SetUp() override { start(); }
    // Reduces the fake's write log to key and value in call order, so one comparison checks the
    // contents, the count and the sequence.
    std::vector<std::pair<std::string, std::string>> iniWrites() const {
        std::vector<std::pair<std::string, std::string>> writes;
        for (const auto& w : fake.fakeFiles().iniWrites()) writes.emplace_back(w.key, w.value);
        return writes;
    }
    using Writes = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(HotkeyPanel, EditingSuspendsTheHotkeysAndFinishingSavesAndRegistersTheNewChords) {
    ASSERT_TRUE(fake.click(mainRef(main_window::editHotkeysLabel)));
    EXPECT_EQ(statusTimer(), 0);
    EXPECT_FALSE(fake.isShownOnScreen(mainRef(main_window::buttonPanel)));
    EXPECT_TRUE(fake.isShownOnScreen(mainRef(main_window::startChordBox)));
    EXPECT_TRUE(fake.hotkeyRegistrations().empty());
    // Key code 112 is F1, the default start chord; with the registrations gone there is nothing
    // for the press to match.
    EXPECT_FALSE(fake.pressHotkey(0, 112));

    // Holding Ctrl, then F5: each key-down replaces the chord; nothing is typed.
    EXPECT_FALSE(fake.keyPress(mainRef(main_window::startChordBox), 17, 0));
    EXPECT_EQ(text(main_window::startChordBox), "");
    EXPECT_FALSE(fake.keyPress(mainRef(main_window::startChordBox), 116, 1));
    EXPECT_EQ(text(main_window::startChordBox), "Ctrl+F5");
    // In the program's own modifier bits 1 is Ctrl, 2 is Shift and 4 is Alt, so 'K' with 4 is
    // named Alt+K.
    EXPECT_FALSE(fake.keyPress(mainRef(main_window::stopChordBox), 'K', 4));
    EXPECT_EQ(text(main_window::stopChordBox), "Alt+K");
    EXPECT_EQ(app.state.stopChord, (HotkeyChord{'K', 4, "Alt+K"}));
    // Nothing is saved or registered before 完成设置.
    EXPECT_TRUE(fake.fakeFiles().iniWrites().empty());
    EXPECT_TRUE(fake.hotkeyRegistrations().empty());

    ASSERT_TRUE(fake.click(mainRef(main_window::finishHotkeysLabel)));
    // Both key codes come first, then both modifiers: 116 is F5, 75 is 'K', 1 is Ctrl and 4 is
    // Alt. The unedited find chord (114, F3) is written along with them.
    EXPECT_EQ(iniWrites(), (Writes{{"rjk", "116"},
                                   {"rjg", "75"},
                                   {"rjk_", "1"},
                                   {"rjg_", "4"},
                                   {"rjz", "114"},
                                   {"rjz_", "0"}}));
    // Startup used 33001 and 33002, and the counter goes on from there instead of handing the old
    // ids out again.
    EXPECT_EQ(app.state.startHotkeyId, 33003);
    EXPECT_EQ(app.state.stopHotkeyId, 33004);
    EXPECT_EQ(text(main_window::startButton), gbk("开 [Ctrl+F5]"));
    EXPECT_EQ(text(main_window::stopButton), gbk("关 [Alt+K]"));
    EXPECT_TRUE(fake.isShownOnScreen(mainRef(main_window::startButton)));
    EXPECT_FALSE(fake.isShownOnScreen(mainRef(main_window::startChordBox)));

    setBoxes("300", "200", "100", "150", "500", "150");
    EXPECT_FALSE(fake.pressHotkey(0, 112));  // the old chord is gone
    EXPECT_TRUE(fake.pressHotkey(2, 116));   // Ctrl is the system's flag 2
    EXPECT_TRUE(fake.isWindowCreated(WindowId::Overlay));
    // Alt is stored as 4 but is the system's flag 1.
    EXPECT_TRUE(fake.pressHotkey(1, 'K'));
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Overlay));
}

TEST_F(HotkeyPanel, FinishingWithoutKeyPressesWritesTheLoadedChordsBack) {
    fake.click(mainRef(main_window::editHotkeysLabel));
    fake.click(mainRef(main_window::finishHotkeysLabel));
    EXPECT_EQ(iniWrites(), (Writes{{"rjk", "112"},
                                   {"rjg", "113"},
                                   {"rjk_", "0"},
                                   {"rjg_", "0"},
                                   {"rjz", "114"},
                                   {"rjz_", "0"}}));
    EXPECT_EQ(text(main_window::startButton), gbk("开 [F1]"));
}

TEST_F(HotkeyPanel, AnUnwritableSettingsFileBringsTheStoredChordsBack) {
    env.writeIni("[rirarevozur]\r\nrjk=113\r\nrjg=112\r\n");
    // Attribute 1 is the Windows read-only flag. The file was written after startup, so the
    // running program still holds F1 and F2 while the file says F2 and F1.
    ASSERT_TRUE(env.platform().files.setFileAttributes(env.iniPath(), 1));
    fake.click(mainRef(main_window::editHotkeysLabel));
    fake.keyPress(mainRef(main_window::startChordBox), 'A', 0);
    fake.click(mainRef(main_window::finishHotkeysLabel));
    // F2 is neither the typed A nor the F1 loaded at startup, so it can have come only from
    // reading the file again.
    EXPECT_EQ(text(main_window::startChordBox), "F2");
    EXPECT_EQ(app.state.startChord, (HotkeyChord{113, 0, "F2"}));
}

}  // namespace
}  // namespace spotwise
