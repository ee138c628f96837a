/*
 * Fills the six parameter boxes and checks what applyParameters makes of them: the size and
 * rectangles in app.state, the keys written to the ini file and the message in the status pane.
 * Most tests call it directly; the last two reach the boxes through the up-down arrows, which
 * apply the values only while a comparison runs. The fake records the ini writes from the start
 * on, so a test that saves more than once has to compare against an earlier count.
 */
#include "app/parameters.h"

#include "scenarios/running_program.h"

namespace spotwise {
namespace {

class Parameters : public RunningProgram {
  protected:
    // The program is already running when a test body begins, so an ini file written there does
    // not fill the boxes; the tests set them by hand.
    void SetUp() override { start(); }

    // Returns the recorded writes in the order they were made, checking on the way that they went
    // to the program's own file and section. The list grows over the whole test.
    std::vector<std::pair<std::string, std::string>> savedKeys() const {
        std::vector<std::pair<std::string, std::string>> keys;
        for (const auto& w : fake.fakeFiles().iniWrites()) {
            EXPECT_EQ(w.file, env.iniPath());
            EXPECT_EQ(w.section, "rirarevozur");
            keys.emplace_back(w.key, w.value);
        }
        return keys;
    }
    using Keys = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(Parameters, ValidValuesAreSharedAndSavedInKeyOrder) {
    // The order is width, height, x1, y1, x2, y2, which differs from the order of saving below.
    setBoxes("300", "200", "100", "150", "500", "150");
    applyParameters(app);
    EXPECT_EQ(app.state.pictureWidth, 300);
    EXPECT_EQ(app.state.pictureHeight, 200);
    // Right and bottom are the corner plus the size: 100 + 300 = 400 and 150 + 200 = 350.
    EXPECT_EQ(app.state.picture1Rect, (ScreenRect{100, 150, 400, 350}));
    EXPECT_EQ(app.state.picture2Rect, (ScreenRect{500, 150, 800, 350}));
    EXPECT_EQ(savedKeys(), (Keys{{"x1", "100"},
                                 {"y1", "150"},
                                 {"x2", "500"},
                                 {"y2", "150"},
                                 {"gao", "200"},
                                 {"kuan", "300"}}));
    EXPECT_EQ(env.readIniFile(),
              "[rirarevozur]\r\nx1=100\r\ny1=150\r\nx2=500\r\ny2=150\r\ngao=200\r\nkuan=300\r\n");
    // The scroll stops for good; success writes no message.
    EXPECT_EQ(statusTimer(), 0);
    const std::string pane = statusPane();
    // Three periods of the 300 ms scroll; a timer still running would have moved the text by six
    // bytes.
    fake.advance(900);
    EXPECT_EQ(statusPane(), pane);
}

TEST_F(Parameters, BoxTextsAreSavedAsShownAndOtherKeysKeptIntact) {
    // `kuan` stands in the file already and is replaced in its place, while the five missing keys
    // are appended in saving order. The `x1` of the other section must keep its 7.
    env.writeIni(gbk("[other]\r\nx1=7\r\n[rirarevozur]\r\nrjk=65\r\nkuan=1\r\n"));
    setBoxes("300", "200", gbk("０１２"), "150", "500", "150");
    applyParameters(app);
    // The full-width digits are read as the number 12, yet the file below receives them as typed.
    EXPECT_EQ(app.state.picture1Rect.left, 12);
    EXPECT_EQ(env.readIniFile(),
              gbk("[other]\r\nx1=7\r\n[rirarevozur]\r\nrjk=65\r\nkuan=300\r\nx1=０１２\r\n"
                  "y1=150\r\nx2=500\r\ny2=150\r\ngao=200\r\n"));
}

TEST_F(Parameters, InvalidValuesShowTheMessageSaveNothingAndStayShared) {
    struct Case {
        const char* what;
        const char* boxes[6];  // k, g, x1, y1, x2, y2
        ScreenRect picture1;
        ScreenRect picture2;
    };
    // The rectangles are shared even when the values are refused. Text that is empty or no number
    // counts as 0, so an empty width gives left = right = 100. An x2 of -5 is first raised to 0,
    // giving 0 to 300, and is then refused like any 0 here.
    const Case cases[] = {
        {"x1 zero",
         {"300", "200", "0", "150", "500", "150"},
         {0, 150, 300, 350},
         {500, 150, 800, 350}},
        {"y2 zero",
         {"300", "200", "100", "150", "500", "0"},
         {100, 150, 400, 350},
         {500, 0, 800, 200}},
        {"empty width",
         {"", "200", "100", "150", "500", "150"},
         {100, 150, 100, 350},
         {500, 150, 500, 350}},
        {"height not a number",
         {"300", "abc", "100", "150", "500", "150"},
         {100, 150, 400, 150},
         {500, 150, 800, 150}},
        {"x2 negative, limited to the up-down range",
         {"300", "200", "100", "150", "-5", "150"},
         {100, 150, 400, 350},
         {0, 150, 300, 350}},
    };
    const std::string message = gbk("失败：未正确设置参数");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied so that the message checked below must come from this case and not from the one
        // before.
        fake.setStatusText(mainRef(main_window::statusBar), 0, "");
        setBoxes(c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3], c.boxes[4], c.boxes[5]);
        applyParameters(app);
        EXPECT_EQ(statusPane(), message);
        EXPECT_EQ(app.state.picture1Rect, c.picture1);
        EXPECT_EQ(app.state.picture2Rect, c.picture2);
        // The record covers the earlier cases as well, so none of them may have written anything.
        EXPECT_TRUE(fake.fakeFiles().iniWrites().empty());
        EXPECT_EQ(statusTimer(), 0);
    }
    // Not scrolled any more.
    fake.advance(900);
    EXPECT_EQ(statusPane(), message);
}

TEST_F(Parameters, ValuesBeyondTheUpDownRangeAreLimitedWhenApplied) {
    // Each number is limited before the edges are added up: 2147483647 becomes 2000 and the right
    // edge 2000 + 2000 = 4000. Even 99999999999, too large for an int, ends at 2000.
    setBoxes("2147483647", "20000", "2147483647", "2147483000", "99999999999", "1");
    applyParameters(app);
    EXPECT_EQ(app.state.pictureWidth, 2000);
    EXPECT_EQ(app.state.pictureHeight, 2000);
    EXPECT_EQ(app.state.picture1Rect, (ScreenRect{2000, 2000, 4000, 4000}));
    EXPECT_EQ(app.state.picture2Rect, (ScreenRect{2000, 1, 4000, 2001}));
    // Saved as the boxes show them; reading them back limits them again.
    EXPECT_EQ(savedKeys().size(), 6u);
    // `kuan` is the last of the six keys, hence index 5.
    EXPECT_EQ(savedKeys()[5], (std::pair<std::string, std::string>{"kuan", "2147483647"}));
}

TEST_F(Parameters, AMonitorLeftOfAndAboveThePrimaryOneMakesNegativePlacesValid) {
    // A 1280 x 1024 monitor left of the primary one and 200 pixels higher.
    fake.setVirtualDesktop({-1280, -200, 1280, 1024});
    const std::string wrong = gbk("失败：未正确设置参数");
    struct Case {
        const char* what;
        const char* boxes[6];  // k, g, x1, y1, x2, y2
        bool valid;
    };
    // With the desktop starting at -1280 and -200, a place of 0 is valid, though it is refused
    // when the desktop starts at 0. The lower bound itself is still refused, and a width of 0 is
    // wrong on any desktop.
    const Case cases[] = {
        {"both pictures on the left monitor",
         {"300", "200", "-1000", "-150", "-600", "-150"},
         true},
        {"picture 1 left, picture 2 on the primary's edge",
         {"300", "200", "-40", "9", "0", "0"},
         true},
        // The desktop's first column and row stay out, as 0 does on one monitor.
        {"x1 on the desktop's lowest column", {"300", "200", "-1280", "10", "500", "10"}, false},
        {"y2 on the desktop's lowest row", {"300", "200", "10", "10", "500", "-200"}, false},
        {"a zero width", {"0", "200", "-1000", "10", "500", "10"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Valid rows add six writes to the same record, so each row is judged by the difference.
        const std::size_t before = fake.fakeFiles().iniWrites().size();
        fake.setStatusText(mainRef(main_window::statusBar), 0, "");
        setBoxes(c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3], c.boxes[4], c.boxes[5]);
        applyParameters(app);
        EXPECT_EQ(statusPane() == wrong, !c.valid);
        EXPECT_EQ(fake.fakeFiles().iniWrites().size() - before, c.valid ? 6u : 0u);
    }
}

TEST_F(Parameters, AFailedSaveSaysSoAndKeepsTheFile) {
    const std::string before = "[rirarevozur]\r\nkuan=10\r\n; the user's line\r\n";
    env.writeIni(before);
    // With this attribute set the save fails, while the new values are still shared in app.state.
    ASSERT_TRUE(env.platform().files.setFileAttributes(env.iniPath(), 1));
    setBoxes("300", "200", "100", "150", "500", "150");
    applyParameters(app);
    EXPECT_EQ(app.state.pictureWidth, 300);
    EXPECT_EQ(statusPane(), gbk("失败：设置未能保存"));
    EXPECT_EQ(env.readIniFile(), before);
}

TEST_F(Parameters, UpDownWithoutComparisonOnlyChangesTheBox) {
    setBoxes("300", "200", "100", "150", "500", "150");
    ASSERT_TRUE(fake.upDown(mainRef(main_window::x2Box), 1));
    EXPECT_EQ(text(main_window::x2Box), "501");
    EXPECT_EQ(app.state.picture2Rect, ScreenRect{});
    EXPECT_TRUE(fake.fakeFiles().iniWrites().empty());
    // The scroll is still running, a sign that nothing was applied: applying stops it.
    EXPECT_EQ(statusTimer(), 300);
}

TEST_F(Parameters, UpDownDuringComparisonAppliesAndSavesAtOnce) {
    setBoxes("300", "200", "100", "150", "500", "150");
    ASSERT_TRUE(fake.click(mainRef(main_window::startButton)));
    ASSERT_TRUE(fake.isWindowCreated(WindowId::Overlay));
    // Counted after the click on start, so that only the writes caused by the arrow are judged.
    const std::size_t writesBefore = fake.fakeFiles().iniWrites().size();
    ASSERT_TRUE(fake.upDown(mainRef(main_window::x2Box), 1));
    EXPECT_EQ(app.state.picture2Rect, (ScreenRect{501, 150, 801, 350}));
    const auto keys = savedKeys();
    ASSERT_EQ(keys.size(), writesBefore + 6);
    // x2 is third in saving order, so it lies two places after the earlier writes.
    EXPECT_EQ(keys[writesBefore + 2], (std::pair<std::string, std::string>{"x2", "501"}));
}

}  // namespace
}  // namespace spotwise
