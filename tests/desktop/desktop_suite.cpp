// End-to-end test of the desktop program on its own X server: starts Xvfb (and a window manager
// when asked), the test game and the program, drives them only from outside through XTest and
// checks the screen pixel by pixel, the clicks the game received and config.ini.
//
// Usage: spotwise_desktop_suite --program PATH --game PATH [--wm none|openbox] [--demo FOLDER]
//        [--screen WIDTHxHEIGHT] [--installed yes]
// The program runs from a copy in a writable folder of the suite's own, a portable copy that keeps
// config.ini beside it; with --installed yes it runs where it is installed (/usr/bin) and keeps
// its settings in $XDG_CONFIG_HOME/spotwise.
// With --only picker it runs the picker's steps alone, with the game (and the main window moved
// there) at --game-at X,Y. With --only monitors the screen is split into two monitors side by
// side, the left one primary (or the right one with --primary right), and the steps of the game
// on the other one run alone (the game at --game-at X,Y there).
// With --demo it checks nothing: beside the game it saves PNG screenshots into FOLDER of every
// window, once in Chinese and once in English: the main window, the hotkey panel, the blinking
// overlay (shown and hidden), the marks of the find chord and the picker during a drag and with
// its selection.
#include <X11/keysym.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "find_chord_place.h"
#include "find_steps.h"
#include "language_steps.h"
#include "monitor_steps.h"
#include "picker_steps.h"
#include "processes.h"
#include "suite_support.h"
#include "x_session.h"

namespace fs = std::filesystem;
using namespace desktop_test;

namespace {

// Holds the state of one run. startServer() has to come first: it fills the work folder, the
// environment, the X session and the game's place, which the rest reads. startProgram() then sets
// app_ and mainWindow_. The steps build on each other and cannot be reordered freely: picker()
// fills the boxes that comparison() saves, clickThrough() needs the comparison still running, and
// hotkeyEditing() sets the Ctrl+Shift+A chord that heldChord() and tooltipAndClose() press.
class Suite {
  public:
    Suite(fs::path program, fs::path game, bool windowManager, std::string screen, bool installed)
        : program_(std::move(program)),
          game_(std::move(game)),
          wm_(windowManager),
          screen_(std::move(screen)),
          installed_(installed) {}
    // The picker's steps alone, with the game at (x, y).
    void pickerOnly(int x, int y) {
        pickerOnly_ = true;
        gameX_ = x;
        gameY_ = y;
    }
    // The steps on two monitors alone, with the game at (x, y) on the one that is not primary.
    void monitorsOnly(int x, int y, bool primaryRight) {
        monitorsOnly_ = true;
        primaryRight_ = primaryRight;
        gameX_ = x;
        gameY_ = y;
    }
    int run();
    int demo(const fs::path& folder);

  private:
    bool startServer();
    bool startProgram(const std::string& what);
    bool stopProgram(const std::string& what);
    void focusGame();
    // Asked anew at each use, because the window can be moved between steps. If it has gone, a
    // default Rect comes back instead of an exception.
    Rect main() { return x_->geometry(mainWindow_).value_or(Rect{}); }
    void clickMain(int x, int y) {
        const Rect m = main();
        x_->click(m.x + x, m.y + y);
    }
    Pixels mainArea(int x, int y, int w, int h) {
        const Rect m = main();
        return x_->grab(m.x + x, m.y + y, w, h);
    }
    Pixels picture1() { return x_->grab(g_.p1x, g_.p1y, g_.width, g_.height); }
    Pixels picture2() { return x_->grab(g_.p2x, g_.p2y, g_.width, g_.height); }
    // True only in the shown half of the blink, so callers poll it with waitUntil instead of
    // asking once.
    bool overlayShowing() { return picture1() == picture2(); }
    // Looks at a patch of 25 x 12 pixels inside the box and clear of its border: for the box at
    // (125, 13) that is x 128 to 152 and y 17 to 28. A digit there breaks the single colour.
    bool boxEmpty(int x, int y) { return uniform(mainArea(x + 3, y + 4, 25, 12)); }
    bool pickerOpen(const Pixels& before);
    bool demoTour(const fs::path& folder, const std::string& language);
    void firstStart();
    void picker();
    void pickerSteps();
    void comparison();
    void clickThrough();
    void hotkeyEditing();
    void heldChord();
    void tooltipAndClose();
    void noDisplay();
    void installedCopy();
    fs::path programToRun() const { return installed_ ? program_ : work_ / "app" / "spotwise"; }
    // The installed path must agree with the XDG_CONFIG_HOME that startServer() puts into the
    // environment.
    fs::path settingsFile() const {
        return installed_ ? work_ / "home" / ".config" / "spotwise" / "config.ini"
                          : work_ / "app" / "config.ini";
    }

    fs::path program_, game_;
    bool wm_;
    std::string screen_;
    bool installed_;
    Results results_;
    fs::path work_;
    std::string display_;
    std::map<std::string, std::string> env_;
    Process server_, windowManager_, gameProcess_, app_;
    std::unique_ptr<XSession> x_;
    GameInfo g_;
    // Picture 1 as it was before the program first ran. The steps compare the screen with it to
    // tell that no overlay is there.
    Pixels gamePicture1_;
    bool pickerOnly_ = false;
    bool monitorsOnly_ = false;
    bool primaryRight_ = false;
    int gameX_ = 60, gameY_ = 640;
    xcb_window_t mainWindow_ = 0;
};

bool Suite::startServer() {
    // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/spotwise-desktop-XXXXXX";
    work_ = mkdtemp(tmpl);
    fs::create_directories(work_ / "run");
    // This folder becomes XDG_RUNTIME_DIR, which has to be accessible to its owner alone.
    fs::permissions(work_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(work_ / "home");
    fs::create_directories(work_ / "app");
    const int number = freeDisplayNumber();
    display_ = ":" + std::to_string(number);
    server_ =
        Process({"Xvfb", display_, "-screen", "0", screen_ + "x24", "-noreset", "-nolisten", "tcp"},
                {}, (work_ / "xvfb.log").string());
    // Declared outside the polling lambda so that the session of the successful attempt outlives
    // the wait. The session arrives as a raw pointer, and x_ takes ownership of it just below.
    std::optional<XSession*> session;
    waitUntil(15000, [&] { return (session = XSession::open(display_)).has_value(); });
    if (!session) return false;
    x_.reset(*session);
    // The desktop's default handler for documents, standing in for a browser: it notes what it
    // was asked to open.
    fs::create_directories(work_ / "bin");
    {
        std::ofstream opener(work_ / "bin" / "xdg-open");
        opener << "#!/bin/sh\necho \"$@\" >> '" << (work_ / "opened.log").string() << "'\n";
    }
    fs::permissions(work_ / "bin" / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The suite's bin folder stands first in PATH, so its xdg-open is found before a real one. The
    // map is a member because later steps start programs with it, or with a changed copy of it.
    env_ = {{"DISPLAY", display_},
            {"PATH", (work_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
            {"TMPDIR", (work_ / "tmp").string()},
            {"XDG_RUNTIME_DIR", (work_ / "run").string()},
            {"HOME", (work_ / "home").string()},
            {"XDG_CONFIG_HOME", (work_ / "home" / ".config").string()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"LANG", "C.UTF-8"},
            // The Chinese windows, which the steps expect, whatever the machine's locale.
            {"LC_MESSAGES", kChineseMessages}};
    // The split is done before the window manager, the game and the program start, so all three
    // find two monitors from the beginning.
    if (monitorsOnly_ &&
        !splitScreenInTwo(env_, work_, x_->screenWidth(), x_->screenHeight(), primaryRight_))
        return false;
    if (wm_) {
        windowManager_ =
            Process({"openbox", "--sm-disable"}, env_, (work_ / "openbox.log").string());
        // The game is started only once openbox is up, so its window is managed from the moment it
        // appears.
        if (!waitUntil(10000, [&] { return x_->findWindow("Openbox") != 0; })) return false;
    }
    gameProcess_ =
        Process({game_.string(), (work_ / "game-status").string(), (work_ / "clicks.log").string(),
                 (work_ / "game-control").string(), std::to_string(gameX_), std::to_string(gameY_)},
                env_, (work_ / "game.log").string());
    std::optional<GameInfo> info;
    if (!waitUntil(10000, [&] { return (info = readGame(work_ / "game-status")).has_value(); }))
        return false;
    // The first successful read only proves that the game is running. After the pause the file is
    // read again, so g_ holds the place reported by then, and the reference picture is grabbed
    // from that place while the program is not yet there to cover it.
    pause(300);
    g_ = *readGame(work_ / "game-status");
    gamePicture1_ = picture1();
    // An installed program runs from its own path, so there is nothing to copy. The portable copy
    // below also gets the docs folder, because the user guide is expected beside it.
    if (installed_) return true;
    fs::copy_file(program_, work_ / "app" / "spotwise", fs::copy_options::overwrite_existing);
    if (fs::exists(program_.parent_path() / "docs"))
        fs::copy(program_.parent_path() / "docs", work_ / "app" / "docs",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return true;
}

bool Suite::startProgram(const std::string& what) {
    const auto start = Clock::now();
    app_ = Process({programToRun().string()}, env_, (work_ / "spotwise.log").string());
    // The handle is stored inside the poll, so later steps can use it as soon as this succeeds. If
    // no such window was found at the last look, mainWindow_ is 0, and run() uses that to skip the
    // steps that need a window.
    const bool shown = waitUntil(10000, [&] {
        mainWindow_ = x_->findWindow("Spotwise");
        return mainWindow_ != 0 && x_->viewable(mainWindow_);
    });
    results_.check(what + ": the main window appears", shown);
    // Painted once the status bar's text is on the screen.
    if (shown && waitUntil(5000, [&] { return !uniform(mainArea(2, 120, 216, 16)); }))
        std::printf("INFO start-up to first paint: %ld ms\n", msSince(start));
    pause(300);
    return shown;
}

// Asks the window to close and gives the process five seconds. An empty code means that it is
// still running; this is reported as a failure, and the process is not killed here. Callers return
// early on false, because a second start would meet the first program.
bool Suite::stopProgram(const std::string& what) {
    x_->closeWindow(mainWindow_, wm_);
    const auto code = app_.waitFor(5000);
    results_.check(what + ": closing the window ends the program with exit code 0",
                   code && *code == 0,
                   code ? "exit code " + std::to_string(*code) : "still running");
    return code && *code == 0;
}

void Suite::focusGame() {
    // The point lies 10 pixels up and left of picture 1, so the click lands beside the overlay's
    // area and not on it. The focus may end up on a child of the game's window, which is why
    // ancestors are accepted.
    x_->click(g_.p1x - 10, g_.p1y - 10);
    waitUntil(2000, [&] { return x_->isAncestorOrSelf(g_.window, x_->focus()); });
}

void Suite::firstStart() {
    if (!startProgram("first start")) return;
    const Rect m = main();
    // Without a window manager the place must match exactly: on a 1280 x 1024 screen that is (469,
    // 424). A window manager adds a frame that shifts the contents, so there only the centre is
    // compared, within 20 pixels across and 40 down.
    const int cx = (x_->screenWidth() - 341) / 2, cy = (x_->screenHeight() - 175) / 2;
    const bool centred = wm_ ? std::abs(m.x + m.width / 2 - x_->screenWidth() / 2) <= 20 &&
                                   std::abs(m.y + m.height / 2 - x_->screenHeight() / 2) <= 40
                             : m.x == cx && m.y == cy;
    results_.check("first start: 341 x 175 and centred",
                   m.width == 341 && m.height == 175 && centred,
                   std::to_string(m.width) + "x" + std::to_string(m.height) + " at " +
                       std::to_string(m.x) + "," + std::to_string(m.y));
    results_.check("first start: the six parameter boxes are empty",
                   boxEmpty(125, 13) && boxEmpty(197, 13) && boxEmpty(125, 36) &&
                       boxEmpty(197, 36) && boxEmpty(125, 60) && boxEmpty(197, 60));
    const Pixels status = mainArea(2, 120, 216, 16);
    results_.check("first start: the status text scrolls",
                   waitUntil(1500, [&] { return !(mainArea(2, 120, 216, 16) == status); }));
    // The colour comes from the theme file that run() writes before the first start. It is an
    // unusual one, so a match cannot come from a default background.
    results_.check("first start: the theme file's background colour is applied",
                   mainArea(5, 160, 1, 1).data == std::vector<std::uint32_t>{0xE8F4D8});
    clickMain(280 + 24, 6 + 8);
    // The xdg-open script made in startServer() appends its arguments to opened.log, so the log's
    // first line is the document that this click asked for.
    results_.check("the link label opens the bundled user guide", waitUntil(3000, [&] {
                       const auto opened = readLines(work_ / "opened.log");
                       return !opened.empty() &&
                              opened[0].find(installed_ ? "/share/doc/spotwise/user-guide.html"
                                                        : "/app/docs/user-guide.html") !=
                                  std::string::npos;
                   }));
    results_.check("first start: the start and stop buttons carry captions",
                   !uniform(mainArea(8 + 5 + 30, 88 + 3 + 4, 60, 12)) &&
                       !uniform(mainArea(8 + 132 + 30, 88 + 3 + 4, 60, 12)));
}

// Expects a grab of picture 1 taken while it was undimmed. The picker counts as open when the main
// window is hidden and each pixel of picture 1 equals the dimmed value of the same pixel in that
// grab.
bool Suite::pickerOpen(const Pixels& before) {
    return !x_->viewable(mainWindow_) &&
           x_->grab(g_.p1x, g_.p1y, g_.width, g_.height) == mapped(before, dimmed);
}

// Takes the picker through its ways out: the OK button for picture 1, then Esc and the popup
// menu's OK for picture 2. It leaves all six boxes filled, and the later steps rely on that.
void Suite::picker() {
    // Picture 1: drag, nudge right and back, OK.
    Pixels original = picture1();
    const auto opening = Clock::now();
    clickMain(290, 46);
    const bool opened1 = waitUntil(4000, [&] { return pickerOpen(original); });
    if (opened1)
        std::printf("INFO picker: from the click to the dimmed screen: %ld ms\n", msSince(opening));
    results_.check("picker: opens on the dimmed snapshot (screen - 50, clamped)", opened1);
    // R and B lie one pixel past the picture, so the drag from corner to corner spans exactly its
    // width and height.
    const int L = g_.p1x, T = g_.p1y, R = g_.p1x + g_.width, B = g_.p1y + g_.height;
    x_->drag(L, T, R, B);
    const Pixels full = gamePicture1_;
    // Checks a selection whose left edge is at the given x. Its inside must show the picture's own
    // pixels as undimmed() gives them, not dimmed ones, and the picture itself stays where it is.
    // With left = L + 1, the pixel at x = 10 is therefore compared with column 11 of the picture.
    // The guard on sx keeps a larger shift from reading outside the reference.
    auto selectionShown = [&](int left) {
        const Pixels now = x_->grab(left, T, g_.width, g_.height);
        for (int y = 1; y < g_.height - 1; ++y)
            for (int x = 1; x < g_.width - 1; ++x) {
                const int sx = left + x - L;
                if (sx < 0 || sx >= g_.width) continue;
                if (now.at(x, y) != undimmed(full.at(sx, y))) return false;
            }
        // The outline is sampled in the middle of each of its four sides, which the loop above
        // left out.
        return now.at(0, g_.height / 2) == 0x323232 &&
               now.at(g_.width - 1, g_.height / 2) == 0x323232 &&
               now.at(g_.width / 2, 0) == 0x323232 &&
               now.at(g_.width / 2, g_.height - 1) == 0x323232;
    };
    results_.check("picker: a drag shows the selection undimmed inside its outline",
                   waitUntil(2000, [&] { return selectionShown(L); }));
    // The arrow panel lies under the selection's lower-right corner: its "→" button.
    const int panelLeft = R - 175, panelTop = B + 1;
    x_->click(panelLeft + 43, panelTop + 17);
    results_.check("picker: the → nudge moves the selection one pixel right",
                   waitUntil(2000, [&] { return selectionShown(L + 1); }));
    x_->click(panelLeft + 1 + 11, panelTop + 17);
    results_.check("picker: the ← nudge moves it back",
                   waitUntil(2000, [&] { return selectionShown(L); }));
    x_->click(panelLeft + 157, panelTop + 9);
    const bool back = waitUntil(3000, [&] { return x_->viewable(mainWindow_); });
    pause(200);
    // The last two conditions matter as much as the first four: choosing picture 1 must not touch
    // the boxes of picture 2.
    results_.check("picker: OK closes it and writes the width, height and picture 1's corner",
                   back && !boxEmpty(125, 13) && !boxEmpty(197, 13) && !boxEmpty(125, 36) &&
                       !boxEmpty(197, 36) && boxEmpty(125, 60) && boxEmpty(197, 60));

    // Picture 2: Esc first, which changes nothing.
    clickMain(290, 69);
    original = picture1();
    const bool opened = waitUntil(4000, [&] { return pickerOpen(original); });
    x_->drag(g_.p2x + 5, g_.p2y + 5, g_.p2x + 50, g_.p2y + 50);
    pause(100);
    x_->key(XK_Escape);
    const bool escaped = waitUntil(3000, [&] { return x_->viewable(mainWindow_); });
    pause(200);
    // The section in config.ini must still be empty, although picture 1 was already accepted with
    // OK: the picker fills boxes only, and the values are saved when comparison starts.
    results_.check("picker: Esc closes it and changes nothing",
                   opened && escaped && boxEmpty(125, 60) && boxEmpty(197, 60) &&
                       readIniSection(settingsFile(), "rirarevozur").empty());
    clickMain(290, 69);
    original = picture1();
    waitUntil(4000, [&] { return pickerOpen(original); });
    x_->drag(g_.p2x, g_.p2y, g_.p2x + g_.width, g_.p2y + g_.height);
    pause(200);
    // OK from the popup menu this time: its first item, just below and right of the cursor.
    const int menuX = g_.p2x + 60, menuY = g_.p2y + 60;
    // Button 3 opens the popup menu at the cursor. The pause lets it appear before the next click
    // goes to its first item.
    x_->click(menuX, menuY, 3);
    pause(400);
    x_->click(menuX + 3 + 25, menuY + 3 + 10);
    const bool done = waitUntil(3000, [&] { return x_->viewable(mainWindow_); });
    pause(200);
    results_.check("picker: OK from the popup menu writes picture 2's corner",
                   done && !boxEmpty(125, 60) && !boxEmpty(197, 60));
}

void Suite::pickerSteps() {
    // The picker opens on the monitor under the mouse, so the main window goes where the game is.
    if (pickerOnly_) {
        // A place 240 pixels above picture 1 leaves 65 pixels free under the window, which is 175
        // high. Near the top of the screen the place is clamped to 0 so that the window stays on
        // the screen.
        x_->moveWindow(mainWindow_, g_.p1x, std::max(0, g_.p1y - 240));
        pause(300);
    }
    const std::string label = pickerOnly_ ? screen_ + ": " : std::string();
    // The shared picker steps receive two callbacks: the first opens the picker for picture 1 and
    // reports whether it came up, the second tells whether the main window is back.
    runPickerSteps({*x_, results_, g_, gamePicture1_, label, work_,
                    [this] {
                        const Pixels original = picture1();
                        clickMain(290, 46);
                        return waitUntil(4000, [&] { return pickerOpen(original); });
                    },
                    [this] { return x_->viewable(mainWindow_); },
                    // Tab's steps on the usual screen only: locating on a 4K screen is the
                    // finder's own concern.
                    !pickerOnly_});
}

void Suite::comparison() {
    // The game has the focus while the key is pressed, so the step also shows that the chord works
    // from outside the program's own window.
    focusGame();
    const Pixels before2 = picture2();
    const auto pressed = Clock::now();
    x_->key(XK_F1);
    const bool shown = waitUntil(2000, [&] { return overlayShowing(); });
    // Measured from the key press to the poll that saw the overlay, so it includes the time of the
    // grabs. The check below therefore accepts 300 to 900 ms around the expected 400.
    const long delay = msSince(pressed);
    results_.check("F1: the overlay lies exactly over picture 1 showing picture 2's pixels", shown,
                   "after " + std::to_string(delay) + " ms");
    results_.check("F1: the overlay shows about 400 ms after the key",
                   shown && delay >= 300 && delay <= 900, std::to_string(delay) + " ms");
    results_.check("F1: then it hides again",
                   waitUntil(1500, [&] { return picture1() == gamePicture1_; }));
    const auto ini = readIniSection(settingsFile(), "rirarevozur");
    // A missing key counts as a wrong value; the count() test comes first because at() would
    // throw.
    auto is = [&](const char* key, int v) {
        return ini.count(key) && ini.at(key) == std::to_string(v);
    };
    results_.check("starting saves config.ini with the six keys",
                   is("x1", g_.p1x) && is("y1", g_.p1y) && is("x2", g_.p2x) && is("y2", g_.p2y) &&
                       is("gao", g_.height) && is("kuan", g_.width));
    // The temporary stream is closed at the end of the statement, so the number is in the file
    // before the wait begins. The game answers by changing picture 2.
    std::ofstream(work_ / "game-control") << 3 << "\n";
    waitUntil(2000, [&] { return !(picture2() == before2); });
    const Pixels changed = picture2();
    // If the program kept showing its first capture, picture 1's place would never equal the
    // changed picture, and this wait would run out.
    results_.check("the overlay shows a fresh capture after picture 2 changes",
                   waitUntil(2500, [&] { return picture1() == changed; }));
    results_.check("the game keeps the focus", x_->isAncestorOrSelf(g_.window, x_->focus()));

    // The up-down arrows of 编辑框_x2 while comparison runs: the value is applied and saved at
    // once.
    auto savedX2 = [&] {
        const auto values = readIniSection(settingsFile(), "rirarevozur");
        return values.count("x2") ? values.at("x2") : std::string();
    };
    // The first click is on the upper arrow, the second, ten pixels lower, on the lower one. A
    // stored x2 of 500 goes to 501 and back to 500, so the following steps find the right place
    // again.
    clickMain(125 + 33 + 8, 60 + 5);
    const bool up = waitUntil(2000, [&] { return savedX2() == std::to_string(g_.p2x + 1); });
    clickMain(125 + 33 + 8, 60 + 15);
    const bool down = waitUntil(2000, [&] { return savedX2() == std::to_string(g_.p2x); });
    results_.check("the up-down arrows change a box, and comparison saves it at once", up && down,
                   "x2=" + savedX2());
}

void Suite::clickThrough() {
    // Remembers how long the log already is, so that earlier clicks, such as those of focusGame(),
    // cannot pass for this one.
    const std::size_t logged = readLines(work_ / "clicks.log").size();
    waitUntil(2000, [&] { return overlayShowing(); });
    const int x = g_.p1x + 50, y = g_.p1y + 60;
    x_->click(x, y);
    // The log holds one line per click with x, y and the button. With picture 1 at (100, 700) the
    // expected line is "150 760 1".
    const std::string expected = std::to_string(x) + " " + std::to_string(y) + " 1";
    const bool received = waitUntil(2000, [&] {
        const auto lines = readLines(work_ / "clicks.log");
        for (std::size_t i = logged; i < lines.size(); ++i)
            if (lines[i] == expected) return true;
        return false;
    });
    results_.check("a click on the shown overlay reaches the game at the same screen point",
                   received);
    x_->key(XK_F2);
    pause(100);
    bool gone = true;
    // One look could fall into the hidden half of the blink and prove nothing. Twelve looks, with
    // 100 ms between them, have to find picture 1 untouched.
    for (int i = 0; i < 12 && gone; ++i, pause(100)) gone = picture1() == gamePicture1_;
    results_.check("F2 removes the overlay", gone);
}

void Suite::hotkeyEditing() {
    checkFindChordPlace(
        {*x_, results_, "Chinese", spotwise::Language::Chinese, [this] { return main(); }});
    // The start button's caption before the change, kept to show afterwards that it is drawn
    // differently.
    const Pixels caption = mainArea(8 + 5, 88 + 3, 123, 20);
    // Opens the hotkey panel, clicks the start chord's box and types the new chord. The last
    // click, at nearly the same point as the first, is on the link that closes the panel, and
    // closing is what saves.
    clickMain(8 + 267 + 23, 88 + 8 + 6);
    pause(300);
    clickMain(8 + 64 + 30, 88 + 3 + 10);
    pause(200);
    x_->key(XK_a, {XK_Control_L, XK_Shift_L});
    pause(200);
    clickMain(8 + 267 + 24, 88 + 8 + 6);
    const bool saved = waitUntil(2000, [&] {
        const auto ini = readIniSection(settingsFile(), "rirarevozur");
        return ini.count("rjk") && ini.at("rjk") == "65" && ini.count("rjk_") &&
               ini.at("rjk_") == "3";
    });
    results_.check("hotkey editing: config.ini holds rjk=65, rjk_=3", saved);
    pause(300);
    results_.check("hotkey editing: the start button shows the new chord",
                   !(mainArea(8 + 5, 88 + 3, 123, 20) == caption));
    // The old chord is tried before the new one: once comparison was running, F1 could no longer
    // be shown to do nothing.
    focusGame();
    x_->key(XK_F1);
    bool quiet = true;
    for (int i = 0; i < 12 && quiet; ++i, pause(100)) quiet = picture1() == gamePicture1_;
    results_.check("hotkey editing: F1 no longer starts comparison", quiet);
    x_->key(XK_a, {XK_Control_L, XK_Shift_L});
    results_.check("hotkey editing: Ctrl+Shift+A starts comparison",
                   waitUntil(2000, [&] { return overlayShowing(); }));
    // Stops comparison and waits, so that the next step does not begin under an overlay.
    x_->key(XK_F2);
    pause(500);
}

void Suite::heldChord() {
    // The program is closed and started again with the suite holding F2 in between, so the key is
    // already taken when the new process asks for it.
    if (!stopProgram("hotkey editing")) return;
    const bool grabbed = x_->grabKey(XK_F2, 0);
    results_.check("another client can hold F2", grabbed);
    if (!startProgram("with F2 held by another client")) return;
    focusGame();
    x_->key(XK_a, {XK_Control_L, XK_Shift_L});
    const bool started = waitUntil(2000, [&] { return overlayShowing(); });
    x_->key(XK_F2);
    pause(300);
    // The overlay must show up again after F2 was pressed. That proves that the key did not stop
    // the comparison, which a single look during the blink could not.
    const bool still = waitUntil(1500, [&] { return overlayShowing(); });
    results_.check("a held chord: Spotwise runs and pressing it does nothing", started && still);
    // F2 does not reach the program here, so comparison is ended with the stop button.
    clickMain(8 + 132 + 61, 88 + 3 + 10);
    pause(100);
    bool gone = true;
    for (int i = 0; i < 10 && gone; ++i, pause(100)) gone = picture1() == gamePicture1_;
    results_.check("the stop button ends comparison", gone);
    // Only the plain F2 was held: the Caps Lock and Num Lock forms that Spotwise did get must have
    // been given back when the chord was refused.
    const bool lockFree = x_->grabKey(XK_F2, XCB_MOD_MASK_LOCK);
    results_.check("a refused chord leaves none of its lock variants grabbed", lockFree);
    // Both grabs are given back, or the next start of the program would find F2 taken again.
    x_->ungrabKey(XK_F2, XCB_MOD_MASK_LOCK);
    x_->ungrabKey(XK_F2, 0);
}

void Suite::tooltipAndClose() {
    const Rect m = main();
    x_->moveTo(m.x + 125 + 10, m.y + 13 + 10);
    pause(50);
    // A second, small move inside the same box, so that the pointer is seen moving within it and
    // does not merely appear there.
    x_->moveTo(m.x + 125 + 14, m.y + 13 + 10);
    results_.check("hovering a parameter box shows its tooltip", waitUntil(4000, [&] {
                       return x_->viewableWindowsOfType("_NET_WM_WINDOW_TYPE_TOOLTIP") > 0;
                   }));
    x_->moveTo(5, 5);
    // Closed while comparison runs: the overlay goes with the program.
    focusGame();
    x_->key(XK_a, {XK_Control_L, XK_Shift_L});
    waitUntil(2000, [&] { return overlayShowing(); });
    // The peak is read from /proc while the process still runs, since the entry goes away with it.
    // The + 6 skips the label "VmHWM:".
    std::ifstream status("/proc/" + std::to_string(app_.id()) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            std::printf("INFO peak memory of the program: %s\n", line.c_str() + 6);
    if (!stopProgram("while comparing")) return;
    // The X server gives a key combination to one client at a time, so both grabs succeed only if
    // the program has let go of them. They are released at once, because later steps start the
    // program again.
    const bool free =
        x_->grabKey(XK_a, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT) && x_->grabKey(XK_F2, 0);
    results_.check("after closing, both hotkeys are released", free);
    x_->ungrabKey(XK_a, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    x_->ungrabKey(XK_F2, 0);
}

void Suite::noDisplay() {
    // No server at all, and a running server asked for a screen it does not have.
    struct Case {
        const char* what;
        std::string display;
        const char* log;
    };
    // A display name has the form ":display.screen". The first case names a display number on
    // which no server is expected, the second asks the running server for screen 5, while only
    // screen 0 was set up.
    const Case cases[] = {
        {"without an X11 display", ":" + std::to_string(freeDisplayNumber() + 7), "no-display.log"},
        {"with a screen the display does not have", display_ + ".5", "no-screen.log"},
    };
    for (const auto& [what, display, logName] : cases) {
        // A copy of the environment, so that the wrong display does not reach programs started
        // later.
        auto env = env_;
        env["DISPLAY"] = display;
        const fs::path log = work_ / logName;
        Process p({programToRun().string()}, env, log.string());
        const auto code = p.waitFor(5000);
        const auto lines = readLines(log);
        // An empty code, meaning that the program is still running after five seconds, fails as
        // well. The log must hold exactly one line, and that line must mention X11.
        results_.check(
            std::string(what) + ": one clear line and a failing exit code",
            code && *code != 0 && lines.size() == 1 && lines[0].find("X11") != std::string::npos,
            lines.empty() ? "" : lines[0]);
    }
}

// One language's tour of the windows, each screenshot saved as "<language>-<n>-<what>.png".
bool Suite::demoTour(const fs::path& folder, const std::string& language) {
    // Relies on the pictures' places that demo() has already written to config.ini, so F1 works
    // without going through the picker first.
    if (!startProgram("demo " + language)) return false;
    const int w = x_->screenWidth(), h = x_->screenHeight();
    const auto shot = [&](const std::string& name) {
        savePng(x_->grab(0, 0, w, h), folder / (language + "-" + name + ".png"));
    };
    shot("1-main");
    clickMain(8 + 267 + 23, 88 + 8 + 6);
    pause(400);
    shot("2-hotkey-panel");
    clickMain(8 + 267 + 24, 88 + 8 + 6);
    pause(400);

    focusGame();
    x_->key(XK_F1);
    // The screenshot is taken only if the overlay was really seen, so a missed phase leaves a file
    // out instead of saving one under the wrong name.
    if (waitUntil(2000, [&] { return overlayShowing(); })) shot("3-overlay-shown");
    if (waitUntil(1500, [&] { return picture1() == gamePicture1_; })) shot("4-overlay-hidden");
    x_->key(XK_F2);
    pause(500);

    // The find chord: the differences found, outlined and numbered over both pictures.
    focusGame();
    x_->key(XK_F3);
    pause(2500);
    shot("5-marks");
    x_->key(XK_F3);
    pause(500);

    // The picker: mid-drag with the left button held (where the magnifier shows beside the
    // cursor), then the finished selection with its arrow panel.
    clickMain(290, 46);
    const Pixels original = picture1();
    waitUntil(4000, [&] { return pickerOpen(original); });
    // The drag is made from single moves, because the screenshot has to be taken while the button
    // is still down.
    x_->moveTo(g_.p1x, g_.p1y);
    x_->button(1, true);
    x_->moveTo(g_.p1x + g_.width / 2, g_.p1y + g_.height / 2);
    pause(300);
    x_->moveTo(g_.p1x + g_.width * 2 / 3, g_.p1y + g_.height * 2 / 3);
    pause(300);
    shot("6-picker-dragging");
    x_->moveTo(g_.p1x + g_.width, g_.p1y + g_.height);
    pause(100);
    x_->button(1, false);
    pause(300);
    shot("7-picker-selection");
    // Esc leaves the stored places as they are, so the second language's tour starts from the same
    // settings.
    x_->key(XK_Escape);
    waitUntil(3000, [&] { return x_->viewable(mainWindow_); });
    x_->closeWindow(mainWindow_, false);
    const auto exit = app_.waitFor(5000);
    return exit && *exit == 0;
}

int Suite::demo(const fs::path& folder) {
    fs::create_directories(folder);
    if (!startServer()) {
        std::printf("the X server or the test game did not start\n");
        return 1;
    }
    // The pictures' places as the picker would store them.
    {
        // The folder of the installed settings does not exist yet in the fresh home, so it is made
        // before the file is written.
        fs::create_directories(settingsFile().parent_path());
        std::ofstream ini(settingsFile());
        ini << "[rirarevozur]\nx1=" << g_.p1x << "\ny1=" << g_.p1y << "\nx2=" << g_.p2x
            << "\ny2=" << g_.p2y << "\ngao=" << g_.height << "\nkuan=" << g_.width << "\n";
    }
    // The Chinese windows first, then the same tour on an English desktop.
    env_["LC_MESSAGES"] = kChineseMessages;
    bool ok = demoTour(folder, "zh");
    env_["LC_MESSAGES"] = kOtherMessages;
    // The call stands to the left of &&, so the English tour runs even if the Chinese one failed,
    // while the failure is still remembered.
    ok = demoTour(folder, "en") && ok;
    const int code = ok ? 0 : 1;
    app_.stop();
    gameProcess_.stop();
    x_.reset();
    server_.stop();
    fs::remove_all(work_);
    std::printf("screenshots saved in %s\n", fs::absolute(folder).c_str());
    return code;
}

// A copy in a folder the user cannot write to (as under /usr) keeps its settings in
// $XDG_CONFIG_HOME/spotwise. Needs root, to run the copy as another user.
void Suite::installedCopy() {
    const passwd* nobody = getpwnam("nobody");
    // Missing rights or tools count as a skip and not as a failure, so the suite can also run for
    // an ordinary user.
    if (geteuid() != 0 || !nobody || access("/usr/sbin/runuser", X_OK) != 0) {
        std::printf("INFO skipped the read-only copy: needs root and runuser\n");
        return;
    }
    // mkdtemp makes the folder accessible to its owner alone. The other user needs to read and
    // enter it to reach the program, but is given no right to write here.
    fs::permissions(work_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    const fs::path installed = work_ / "installed";
    fs::create_directories(installed);
    // The source is the portable copy made in startServer(). It exists only when the suite does
    // not test an installed program, which is why run() calls this step only then.
    fs::copy_file(work_ / "app" / "spotwise", installed / "spotwise");
    const fs::path user = work_ / "user";
    fs::create_directories(user / "run");
    fs::create_directories(user / "config");
    fs::create_directories(user / "tmp");
    for (const fs::path& p : {user, user / "run", user / "config", user / "tmp"})
        if (chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
    // Done after the change of owner, so the runtime folder belongs to the user who runs the
    // program and is closed to everyone else.
    fs::permissions(user / "run", fs::perms::owner_all, fs::perm_options::replace);
    auto env = env_;
    env["XDG_RUNTIME_DIR"] = (user / "run").string();
    env["XDG_CONFIG_HOME"] = (user / "config").string();
    env["TMPDIR"] = (user / "tmp").string();
    app_ = Process({"runuser", "-u", "nobody", "--", (installed / "spotwise").string()}, env,
                   (work_ / "installed.log").string());
    const bool shown = waitUntil(10000, [&] {
        mainWindow_ = x_->findWindow("Spotwise");
        return mainWindow_ != 0 && x_->viewable(mainWindow_);
    });
    pause(300);
    // Opening and closing the hotkey panel saves the chords.
    clickMain(8 + 267 + 23, 88 + 8 + 6);
    pause(300);
    clickMain(8 + 267 + 24, 88 + 8 + 6);
    const fs::path expected = user / "config" / "spotwise" / "config.ini";
    // No chord was typed in the panel, so rjk must hold the start chord that a fresh copy begins
    // with, which is saved as 112.
    const bool saved = waitUntil(3000, [&] {
        const auto ini = readIniSection(expected, "rirarevozur");
        return ini.count("rjk") && ini.at("rjk") == "112";
    });
    results_.check("a copy in a read-only folder keeps its settings in $XDG_CONFIG_HOME/spotwise",
                   shown && saved && !fs::exists(installed / "config.ini"));
    x_->closeWindow(mainWindow_, wm_);
    app_.waitFor(5000);
}

int Suite::run() {
    const auto start = Clock::now();
    const bool up = startServer();
    results_.check(
        std::string("the X server") + (wm_ ? ", openbox" : "") + " and the test game start", up);
    if (up) {
        // A theme of our own, so that its colour can be recognised on the screen.
        const fs::path themeFolder = work_ / "home" / ".config" / "spotwise" / "kavrel";
        // Written before the first start, so that the program finds the theme when it comes up;
        // firstStart() looks for the colour.
        fs::create_directories(themeFolder);
        std::ofstream(themeFolder / "pixos.she")
            << "spotwise-theme 1\n[main]\nbackground = #E8F4D8\n";
        if (pickerOnly_) {
            if (startProgram("picker steps")) pickerSteps();
        } else if (monitorsOnly_) {
            if (startProgram("two monitors"))
                runMonitorSteps({*x_, results_, g_, gamePicture1_, work_, settingsFile(),
                                 mainWindow_, primaryRight_, [this] { focusGame(); }});
        } else {
            firstStart();
        }
        // Without a main window the clicks would land anywhere on the screen, so the whole chain
        // is skipped if the first start found none.
        if (mainWindow_ && !pickerOnly_ && !monitorsOnly_) {
            picker();
            pickerSteps();
            comparison();
            clickThrough();
            hotkeyEditing();
            heldChord();
            tooltipAndClose();
            runFindSteps({*x_, results_, g_, work_, settingsFile(),
                          [this](const std::string& what) { return startProgram(what); },
                          [this](const std::string& what) { return stopProgram(what); },
                          [this] { focusGame(); }});
            runLanguageSteps({*x_, results_, env_, work_ / "opened.log", settingsFile(),
                              [this](const std::string& what) { return startProgram(what); },
                              [this](const std::string& what) { return stopProgram(what); },
                              [this] { return main(); }});
        }
        // These steps do not depend on a window manager, so they are left to the run without one.
        if (!wm_ && !pickerOnly_ && !monitorsOnly_) {
            noDisplay();
            if (!installed_) installedCopy();
        }
        if (installed_)
            results_.check("the installed copy writes nothing beside itself",
                           !fs::exists(program_.parent_path() / "config.ini"));
    }
    // The clients end before the connection is closed, and the server goes last. Stopping it
    // earlier would cut off programs that are still connected.
    app_.stop();
    gameProcess_.stop();
    windowManager_.stop();
    x_.reset();
    server_.stop();
    std::printf("INFO suite time %ld ms; work folder %s\n", msSince(start), work_.c_str());
    // After a failure the folder stays, with the logs and config.ini in it; its path has just been
    // printed.
    if (results_.failed == 0) fs::remove_all(work_);
    std::printf("%d passed, %d failed\n", results_.passed, results_.failed);
    // A run in which no check passed counts as failed, even if none failed either.
    return results_.failed == 0 && results_.passed > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path program, game, demo;
    std::string screen = "1280x1024";
    bool wm = false, installed = false, pickerOnly = false, monitorsOnly = false;
    bool primaryRight = false;
    int gameX = 60, gameY = 640;
    // Arguments are read in pairs of flag and value. A last flag without a value is ignored, and
    // an unknown flag is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--program") program = argv[i + 1];
        if (flag == "--game") game = argv[i + 1];
        if (flag == "--wm") wm = std::string(argv[i + 1]) == "openbox";
        if (flag == "--demo") demo = argv[i + 1];
        if (flag == "--screen") screen = argv[i + 1];
        if (flag == "--installed") installed = std::string(argv[i + 1]) == "yes";
        if (flag == "--only") {
            pickerOnly = std::string(argv[i + 1]) == "picker";
            monitorsOnly = std::string(argv[i + 1]) == "monitors";
        }
        if (flag == "--primary") primaryRight = std::string(argv[i + 1]) == "right";
        // If only the first number can be read, as in "100", y keeps its default of 640.
        if (flag == "--game-at") std::sscanf(argv[i + 1], "%d,%d", &gameX, &gameY);
    }
    if (program.empty() || game.empty()) {
        std::fprintf(stderr, "usage: %s --program PATH --game PATH [--wm none|openbox]\n", argv[0]);
        return 2;
    }
    Suite suite(program, game, wm, screen, installed);
    if (pickerOnly) suite.pickerOnly(gameX, gameY);
    if (monitorsOnly) suite.monitorsOnly(gameX, gameY, primaryRight);
    return demo.empty() ? suite.run() : suite.demo(demo);
}
