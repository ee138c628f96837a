// A deterministic, in-memory platform for tests of the core; never linked into the program.
//
// Windows and controls are records built from the layout data (texts converted to GBK with the
// TextConversion given to the constructor). Nothing happens by itself: the test injects input
// (click, upDown, keyPress, mouse..., pressHotkey, pressEsc, closeBox, chooseMenuItem) and moves a
// virtual clock (advance); every injection returns after the handlers ran. While a modal window
// is open, input to the program's other windows is ignored (hotkeys still arrive).
//
// Time. Timers fire at their due times in time order (a timer started at t with period p fires at
// t + p, t + 2p, ...); actions queued with post() run at their times in the same order, ties in
// the order they were scheduled. delayProcessingEvents(ms) advances the clock nested, so timers
// fire inside it; processEvents() runs what is due now.
//
// Modal windows. loadWindow(w, true) runs a nested loop after the window is shown: first the
// scripts queued for it with whenModal(), then posted actions in time order (timers firing in
// between) until the window is destroyed. If it is still open when nothing is left to run, the
// fake records an error and destroys it, so a test never hangs.
//
// Screen. 1024 x 768 of black until setScreen() sets a test picture; snapshots and captures compose
// it with the visible windows of the program bottom to top (topmost ones last): the overlay as its
// background colour with its picture box's picture at natural size; the picker as its background
// colour, its canvas (background picture over background colour plus whatever was drawn since) and
// its arrow panel, when shown, as a plain area of kPanelColour. MainWindow is left out, so captures
// of the test picture are not disturbed by where it happens to be centred. A window's client area
// starts at its outer top-left corner (no frame is simulated).
//
// Canvas. Drawing is not retained: a resize, a new background or canvasClear repaints the
// background. canvasDrawRectangle orders the corners and draws the vertical lines at columns
// min(x) and max(x) - 1 over rows min(y)..max(y) - 1, and the horizontal lines at rows min(y) and
// max(y) - 1 over columns min(x)..max(x) - 1, every range inclusive and empty when it ends before
// it starts; so equal x gives two adjacent columns (min(x) - 1 and min(x)) and no row lines.
//
// Mistakes in the code under test that a real backend would silently ignore (an unknown control
// name, a status pane that does not exist, a control of the wrong kind) are recorded in errors().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layouts/layout.h"
#include "platform/fake/fake_diagnostics.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fake_pixels.h"
#include "platform/fake/fake_tooltip_control.h"
#include "platform/platform.h"
#include "platform/window_table.h"

namespace spotwise {

class FakePlatform : public Windowing, public Screen, public Input, public Hotkeys {
  public:
    static constexpr std::uint32_t kWindowColour = 0xF0F0F0;  // background of windows and boxes
    static constexpr std::uint32_t kPanelColour = 0xC0C0C0;   // the picker's arrow panel
    static constexpr std::uint32_t kPenColour = 0x000000;     // canvas outlines
    static constexpr NativeHandle kModuleHandle = 0x400000;

    struct Click {
        Point at;
        std::int64_t time = 0;
        bool deliveredToProgram = false;  // a window of the program lay under the point
    };
    struct HotkeyRegistration {
        NativeHandle owner = 0;
        int id = 0;
        unsigned flags = 0;
        int keyCode = 0;
    };
    struct PopupMenu {
        WindowId window = WindowId::Main;
        std::string menu;
        Point at;
    };

    // `root` is an existing folder of the test's own for FakeFiles; screen 1024 x 768 of black.
    FakePlatform(const TextConversion& text, std::filesystem::path root);
    ~FakePlatform() override;

    // Windowing
    void setEventSink(EventSink* sink) override { sink_ = sink; }
    std::string userLocale() const override { return userLocale_; }
    void setLanguage(Language language) override { language_ = language; }
    void loadWindow(WindowId window, bool modal) override;
    void destroyWindow(WindowId window) override;
    bool isWindowCreated(WindowId window) const override;
    bool isVisible(const ControlRef& ref) const override;
    void setVisible(const ControlRef& ref, bool shown) override;
    void setTopmost(WindowId window, bool topmost) override;
    void moveControl(const ControlRef& ref, std::optional<int> left, std::optional<int> top,
                     std::optional<int> width = std::nullopt,
                     std::optional<int> height = std::nullopt) override;
    void setUpDownRange(const ControlRef& box, int low, int high) override;
    ScreenRect controlRect(const ControlRef& ref) const override;
    int controlWidth(const ControlRef& ref) const override;
    void setWindowCaption(WindowId window, const std::string& text) override;
    NativeHandle windowHandle(const ControlRef& ref) const override;
    std::string controlText(const ControlRef& ref) const override;
    void setControlText(const ControlRef& ref, const std::string& text) override;
    std::string statusText(const ControlRef& statusBar, int pane) const override;
    void setStatusText(const ControlRef& statusBar, int pane, const std::string& text) override;
    void setTimerPeriod(const ControlRef& timer, int milliseconds) override;
    int timerPeriod(const ControlRef& timer) const override;
    void setPicture(const ControlRef& pictureBox, const Bytes& pictureBytes) override;
    void setCanvasBackground(const ControlRef& canvas, const Bytes& pictureBytes) override;
    void canvasClear(const ControlRef& canvas) override;
    void canvasDrawRectangle(const ControlRef& canvas, int x1, int y1, int x2, int y2) override;
    std::unique_ptr<DrawablePicture> loadPicture(const Bytes& pictureBytes) override;
    void canvasDrawPicture(const ControlRef& canvas, const DrawablePicture* picture, int x,
                           int y) override;
    void popupMenu(WindowId window, const std::string& menu) override;
    void delayProcessingEvents(int milliseconds) override;
    void processEvents() override;
    void showMarks(const std::vector<Mark>& marks) override { marks_ = marks; }
    void hideMarks() override { marks_.clear(); }
    void applyTheme(const Theme& theme) override { theme_ = theme; }
    // Returns at once (the test drives time): the exit code once the program has ended, else 0.
    int runEventLoop() override { return windows_.exitCode(); }
    void endProgram(int exitCode) override;
    void setTeardown(std::function<void()> teardown) override {
        windows_.setTeardown(std::move(teardown));
    }
    NativeHandle moduleHandle() const override { return kModuleHandle; }

    // Screen
    Size screenSize() const override { return screenSize_; }
    ScreenRect virtualDesktop() const override;
    std::vector<ScreenRect> monitors() const override;
    // Monitors, the primary one first: it gives screenSize(), and the rectangle around them all
    // is the virtual desktop unless set apart. The test picture's (0, 0) is the desktop's (0, 0).
    void setMonitors(std::vector<ScreenRect> monitors);
    // Monitors beside the primary screen: the rectangle around them all.
    void setVirtualDesktop(const ScreenRect& desktop) { virtualDesktop_ = desktop; }
    Bytes snapshotScreen() override;
    Bytes captureScreenRect(const ScreenRect& rect) override;

    // Input
    Point cursorPosition() const override { return cursor_; }
    // Logs the click; if a visible window of the program lies under the point, the press and
    // release are delivered to the control there (button: Clicked; canvas: LeftPressed and
    // LeftReleased; label, picture box: LeftReleased) and run their handlers before this returns.
    void clickAt(int x, int y) override;

    // Hotkeys: a chord (flags without MOD_NOREPEAT and other high bits, key) already registered
    // by anyone, or put on the refuse list, is refused.
    bool registerHotkey(NativeHandle owner, int id, unsigned systemFlags, int keyCode) override;
    void unregisterHotkey(NativeHandle owner, int id) override;

    // The desktop's language; Chinese (zh_CN.UTF-8) unless a test says otherwise.
    void setUserLocale(std::string locale) { userLocale_ = std::move(locale); }
    // The language the program chose for its windows.
    Language language() const { return language_; }

    Files& files() { return files_; }
    FakeFiles& fakeFiles() { return files_; }
    TooltipControl& tooltipControl() { return tooltips_; }
    FakeTooltipControl& fakeTooltips() { return tooltips_; }
    // Every diagnostics report of the run, in order.
    FakeDiagnostics& diagnostics() { return diagnostics_; }

    // --- Time --------------------------------------------------------------------------------
    std::int64_t now() const { return now_; }
    // Moves the clock forward by `ms`, firing timers and posted actions due on the way.
    void advance(int ms);
    void post(int delayMs, std::function<void()> action);
    // Runs `script` inside the next modal loop of `window`, right after the window is shown.
    void whenModal(WindowId window, std::function<void()> script);

    // --- Injected input (each returns after the handlers ran) ----------------------------------
    // A visible button: Clicked; a label or picture box: LeftReleased at its centre. False (and
    // nothing raised) when the control, a parent or its window is hidden or the window is
    // disabled by a modal window.
    bool click(const ControlRef& ref);
    // The number in an up-down box plus `steps`, clamped to the layout's range (no number counts
    // as 0); sets the text when it changes, raising TextChanged.
    bool upDown(const ControlRef& ref, int steps);
    // KeyPressed; unless the handler consumed it, a printable key (digits, letters, space, keypad
    // digits) without Ctrl or Alt is appended to an editable box, Backspace removes the last
    // character. Returns whether the key got through (was not consumed).
    bool keyPress(const ControlRef& ref, int keyCode, int modifiers = 0);
    // KeyPressed on the window itself, as a key pressed while no edit box has the focus; Esc
    // goes through pressEsc instead. Returns whether the key got through (was not consumed).
    bool windowKeyPress(WindowId window, int keyCode, int modifiers = 0);
    // Mouse events in the control's own pixels; the cursor moves to the matching screen point.
    void mousePress(const ControlRef& ref, int x, int y);
    void mouseMove(const ControlRef& ref, int x, int y);
    void mouseRelease(const ControlRef& ref, int x, int y);
    void rightRelease(const ControlRef& ref, int x, int y);
    // HotkeyPressed on the owner of the matching registration; false if none matches.
    bool pressHotkey(unsigned systemFlags, int keyCode);
    // Destroys the window if its layout says Esc closes it.
    bool pressEsc(WindowId window);
    // CanClose; destroys the window if the handler agrees and the window still exists.
    bool closeBox(WindowId window);
    // Only while a popup menu is open: closes it and raises MenuChosen for the item.
    bool chooseMenuItem(const std::string& item);
    void dismissMenu() { popup_.reset(); }
    void setCursor(int x, int y) { cursor_ = Point{x, y}; }

    // --- Observation -------------------------------------------------------------------------
    // The test picture, 0x00RRGGBB per pixel.
    void setScreen(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel);
    // What the screen shows now (composed as described above).
    PixelImage composeScreen() const;
    std::optional<PixelImage> canvasPixels(const ControlRef& canvas) const;
    Bytes picture(const ControlRef& pictureBox) const;
    std::string caption(WindowId window) const;
    bool isTopmost(WindowId window) const;
    // The control and all its parents and its window are shown.
    bool isShownOnScreen(const ControlRef& ref) const;
    const std::vector<Click>& clickLog() const { return clicks_; }
    // The marks shown now; empty while the marks window is hidden.
    const std::vector<Mark>& marks() const { return marks_; }
    const std::vector<HotkeyRegistration>& hotkeyRegistrations() const { return hotkeys_; }
    void refuseChord(unsigned systemFlags, int keyCode);
    const std::optional<PopupMenu>& openPopupMenu() const { return popup_; }
    const Theme& theme() const { return theme_; }
    bool ended() const { return windows_.ended(); }
    int exitCode() const { return windows_.exitCode(); }
    int teardownRuns() const { return windows_.teardownRuns(); }
    std::string hoverTip(NativeHandle control, std::optional<Point> at = std::nullopt) const {
        return tooltips_.hoverTip(control, at);
    }
    const std::vector<std::string>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }

  private:
    struct Control {
        const ControlLayout* layout = nullptr;
        NativeHandle handle = 0;
        int upDownLow = 0, upDownHigh = 0;  // the layout's range until set
        int x = 0, y = 0, width = 0, height = 0;
        std::string text;  // GBK
        bool visible = true;
        std::vector<std::string> panes;  // GBK
        int period = 0;                  // timers: 0 = stopped
        std::int64_t due = 0;
        std::uint64_t dueOrder = 0;
        Bytes picture;  // picture box: its picture; canvas: its background
        std::optional<PixelImage> decoded;
        PixelImage canvas;  // what the canvas shows
    };
    struct Window {
        const WindowLayout* layout = nullptr;
        NativeHandle handle = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::string caption;  // GBK
        bool visible = false;
        bool topmost = false;
        bool placedByProgram = false;
        std::uint64_t stacking = 0;
        std::map<std::string, Control> controls;
    };
    struct Posted {
        std::int64_t due = 0;
        std::uint64_t order = 0;
        std::function<void()> action;
    };

    Window* window(WindowId id);
    const Window* window(WindowId id) const;
    // The control of an open window; records an error for an unknown name (nullptr either way).
    Control* control(const ControlRef& ref, std::optional<ControlKind> kind = std::nullopt);
    const Control* control(const ControlRef& ref,
                           std::optional<ControlKind> kind = std::nullopt) const;
    void error(std::string message) const { errors_.push_back(std::move(message)); }
    bool raise(const Event& event);
    bool acceptsInput(const ControlRef& ref) const;
    Point screenOrigin(const ControlRef& ref) const;
    void repaintCanvas(Control& canvas) const;
    // Draws `w` into `target`, whose top-left pixel is the screen point `offset`.
    void composeWindow(PixelImage& target, const Window& w, Point offset) const;
    PixelImage composeScreen(const ScreenRect& area) const;
    // The marks' outlines, inner lines and tags (without digits) over everything else.
    void composeMarks(PixelImage& target, Point offset) const;
    NativeHandle newHandle() { return nextHandle_ += 4; }
    bool windowHandleExists(NativeHandle handle) const;
    std::optional<Size> clientSizeOf(NativeHandle handle) const;
    void centre(Window& w) const;

    // Runs the earliest timer or posted action due at or before `limit`; false if none.
    bool runNextDue(std::int64_t limit, bool postedOnly = false);
    void runModalLoop(WindowId id);
    void mouseEvent(const ControlRef& ref, EventKind kind, int x, int y);

    const TextConversion& text_;
    FakeFiles files_;
    FakeTooltipControl tooltips_;
    FakeDiagnostics diagnostics_;
    EventSink* sink_ = nullptr;
    std::string userLocale_ = "zh_CN.UTF-8";
    Language language_ = Language::Chinese;
    WindowTable<Window> windows_;
    std::vector<WindowId> modalStack_;
    std::int64_t now_ = 0;
    std::uint64_t order_ = 0;
    std::uint64_t stacking_ = 0;
    NativeHandle nextHandle_ = 0x10000;
    std::vector<Posted> posted_;
    std::multimap<WindowId, std::function<void()>> modalScripts_;
    Size screenSize_{1024, 768};
    std::optional<ScreenRect> virtualDesktop_;
    std::vector<ScreenRect> monitors_;  // empty: the primary screen alone
    PixelImage screen_;                 // empty until setScreen: all black
    Point cursor_;
    std::vector<Click> clicks_;
    std::vector<Mark> marks_;
    std::vector<HotkeyRegistration> hotkeys_;
    std::vector<std::pair<unsigned, int>> refused_;
    std::optional<PopupMenu> popup_;
    Theme theme_;
    mutable std::vector<std::string> errors_;
};

}  // namespace spotwise
