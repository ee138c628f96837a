/*
 * Starts the program under various locales and `lang` settings and compares the texts its controls
 * then show, in the main window, the picker, the status bar and the tooltips. Locale and ini file
 * go into the fake platform first and the program starts afterwards, because the tests expect the
 * language to be settled right after the start. Chinese texts, and the arrow on a picker button,
 * pass through gbk() to match the bytes the fake's controls hold.
 */
#include "layouts/picker_window_controls.h"
#include "scenarios/running_program.h"

namespace spotwise {
namespace {

class ProgramLanguage : public RunningProgram {
  protected:
    void startIn(const char* locale, const char* ini = "") {
        fake.setUserLocale(locale);
        env.writeIni(ini);
        start();
    }
};

TEST_F(ProgramLanguage, LocaleChoosesAndLangOverrides) {
    struct Case {
        const char* locale;
        const char* ini;
        const char* pickButton;
    };
    // The rows pin the order of decision: a known `lang` wins, otherwise the locale does.
    // `lang=fr` is no known value, so zh_CN still gives Chinese; zh_TW counts as Chinese too, and
    // an empty locale gives English.
    const Case cases[] = {
        {"zh_CN.UTF-8", "", "设置图片①"},
        {"zh_TW", "", "设置图片①"},
        {"en_US.UTF-8", "", "Picture 1"},
        {"C.UTF-8", "", "Picture 1"},
        {"", "", "Picture 1"},
        {"en_US.UTF-8", "[rirarevozur]\r\nlang=zh\r\n", "设置图片①"},
        {"zh_CN.UTF-8", "[rirarevozur]\r\nlang=en\r\n", "Picture 1"},
        {"zh_CN.UTF-8", "[rirarevozur]\r\nlang=fr\r\n", "设置图片①"},
        {"en_GB", "[other]\r\nlang=zh\r\n", "Picture 1"},  // another section's key is not ours
    };
    for (const Case& c : cases) {
        // A new environment and App for each row keep one row's ini file and windows out of the
        // next. The App is built from the environment's platform, so it is declared second and
        // destroyed first.
        FakeEnvironment caseEnv;
        App caseApp{caseEnv.platform()};
        caseEnv.fake().setUserLocale(c.locale);
        caseEnv.writeIni(c.ini);
        startProgram(caseApp);
        EXPECT_EQ(caseEnv.fake().controlText(mainRef(main_window::pickPicture1Button)),
                  caseEnv.gbk(c.pickButton))
            << c.locale << " " << c.ini;
    }
}

TEST_F(ProgramLanguage, EnglishMainWindowSpeaksEnglishEverywhere) {
    startIn("en_US.UTF-8");
    EXPECT_EQ(app.language, Language::English);
    EXPECT_EQ(text(main_window::pickPicture1Button), "Picture 1");
    EXPECT_EQ(text(main_window::editHotkeysLabel), "Hotkeys");
    EXPECT_EQ(fake.statusText(mainRef(main_window::statusBar), 2), "Author: Qelvo");
    EXPECT_EQ(fake.hoverTip(handle(main_window::x1Box)),
              "Picture 1, left edge: smaller is further left");
    // The window keeps its size and places.
    const ScreenRect place = fake.controlRect(windowRef(WindowId::Main));
    EXPECT_EQ(place.right - place.left, 341);
    EXPECT_EQ(place.bottom - place.top, 175);

    // The scroll moves two ASCII characters a tick.
    const std::string initial = statusPane();
    // rfind from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(initial.rfind("How it works: ", 0), 0u) << initial;
    // One tick of the scroll: "How it works: " loses its "Ho", which reappears at the end of the
    // text.
    fake.advance(300);
    EXPECT_EQ(statusPane(), initial.substr(2) + initial.substr(0, 2));

    // Status messages and the hotkey panel's button texts.
    ASSERT_TRUE(fake.click(mainRef(main_window::startButton)));
    EXPECT_EQ(statusPane(), "Running...");
    ASSERT_TRUE(fake.click(mainRef(main_window::stopButton)));
    EXPECT_EQ(statusPane(), "Stopped...");
    ASSERT_TRUE(fake.click(mainRef(main_window::editHotkeysLabel)));
    EXPECT_EQ(text(main_window::startButton), "Start [F1]");
    EXPECT_EQ(text(main_window::stopButton), "Stop [F2]");
}

TEST_F(ProgramLanguage, EnglishPickerButtonsAndMenu) {
    startIn("en_US.UTF-8");
    // The callback runs while the picker is open, so it has to be set before the click that opens
    // it. Its Esc closes the picker, which is why no picker window is left after the click.
    fake.whenModal(WindowId::Picker, [this] {
        const auto picker = [](const char* control) {
            return ControlRef{WindowId::Picker, control};
        };
        EXPECT_EQ(fake.controlText(picker(picker_window::confirmButton)), "OK");
        EXPECT_EQ(fake.controlText(picker(picker_window::exitButton)), "Exit");
        EXPECT_EQ(fake.controlText(picker(picker_window::menuExit)), "Exit");
        EXPECT_EQ(fake.controlText(picker(picker_window::widerButton)), gbk("W→"));
        fake.pressEsc(WindowId::Picker);
    });
    ASSERT_TRUE(fake.click(mainRef(main_window::pickPicture1Button)));
    EXPECT_FALSE(fake.isWindowCreated(WindowId::Picker));
}

TEST_F(ProgramLanguage, ChineseDesktopKeepsTheOriginalTexts) {
    startIn("zh_CN.UTF-8");
    EXPECT_EQ(text(main_window::pickPicture1Button), gbk("设置图片①"));
    EXPECT_EQ(fake.statusText(mainRef(main_window::statusBar), 2), gbk("作者：Qelvo"));
    EXPECT_EQ(fake.hoverTip(handle(main_window::startButton)), gbk("开始对比图片差异"));
}

}  // namespace
}  // namespace spotwise
