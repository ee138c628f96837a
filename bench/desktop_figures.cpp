// The desktop program's figures for docs/performance.md, measured from outside as the desktop
// suite does (its X session and process helpers): on an Xvfb of its own, start-up to the first
// paint of the main window, with and without openbox; the picker's click to the dimmed screen
// (the program's own 100 ms wait included); and the memory of the process while it compares two
// 800 x 600 pictures; the find chord's F3 to the marks on the screen, over the test game's find
// puzzle, with the pictures located on the screen and with them in the boxes. Prints JSON for
// bench/perf_report.py. Nothing here is a test: it reports.
//
// Usage: desktop_figures --program SPOTWISE --game TEST_GAME [--runs N] [--compare-seconds S]
//                        [--only startup|find|memory] [--memory-map]
//        desktop_figures --program SPOTWISE --game TEST_GAME --soak-minutes M
// The second form runs comparison for M minutes and prints the soak's JSON instead. --only
// measures one group of figures (for comparing two programs in alternation); --memory-map
// prints the program's largest mappings at the end of comparison to the standard error.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "find_puzzle.h"
#include "mark_pixels.h"
#include "processes.h"
#include "suite_support.h"
#include "x_session.h"

namespace fs = std::filesystem;
using namespace desktop_test;

namespace {

struct Options {
    fs::path program, game;
    int runs = 5;
    int compareSeconds = 60;
    int soakMinutes = 0;
    std::string only;
    bool memoryMap = false;
};

// Milliseconds of CPU time (user and system) that the process has used, in the kernel's clock
// ticks (10 ms here); 0 if unreadable.
double cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which may hold spaces, start with the state (3rd).
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 1));
    std::string skipped;
    for (int field = 3; field <= 13; ++field) fields >> skipped;
    long user = 0, system = 0;
    if (!(fields >> user >> system)) return 0;
    return 1000.0 * static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Kilobytes of a /proc/PID/status field (VmHWM, VmRSS); 0 if absent.
long statusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

// The process's resident memory by file mapped (all of a library's mappings together) and the
// anonymous mappings one by one, largest first: where the peak of comparison lies.
void printMemoryMap(pid_t pid) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::map<std::string, long> byName;
    std::string current;
    long total = 0, anonymous = 0;
    int anonymousCount = 0;
    for (std::string line; std::getline(smaps, line);) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || line.find(' ') < colon) {
            // A mapping's first line: range, permissions, offset, device, inode, then its name.
            std::istringstream words(line);
            std::string part, name;
            for (int i = 0; i < 5; ++i) words >> part;
            std::getline(words >> std::ws, name);
            current = name.empty() ? "[anonymous " + std::to_string(++anonymousCount) + "]" : name;
        } else if (line.rfind("Rss:", 0) == 0) {
            const long kb = std::atol(line.c_str() + 4);
            byName[current] += kb;
            total += kb;
        } else if (line.rfind("Anonymous:", 0) == 0) {
            anonymous += std::atol(line.c_str() + 10);
        }
    }
    std::vector<std::pair<std::string, long>> sorted(byName.begin(), byName.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    std::fprintf(stderr, "resident %ld kB, of it anonymous %ld kB; largest:\n", total, anonymous);
    for (std::size_t i = 0; i < sorted.size() && sorted[i].second >= 64; ++i)
        std::fprintf(stderr, "%8ld kB %s\n", sorted[i].second, sorted[i].first.c_str());
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string range(const std::vector<double>& v, const char* unit) {
    if (v.empty()) return "not measured";
    std::ostringstream s;
    s.precision(0);
    s << std::fixed << median(v) << " " << unit << " (" << *std::min_element(v.begin(), v.end())
      << "–" << *std::max_element(v.begin(), v.end()) << ")";
    return s.str();
}

// One X server with, on request, openbox and the test game, and a program folder whose
// config.ini says where the pictures lie.
class Session {
  public:
    Session(const Options& options, bool windowManager) : options_(options), wm_(windowManager) {}
    ~Session() {
        app_.stop();
        game_.stop();
        openbox_.stop();
        x_.reset();
        server_.stop();
        std::error_code ignored;
        fs::remove_all(work_, ignored);
    }

    bool start() {
        char tmpl[] = "/tmp/spotwise-figures-XXXXXX";
        work_ = mkdtemp(tmpl);
        for (const char* d : {"run", "home", "app", "tmp"}) fs::create_directories(work_ / d);
        fs::permissions(work_ / "run", fs::perms::owner_all, fs::perm_options::replace);
        // Appended, which GCC 12 at -O3 does not mistake for an overlapping copy.
        std::string display = ":";
        display += std::to_string(freeDisplayNumber());
        server_ = Process(
            {"Xvfb", display, "-screen", "0", "1920x1080x24", "-noreset", "-nolisten", "tcp"}, {},
            (work_ / "xvfb.log").string());
        std::optional<XSession*> session;
        waitUntil(15000, [&] { return (session = XSession::open(display)).has_value(); });
        if (!session) return false;
        x_.reset(*session);
        const char* path = std::getenv("PATH");
        env_ = {{"DISPLAY", display},
                {"PATH", path ? path : "/usr/bin:/bin"},
                {"TMPDIR", (work_ / "tmp").string()},
                {"XDG_RUNTIME_DIR", (work_ / "run").string()},
                {"HOME", (work_ / "home").string()},
                {"XDG_CONFIG_HOME", (work_ / "home" / ".config").string()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"LANG", "C.UTF-8"}};
        if (wm_) {
            openbox_ = Process({"openbox", "--sm-disable"}, env_, (work_ / "openbox.log").string());
            if (!waitUntil(10000, [&] { return x_->findWindow("Openbox") != 0; })) return false;
        }
        game_ = Process(
            {options_.game.string(), (work_ / "game-status").string(),
             (work_ / "clicks.log").string(), (work_ / "game-control").string(), "60", "640"},
            env_, (work_ / "game.log").string());
        if (!waitUntil(10000, [&] { return readGame(work_ / "game-status").has_value(); }))
            return false;
        pause(300);
        game = *readGame(work_ / "game-status");
        fs::copy_file(options_.program, work_ / "app" / "spotwise",
                      fs::copy_options::overwrite_existing);
        return true;
    }

    // Pictures of w x h at (x1, y1) and (x2, y2).
    void writeSettings(int x1, int y1, int x2, int y2, int w, int h) {
        std::ofstream ini(work_ / "app" / "config.ini");
        ini << "[rirarevozur]\nx1=" << x1 << "\ny1=" << y1 << "\nx2=" << x2 << "\ny2=" << y2
            << "\ngao=" << h << "\nkuan=" << w << "\n";
    }

    // Milliseconds from starting the program to the status bar's text on the screen; `cpu`,
    // where given, gets the program's CPU time until then.
    std::optional<double> startProgram(double* cpu = nullptr) {
        const auto start = Clock::now();
        app_ = Process({(work_ / "app" / "spotwise").string()}, env_,
                       (work_ / "spotwise.log").string());
        const bool shown = waitUntil(10000, [&] {
            main_ = x_->findWindow("Spotwise");
            return main_ != 0 && x_->viewable(main_);
        });
        if (!shown || !waitUntil(5000, [&] { return !uniform(mainArea(2, 120, 216, 16)); }))
            return std::nullopt;
        const auto ms = static_cast<double>(msSince(start));
        if (cpu) *cpu = cpuMs(app_.id());
        return ms;
    }

    void stopProgram() {
        x_->closeWindow(main_, wm_);
        if (!app_.waitFor(5000)) app_.stop();
        main_ = 0;
    }

    // Milliseconds from the click on the first picker button to the dimmed picture on the
    // screen; the picker is closed again with Esc. `cpu` gets the program's CPU time over the
    // same span.
    std::optional<double> pickerOpening(double& cpu) {
        const Pixels before = x_->grab(game.p1x, game.p1y, game.width, game.height);
        const Pixels dim = mapped(before, dimmed);
        const Rect m = mainRect();
        const double cpuBefore = cpuMs(app_.id());
        const auto start = Clock::now();
        x_->click(m.x + 290, m.y + 46);
        const bool open = waitUntil(4000, [&] {
            return !x_->viewable(main_) &&
                   x_->grab(game.p1x, game.p1y, game.width, game.height) == dim;
        });
        const double ms = static_cast<double>(msSince(start));
        cpu = cpuMs(app_.id()) - cpuBefore;
        x_->key(XK_Escape);
        waitUntil(4000, [&] { return x_->viewable(main_); });
        pause(200);
        if (!open) return std::nullopt;
        return ms;
    }

    // No pictures in the boxes: the find chord has to locate them.
    void writeEmptySettings() { std::ofstream(work_ / "app" / "config.ini") << "[rirarevozur]\n"; }

    // The game's find puzzle in both pictures (its variants from 100 on).
    void showFindPuzzle() {
        std::ofstream(work_ / "game-control") << "100\n";
        waitUntil(3000, [&] {
            const auto info = readGame(work_ / "game-status");
            return info && info->variant == 100;
        });
        pause(200);
    }

    // Milliseconds from F3 to a red outline around every planted difference on both pictures,
    // the screen read as fast as it can be; F3 again then takes the marks away. `cpu` gets the
    // program's CPU time over the same span.
    std::optional<double> findChord(double& cpu) {
        auto pictures = [&] {
            return x_->grab(game.p1x, game.p1y, game.p2x + game.width - game.p1x, game.height);
        };
        std::vector<PuzzleBox> differences;
        for (const int left : {0, game.p2x - game.p1x})
            for (const PuzzleBox& d : kPlantedDifferences)
                differences.push_back({left + d.x, d.y, d.width, d.height});
        const Pixels unmarked = pictures();
        const double cpuBefore = cpuMs(app_.id());
        const auto pressed = Clock::now();
        x_->key(XK_F3);
        std::optional<double> ms;
        while (!ms && msSince(pressed) < 3000) {
            if (outlineCrossings(pictures(), unmarked, differences))
                ms = static_cast<double>(msSince(pressed));
            else
                pause(2);
        }
        cpu = cpuMs(app_.id()) - cpuBefore;
        x_->key(XK_F3);
        waitUntil(3000, [&] { return pictures() == unmarked; });
        return ms;
    }

    void startComparison() { x_->key(XK_F1); }
    pid_t programId() const { return app_.id(); }

    GameInfo game;

  private:
    Rect mainRect() { return x_->geometry(main_).value_or(Rect{}); }
    Pixels mainArea(int x, int y, int w, int h) {
        const Rect m = mainRect();
        return x_->grab(m.x + x, m.y + y, w, h);
    }

    const Options& options_;
    bool wm_;
    fs::path work_;
    std::map<std::string, std::string> env_;
    Process server_, openbox_, game_, app_;
    std::unique_ptr<XSession> x_;
    xcb_window_t main_ = 0;
};

struct Figure {
    std::string name, value, target, runs;
};

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The times' median and range, with the program's mean CPU time per event beside them: the
// wall-clock time follows the machine's load.
std::string withCpu(const std::vector<double>& times, double cpu, const char* per) {
    if (times.empty()) return range(times, "ms");
    char mean[64];
    std::snprintf(mean, sizeof mean, "; program CPU %.0f ms %s (mean)",
                  cpu / static_cast<double>(times.size()), per);
    return range(times, "ms") + mean;
}

void startUps(const Options& o, bool wm, std::vector<Figure>& figures) {
    Session session(o, wm);
    std::vector<double> startUp, picker;
    double startUpCpu = 0, pickerCpu = 0;
    if (session.start()) {
        for (int i = 0; i < o.runs; ++i) {
            double cpu = 0;
            if (const auto ms = session.startProgram(&cpu)) {
                startUp.push_back(*ms);
                startUpCpu += cpu;
            }
            pause(500);
            if (const auto ms = session.pickerOpening(cpu)) {
                picker.push_back(*ms);
                pickerCpu += cpu;
            }
            session.stopProgram();
        }
    }
    const std::string where = wm ? "under openbox" : "without a window manager";
    const std::string runs = std::to_string(o.runs) + " starts, median (range)";
    figures.push_back({"start-up to first paint, " + where, withCpu(startUp, startUpCpu, "a start"),
                       "under 100 ms", runs});
    figures.push_back({"picker: click to the dimmed screen, " + where + " (100 ms wait included)",
                       withCpu(picker, pickerCpu, "an opening"), "under 150 ms", runs});
}

// F3 to the marks: located on a fresh start with empty boxes, then three times with the pictures
// that the first press wrote into the boxes. The program's CPU time per press beside it, since
// the wall-clock time follows the machine's load.
void findChord(const Options& o, std::vector<Figure>& figures) {
    Session session(o, false);
    std::vector<double> located, given;
    double locatedCpu = 0, givenCpu = 0;
    if (session.start()) {
        session.showFindPuzzle();
        for (int i = 0; i < o.runs; ++i) {
            session.writeEmptySettings();
            if (!session.startProgram()) continue;
            pause(500);
            double cpu = 0;
            if (const auto ms = session.findChord(cpu)) {
                located.push_back(*ms);
                locatedCpu += cpu;
            }
            for (int k = 0; k < 3; ++k)
                if (const auto ms = session.findChord(cpu)) {
                    given.push_back(*ms);
                    givenCpu += cpu;
                }
            session.stopProgram();
        }
    }
    const std::string runs = std::to_string(o.runs) + " starts, median (range)";
    figures.push_back(
        {"find chord: F3 to the marks shown, pictures located on a 1920 x 1080 screen",
         withCpu(located, locatedCpu, "a press"), "under 100 ms", runs});
    figures.push_back({"find chord: F3 to the marks shown, pictures in the boxes",
                       withCpu(given, givenCpu, "a press"), "under 100 ms",
                       std::to_string(3 * o.runs) + " presses, median (range)"});
}

// Memory while comparing two 800 x 600 pictures: kilobytes 5 s after the start and then every
// `step` seconds.
std::vector<long> comparing(Session& session, int seconds, int step, long& peakKb,
                            bool memoryMap = false) {
    session.writeSettings(0, 0, 820, 0, 800, 600);
    std::vector<long> samples;
    if (!session.startProgram()) return samples;
    pause(500);
    if (memoryMap)
        std::fprintf(stderr, "before comparison: VmHWM %ld kB, VmRSS %ld kB\n",
                     statusKb(session.programId(), "VmHWM"),
                     statusKb(session.programId(), "VmRSS"));
    session.startComparison();
    pause(5000);
    samples.push_back(statusKb(session.programId(), "VmRSS"));
    for (int t = 0; t < seconds; t += step) {
        pause(step * 1000);
        samples.push_back(statusKb(session.programId(), "VmRSS"));
    }
    peakKb = statusKb(session.programId(), "VmHWM");
    if (memoryMap) printMemoryMap(session.programId());
    session.stopProgram();
    return samples;
}

double megabytesOf(long kb) {
    return static_cast<double>(kb) / 1024;
}

std::string megabytes(long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", megabytesOf(kb));
    return text;
}

int figuresRun(const Options& o) {
    std::vector<Figure> figures;
    if (o.only.empty() || o.only == "startup") {
        startUps(o, false, figures);
        startUps(o, true, figures);
    }
    if (o.only.empty() || o.only == "find") findChord(o, figures);
    if (o.only.empty() || o.only == "memory") {
        Session session(o, false);
        long peak = 0;
        const int step = std::max(1, o.compareSeconds / 6);
        const auto samples = session.start()
                                 ? comparing(session, o.compareSeconds, step, peak, o.memoryMap)
                                 : std::vector<long>{};
        const std::string span = std::to_string(o.compareSeconds) + " s of comparison";
        figures.push_back({"peak memory (VmHWM) comparing two 800 x 600 pictures",
                           peak ? megabytes(peak) : "not measured", "under 40 MB", span});
        if (!samples.empty()) {
            figures.push_back({"resident memory (VmRSS), 5 s into comparison → at its end",
                               megabytes(samples.front()) + " → " + megabytes(samples.back()),
                               "flat", span});
        }
    }
    std::printf("{\"figures\": [\n");
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        std::printf("  {\"name\": %s, \"value\": %s, \"target\": %s, \"runs\": %s}%s\n",
                    jsonText(f.name).c_str(), jsonText(f.value).c_str(), jsonText(f.target).c_str(),
                    jsonText(f.runs).c_str(), i + 1 < figures.size() ? "," : "");
    }
    std::printf("]}\n");
    return 0;
}

int soakRun(const Options& o) {
    Session session(o, false);
    long peak = 0;
    const auto samples =
        session.start() ? comparing(session, 60 * o.soakMinutes, 60, peak) : std::vector<long>{};
    if (samples.empty()) return 1;
    char date[64] = "?";
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    std::printf(
        "{\"minutes\": %d, \"picture\": \"800 x 600\", \"date\": \"%s\", "
        "\"command\": \"bash scripts/perf-soak.sh %d\", \"rss_start_mb\": %.1f, "
        "\"rss_end_mb\": %.1f, \"peak_mb\": %.1f, \"rss_mb_per_minute\": [",
        o.soakMinutes, date, o.soakMinutes, megabytesOf(samples.front()),
        megabytesOf(samples.back()), megabytesOf(peak));
    for (std::size_t i = 0; i < samples.size(); ++i)
        std::printf("%s%.1f", i ? ", " : "", megabytesOf(samples[i]));
    std::printf("]}\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--memory-map") {
            o.memoryMap = true;
            continue;
        }
        if (i + 1 >= argc) break;
        const std::string value = argv[++i];
        if (key == "--program")
            o.program = value;
        else if (key == "--game")
            o.game = value;
        else if (key == "--runs")
            o.runs = std::max(1, std::atoi(value.c_str()));
        else if (key == "--compare-seconds")
            o.compareSeconds = std::max(1, std::atoi(value.c_str()));
        else if (key == "--soak-minutes")
            o.soakMinutes = std::max(1, std::atoi(value.c_str()));
        else if (key == "--only")
            o.only = value;
    }
    if (o.program.empty() || o.game.empty()) {
        std::fprintf(stderr,
                     "usage: %s --program SPOTWISE --game TEST_GAME [--runs N] "
                     "[--compare-seconds S] [--only startup|find|memory] [--memory-map] "
                     "[--soak-minutes M]\n",
                     argv[0]);
        return 2;
    }
    o.program = fs::absolute(o.program);
    o.game = fs::absolute(o.game);
    return o.soakMinutes > 0 ? soakRun(o) : figuresRun(o);
}
