/*
 * Starts the program with no ini file, a complete one or an odd one, and checks the first state of
 * window, boxes, status pane and file. Stored values go into the boxes as text; the shared values
 * in app.state stay at zero, and the start writes no keys. An ini file or its attributes must
 * therefore be set up before start(). Two tests follow the scrolling status text by advancing the
 * fake's clock.
 */
#include "scenarios/running_program.h"

namespace spotwise {
namespace {

using StartUp = RunningProgram;

TEST_F(StartUp, FirstStartWithoutSettings) {
    start();
    ASSERT_TRUE(fake.isWindowCreated(WindowId::Main));
    EXPECT_TRUE(fake.isVisible(windowRef(WindowId::Main)));
    EXPECT_EQ(fake.caption(WindowId::Main), "Spotwise");
    const ScreenRect place = fake.controlRect(windowRef(WindowId::Main));
    EXPECT_EQ(place.right - place.left, 341);
    EXPECT_EQ(place.bottom - place.top, 175);
    const Size screen = fake.screenSize();
    EXPECT_EQ(place.left, (screen.width - 341) / 2);
    EXPECT_EQ(place.top, (screen.height - 175) / 2);

    for (const char* box : {main_window::widthBox, main_window::heightBox, main_window::x1Box,
                            main_window::y1Box, main_window::x2Box, main_window::y2Box})
        EXPECT_EQ(text(box), "") << box;
    // The hotkey panel waits, hidden, exactly where the button panel lies.
    EXPECT_EQ(fake.controlRect(mainRef(main_window::hotkeyPanel)).top, 88);
    EXPECT_FALSE(fake.isVisible(mainRef(main_window::hotkeyPanel)));

    // The start asks once for attribute 2 on the ini file even though there is none; the request
    // is recorded but not applied, and no file content is written.
    const auto& requests = env.fake().fakeFiles().attributeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, env.iniPath());
    EXPECT_EQ(requests[0].attributes, 2u);
    EXPECT_FALSE(requests[0].applied);
    EXPECT_TRUE(env.fake().fakeFiles().iniWrites().empty());
    EXPECT_EQ(app.state.pictureWidth, 0);
    EXPECT_EQ(app.state.picture1Rect, ScreenRect{});
    EXPECT_EQ(app.state.settingsPath, env.iniPath());
    EXPECT_EQ(app.state.moduleHandle, FakePlatform::kModuleHandle);
}

TEST_F(StartUp, StatusPaneScrollsTwoBytesEveryTick) {
    start();
    const std::string initial =
        gbk("软件原理是：通过截取第二张图和第一张对比，让玩家轻易看出差异。") +
        std::string(10, ' ');
    // 31 characters of two bytes plus 10 spaces make 72 bytes. As each Chinese character begins at
    // an even offset, moving two bytes a tick never splits one.
    ASSERT_EQ(initial.size(), 72u);
    EXPECT_EQ(statusPane(), initial);
    EXPECT_EQ(statusTimer(), 300);

    // One millisecond short of the period nothing may move; the next one completes the tick.
    fake.advance(299);
    EXPECT_EQ(statusPane(), initial);
    fake.advance(1);
    EXPECT_EQ(statusPane(), initial.substr(2) + initial.substr(0, 2));
    fake.advance(300);
    EXPECT_EQ(statusPane(), initial.substr(4) + initial.substr(0, 4));
    // A whole turn brings the text back.
    fake.advance(300 * 34);
    EXPECT_EQ(statusPane(), initial);
}

TEST_F(StartUp, ShortStatusTextsStayUnderTheScroll) {
    start();
    // The first two bytes go to the end, so "abc" becomes "cab". With two bytes or fewer there is
    // nothing to move them behind, and the text stays.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"x", "x"}, {"xy", "xy"}, {"abc", "cab"}, {"abcd", "cdab"}};
    for (const auto& [before, after] : cases) {
        fake.setStatusText(mainRef(main_window::statusBar), 0, before);
        fake.advance(300);
        EXPECT_EQ(statusPane(), after) << before;
    }
}

TEST_F(StartUp, CompleteSettingsFillTheBoxesButNotTheSharedValues) {
    // x1 as the full-width digits zero, one, two is shown as stored.
    env.writeIni(
        gbk("[rirarevozur]\r\nx1=０１２\r\ny1=150\r\nx2=500\r\ny2=150\r\n"
            "gao=200\r\nkuan=300\r\n"));
    start();
    EXPECT_EQ(text(main_window::x1Box), gbk("０１２"));
    EXPECT_EQ(text(main_window::y1Box), "150");
    EXPECT_EQ(text(main_window::x2Box), "500");
    EXPECT_EQ(text(main_window::y2Box), "150");
    EXPECT_EQ(text(main_window::heightBox), "200");
    EXPECT_EQ(text(main_window::widthBox), "300");
    EXPECT_EQ(app.state.pictureWidth, 0);
    EXPECT_EQ(app.state.picture2Rect, ScreenRect{});
    EXPECT_EQ(statusTimer(), 300);
    EXPECT_TRUE(env.fake().fakeFiles().iniWrites().empty());
}

TEST_F(StartUp, StoredNumbersBeyondTheUpDownRangeShowItsNearerEnd) {
    // The file has one kind of value per box: two above the range, one below it, one in range with
    // full-width digits, one that is no number, and no `y2` at all. Only the boxes are corrected,
    // so the file must read the same afterwards.
    const std::string stored =
        gbk("[rirarevozur]\r\nkuan=2147483647\r\ngao=20000\r\nx1=-5\r\ny1=１２\r\nx2=abc\r\n");
    env.writeIni(stored);
    start();
    EXPECT_EQ(text(main_window::widthBox), "2000");
    EXPECT_EQ(text(main_window::heightBox), "2000");
    EXPECT_EQ(text(main_window::x1Box), "0");
    // Numbers inside the range and texts that are no number stay exactly as stored.
    EXPECT_EQ(text(main_window::y1Box), gbk("１２"));
    EXPECT_EQ(text(main_window::x2Box), "abc");
    EXPECT_EQ(text(main_window::y2Box), "");
    EXPECT_EQ(env.readIniFile(), stored);
}

TEST_F(StartUp, ASettingsFileEndsUpExactlyHidden) {
    env.writeIni("[rirarevozur]\r\nkuan=300\r\n");
    ASSERT_TRUE(env.platform().files.setFileAttributes(env.iniPath(), 1 | 0x20));
    start();
    // Equality shows that the earlier bits 1 and 0x20 are gone, not merely that 2 was added.
    EXPECT_EQ(env.platform().files.fileAttributes(env.iniPath()), 2u);
    EXPECT_EQ(text(main_window::widthBox), "300");
}

}  // namespace
}  // namespace spotwise
