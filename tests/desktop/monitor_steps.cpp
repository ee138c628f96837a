#include "monitor_steps.h"

#include <X11/keysym.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "find_puzzle.h"
#include "mark_pixels.h"
#include "picker_steps.h"
#include "processes.h"

namespace desktop_test {

namespace {

// Runs an X client to its end on the suite's display; its output goes to `output`. True if it
// succeeded.
bool runClient(const std::map<std::string, std::string>& env, const std::filesystem::path& output,
               const std::vector<std::string>& argv) {
    std::filesystem::remove(output);
    Process p(argv, env, output.string());
    const auto code = p.waitFor(10000);
    return code && *code == 0;
}

bool xrandr(const std::map<std::string, std::string>& env, const std::filesystem::path& output,
            std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xrandr");
    return runClient(env, output, arguments);
}

// A RandR monitor's geometry as xrandr takes it: pixels/millimetres, at 96 dots per inch.
std::string monitorGeometry(int x, int width, int height) {
    return std::to_string(width) + "/" + std::to_string(width * 254 / 960) + "x" +
           std::to_string(height) + "/" + std::to_string(height * 254 / 960) + "+" +
           std::to_string(x) + "+0";
}

class MonitorSteps {
  public:
    explicit MonitorSteps(const MonitorStepsContext& c)
        : c_(c),
          g_(c.game),
          half_(c.x.screenWidth() / 2),
          height_(c.x.screenHeight()),
          gameLeft_(g_.p1x >= half_ ? half_ : 0),
          otherLeft_(half_ - gameLeft_),
          primaryLeft_(c.primaryRight ? half_ : 0),
          label_(std::string("two monitors, ") +
                 (c.primaryRight ? "primary right" : "primary left") + ", the game on the " +
                 (gameLeft_ > 0 ? "right" : "left") + ": ") {}
    void run();

  private:
    void check(const std::string& name, bool ok, const std::string& detail = {}) {
        c_.results.check(label_ + name, ok, detail);
    }
    Rect main() { return c_.x.geometry(c_.mainWindow).value_or(Rect{}); }
    bool mainShown() { return c_.x.viewable(c_.mainWindow); }
    void clickMain(int x, int y) {
        const Rect m = main();
        c_.x.click(m.x + x, m.y + y);
    }
    Pixels picture1() { return c_.x.grab(g_.p1x, g_.p1y, g_.width, g_.height); }
    Pixels picture2() { return c_.x.grab(g_.p2x, g_.p2y, g_.width, g_.height); }
    // Clicks the main window's pick button for picture 1 (row 46) or 2 (row 69); true once the
    // picker shows picture 1 dimmed.
    bool openPicker(int row);
    // The picture's place undimmed inside the selection's outline.
    bool selectionShown(int left, int top, const Pixels& picture);
    void pickerCoversGameMonitorOnly();
    void pickPictures();
    void comparison();
    void marks();
    void showVariant(int variant);

    const MonitorStepsContext& c_;
    const GameInfo& g_;
    int half_, height_;
    int gameLeft_, otherLeft_;  // the game's monitor and the other one, in root pixels
    int primaryLeft_;
    std::string label_;
};

bool MonitorSteps::openPicker(int row) {
    const Pixels original = picture1();
    clickMain(290, row);
    return waitUntil(4000, [&] { return !mainShown() && picture1() == mapped(original, dimmed); });
}

bool MonitorSteps::selectionShown(int left, int top, const Pixels& picture) {
    const Pixels now = c_.x.grab(left, top, g_.width, g_.height);
    for (int y = 1; y < g_.height - 1; ++y)
        for (int x = 1; x < g_.width - 1; ++x)
            if (now.at(x, y) != undimmed(picture.at(x, y))) return false;
    constexpr std::uint32_t kOutline = 0x323232;
    return now.at(0, g_.height / 2) == kOutline && now.at(g_.width - 1, g_.height / 2) == kOutline;
}

void MonitorSteps::pickerCoversGameMonitorOnly() {
    // The other monitor whole, and the game's monitor's four edges, none of them under the main
    // window: the picker must dim exactly the game's monitor.
    const Rect edges[] = {{gameLeft_, 0, 4, height_},
                          {gameLeft_ + half_ - 4, 0, 4, height_},
                          {gameLeft_, 0, half_, 2},
                          {gameLeft_, height_ - 2, half_, 2}};
    const Pixels other = c_.x.grab(otherLeft_, 0, half_, height_);
    std::vector<Pixels> before;
    for (const Rect& r : edges) before.push_back(c_.x.grab(r.x, r.y, r.width, r.height));
    const bool opened = openPicker(46);
    check("with the mouse on the game's monitor the picker opens there, on its snapshot dimmed",
          opened);
    bool edgesDimmed = true;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Pixels now = c_.x.grab(edges[i].x, edges[i].y, edges[i].width, edges[i].height);
        edgesDimmed = edgesDimmed && now == mapped(before[i], dimmed) && !(now == before[i]);
    }
    const bool otherAlone = c_.x.grab(otherLeft_, 0, half_, height_) == other;
    if (!(edgesDimmed && otherAlone))
        savePng(c_.x.grab(0, 0, 2 * half_, height_), c_.work / "two-monitors-picker.png");
    check("the picker covers that monitor to its edges and leaves the other one alone",
          opened && edgesDimmed && otherAlone,
          std::string(edgesDimmed ? "" : "edges not dimmed; ") +
              (otherAlone ? "" : "the other monitor changed; ") +
              (edgesDimmed && otherAlone ? "" : "the screen is in two-monitors-picker.png"));
}

void MonitorSteps::pickPictures() {
    // Picture 1: a drag over it, then OK on the arrow panel under the selection's lower-right
    // corner; the picker is open from pickerCoversGameMonitorOnly.
    const int right = g_.p1x + g_.width, bottom = g_.p1y + g_.height;
    c_.x.drag(g_.p1x, g_.p1y, right, bottom);
    const bool shown =
        waitUntil(2000, [&] { return selectionShown(g_.p1x, g_.p1y, c_.gamePicture1); });
    check("a drag over picture 1 shows it undimmed inside its outline", shown);
    c_.x.click(right - 175 + 157, bottom + 1 + 9);
    const bool ok1 = waitUntil(3000, [&] { return mainShown(); });
    check("OK on the selection's panel closes the picker", ok1);
    pause(200);

    // Picture 2: a drag and Enter.
    const Pixels game2 = picture2();
    const bool opened = openPicker(69);
    c_.x.drag(g_.p2x, g_.p2y, g_.p2x + g_.width, g_.p2y + g_.height);
    const bool shown2 = waitUntil(2000, [&] { return selectionShown(g_.p2x, g_.p2y, game2); });
    c_.x.key(XK_Return);
    const bool ok2 = waitUntil(3000, [&] { return mainShown(); });
    check("picture 2 picked the same way", opened && shown2 && ok2);
    pause(200);
}

void MonitorSteps::comparison() {
    c_.focusGame();
    c_.x.key(XK_F1);
    auto overlayShowing = [&] { return picture1() == picture2(); };
    check("F1: the overlay blinks picture 2 exactly over picture 1",
          waitUntil(2000, overlayShowing));
    // Comparison saves the boxes: the places picked, in virtual-desktop pixels from the primary
    // monitor's corner.
    const auto ini = readIniSection(c_.settingsFile, "rirarevozur");
    auto value = [&](const char* key) { return ini.count(key) ? ini.at(key) : std::string("-"); };
    std::ostringstream saved;
    for (const char* key : {"x1", "y1", "x2", "y2", "kuan", "gao"})
        saved << key << "=" << value(key) << " ";
    const std::string expected =
        "x1=" + std::to_string(g_.p1x - primaryLeft_) + " y1=" + std::to_string(g_.p1y) +
        " x2=" + std::to_string(g_.p2x - primaryLeft_) + " y2=" + std::to_string(g_.p2y) +
        " kuan=" + std::to_string(g_.width) + " gao=" + std::to_string(g_.height) + " ";
    check(std::string("the boxes hold the pictures' places from the primary monitor's corner") +
              (gameLeft_ < primaryLeft_ ? " (negative x)" : " (x beyond the primary monitor)"),
          saved.str() == expected, saved.str());

    const std::size_t logged = readLines(c_.work / "clicks.log").size();
    waitUntil(2000, overlayShowing);
    const int x = g_.p1x + 50, y = g_.p1y + 60;
    c_.x.click(x, y);
    const std::string click = std::to_string(x) + " " + std::to_string(y) + " 1";
    check("a click on the shown overlay reaches the game at the same point", waitUntil(2000, [&] {
              const auto lines = readLines(c_.work / "clicks.log");
              for (std::size_t i = logged; i < lines.size(); ++i)
                  if (lines[i] == click) return true;
              return false;
          }));
    c_.x.key(XK_F2);
    pause(100);
    bool gone = true;
    for (int i = 0; i < 12 && gone; ++i, pause(100)) gone = picture1() == c_.gamePicture1;
    check("F2 removes the overlay", gone);
}

void MonitorSteps::showVariant(int variant) {
    showGameVariant(c_.work, variant, 200);
}

// The find chord on the game's puzzle, with the boxes holding the pictures on this monitor: its
// marks outline every difference there and nothing else.
void MonitorSteps::marks() {
    constexpr int kMargin = 20, kFirstPuzzleVariant = 100;
    const int left = g_.p1x - kMargin, top = g_.p1y - kMargin;
    const int width = g_.p2x + g_.width + kMargin - left, height = g_.height + 2 * kMargin;
    std::vector<PuzzleBox> differences;
    for (const int pictureLeft : {g_.p1x, g_.p2x})
        for (const PuzzleBox& d : kPlantedDifferences)
            differences.push_back(
                {pictureLeft - left + d.x, g_.p1y - top + d.y, d.width, d.height});
    showVariant(kFirstPuzzleVariant);
    const Pixels unmarked = c_.x.grab(left, top, width, height);
    c_.focusGame();
    const auto pressed = Clock::now();
    c_.x.key(XK_F3);
    Pixels shown;
    const bool marked = waitUntil(3000, [&] {
        shown = c_.x.grab(left, top, width, height);
        return outlineCrossings(shown, unmarked, differences).has_value();
    });
    // The snapshot covers both monitors: its cost beside the one-monitor suite's figure.
    if (marked) std::printf("INFO F3 to marks shown, two monitors: %ld ms\n", msSince(pressed));
    if (!marked) savePng(shown, c_.work / "two-monitors-marks.png");
    check("F3 outlines every difference of both pictures", marked,
          marked ? "" : "the game is in two-monitors-marks.png");
    const int stray = marked ? strayPixels(shown, unmarked, differences) : 0;
    check("the marks draw nothing away from the differences", marked && stray == 0,
          std::to_string(stray) + " pixels changed elsewhere");
    c_.x.key(XK_F3);
    check("F3 again takes every mark away",
          waitUntil(3000, [&] { return c_.x.grab(left, top, width, height) == unmarked; }));
    showVariant(0);
}

void MonitorSteps::run() {
    // The picker opens on the monitor under the mouse, so the main window goes beside the game.
    c_.x.moveWindow(c_.mainWindow, g_.p1x, std::max(10, g_.p1y - 240));
    // A window manager may add its frame round the requested place.
    const bool moved = waitUntil(2000, [&] {
        const Rect m = main();
        return m.x >= g_.p1x && m.x <= g_.p1x + 20 && m.x + m.width <= gameLeft_ + half_;
    });
    check("the main window moves onto the game's monitor, which is not the primary one",
          moved && gameLeft_ != primaryLeft_);
    if (!moved) return;
    pause(200);
    pickerCoversGameMonitorOnly();
    pickPictures();
    runPickerSteps({c_.x, c_.results, g_, c_.gamePicture1, label_, c_.work,
                    [this] { return openPicker(46); }, [this] { return mainShown(); }, true});
    comparison();
    marks();
}

}  // namespace

bool splitScreenInTwo(const std::map<std::string, std::string>& env,
                      const std::filesystem::path& work, int width, int height, bool primaryRight) {
    // The screen's own output backs the left monitor; the right one has none, as with a second
    // head that the server does not drive through RandR outputs. A leading * makes a monitor the
    // primary one.
    const std::filesystem::path listing = work / "xrandr-monitors.txt";
    if (!xrandr(env, listing, {"--listmonitors"})) return false;
    std::string output;
    const auto lines = readLines(listing);
    if (lines.size() < 2) return false;
    std::istringstream(lines[1].substr(lines[1].rfind(' ') + 1)) >> output;
    if (output.empty()) return false;
    const int half = width / 2;
    if (!xrandr(env, work / "xrandr.log",
                {"--setmonitor", "left", monitorGeometry(0, half, height), output}) ||
        !xrandr(env, work / "xrandr.log",
                {"--setmonitor", primaryRight ? "*right" : "right",
                 monitorGeometry(half, width - half, height), "none"}) ||
        !xrandr(env, listing, {"--listmonitors"}))
        return false;
    const auto now = readLines(listing);
    // A desktop of one colour rather than the server's black, so that the picker's dimming shows
    // on it to the monitor's edges.
    return !now.empty() && now[0] == "Monitors: 2" &&
           runClient(env, work / "xsetroot.log", {"xsetroot", "-solid", "#6A7F99"});
}

void runMonitorSteps(const MonitorStepsContext& context) {
    MonitorSteps steps(context);
    steps.run();
}

}  // namespace desktop_test
