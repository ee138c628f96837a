// The three windows built from their layouts with Win32 and common controls 6, their events
// turned into the core's events, timers, nested dispatch and modal windows. The work is spread
// over window_building.cpp (windows and controls from their layouts, their look),
// window_messages.cpp (the window procedures, one handler per family of messages),
// window_canvas.cpp (picture boxes and the canvas), event_loop.cpp (dispatch, nested and modal
// loops, the program's end) and windowing.cpp (everything the core asks of an open window).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layouts/layout.h"
#include "platform/platform.h"
#include "platform/win32/marks_window.h"
#include "platform/window_table.h"

namespace spotwise::win32 {

class Windowing final : public spotwise::Windowing {
  public:
    explicit Windowing(HINSTANCE instance);
    ~Windowing() override;
    Windowing(const Windowing&) = delete;
    Windowing& operator=(const Windowing&) = delete;

    void setEventSink(EventSink* sink) override { sink_ = sink; }
    std::string userLocale() const override;
    void setLanguage(Language language) override { language_ = language; }
    void loadWindow(WindowId window, bool modal) override;
    void destroyWindow(WindowId window) override;
    bool isWindowCreated(WindowId window) const override;
    bool isVisible(const ControlRef& ref) const override;
    void setVisible(const ControlRef& ref, bool shown) override;
    void setTopmost(WindowId window, bool topmost) override;
    void moveControl(const ControlRef& ref, std::optional<int> left, std::optional<int> top,
                     std::optional<int> width, std::optional<int> height) override;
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
    void showMarks(const std::vector<Mark>& marks) override { marks_.show(marks); }
    void hideMarks() override { marks_.hide(); }
    void applyTheme(const Theme& theme) override;
    int runEventLoop() override;
    void endProgram(int exitCode) override;
    void setTeardown(std::function<void()> teardown) override {
        windows_.setTeardown(std::move(teardown));
    }
    NativeHandle moduleHandle() const override;

    // Entry points of the window procedures.
    LRESULT windowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT controlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    struct Control {
        const ControlLayout* layout = nullptr;
        HWND hwnd = nullptr;
        HWND upDown = nullptr;
        int upDownLow = 0, upDownHigh = 0;  // the layout's range until set
        std::string text;                   // GBK, as last set
        std::vector<std::string> panes;     // status bar, GBK
        UINT_PTR timerId = 0;
        int period = 0;
        HBITMAP picture = nullptr;    // picture box; canvas background
        HBITMAP buffer = nullptr;     // canvas drawing surface
        HFONT font = nullptr;         // own font from the layout, owned
        HBRUSH background = nullptr;  // own background colour, owned
        bool hover = false;
        bool swallowChar = false;
    };
    struct Window {
        WindowId id = WindowId::Main;
        const WindowLayout* layout = nullptr;
        HWND hwnd = nullptr;
        std::map<std::string, Control> controls;
        std::map<HWND, std::string> names;  // native handle to layout name
        HBRUSH background = nullptr;        // owned
        HFONT font = nullptr;               // owned default font of the window
    };

    // A message to one of a window's own native windows: the top-level window itself, or one of
    // the controls of this backend's own classes (panel, canvas, picture box).
    struct Target {
        Window& window;
        HWND hwnd;
        bool topLevel;
        Control* self;  // nullptr for the top-level window
        std::string selfName;
    };

    Window* find(WindowId id);
    const Window* find(WindowId id) const;
    Window* windowOf(HWND hwnd);
    Control* control(const ControlRef& ref);
    const Control* control(const ControlRef& ref) const;
    Control* controlOf(Window& w, HWND hwnd, std::string* name = nullptr);

    HWND createTopLevel(Window& w);
    void buildControls(Window& w);
    void createControl(Window& w, const ControlLayout& c);
    void applyLook(Window& w);
    const WindowTheme& themeOf(WindowId id) const;
    COLORREF textColourOf(const Window& w, const Control& c) const;
    HBRUSH backgroundOf(const Window& w, const Control& c) const;

    bool raise(const Event& event);
    bool raise(WindowId window, const std::string& control, EventKind kind);
    void teardownWindow(Window& w);
    void finishDestroy(WindowId id);

    bool windowKeyGoesOn(const MSG& msg);
    bool dispatch(MSG& msg);
    void pumpPending();
    void runModal(WindowId id);
    void retireIdle();

    // Handlers of the top-level windows' messages, by family. nullopt: the default handling.
    std::optional<LRESULT> onCommand(Window& w, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onNotify(Window& w, LPARAM lParam);
    std::optional<LRESULT> onControlColour(Window& w, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onPainting(Target& t, UINT message, WPARAM wParam);
    std::optional<LRESULT> onMouse(Target& t, UINT message, LPARAM lParam);
    std::optional<LRESULT> onWindowLife(Target& t, UINT message, WPARAM wParam);
    // Handlers of the subclassed common controls' messages.
    std::optional<LRESULT> onEditKey(Window& w, Control& c, const std::string& name, UINT message,
                                     WPARAM wParam);
    std::optional<LRESULT> onControlMouse(Window& w, Control& c, const std::string& name, HWND hwnd,
                                          UINT message, WPARAM wParam, LPARAM lParam);

    void paintCanvas(Window& w, Control& c, HDC dc);
    void resetCanvas(Control& c, HWND hwnd);
    void presentCanvas(HWND hwnd, Control& c);
    void stepUpDown(Window& w, Control& c, const std::string& name, int delta);
    void openLink(const Control& c) const;

    HINSTANCE instance_;
    EventSink* sink_ = nullptr;
    Language language_ = Language::Chinese;
    WindowTable<Window> windows_;
    std::vector<std::unique_ptr<Window>> retired_;  // freed when no handler can still use them
    Theme theme_;
    bool quit_ = false;  // the event loops end: endProgram, or the system's WM_QUIT
    int depth_ = 0;
    bool setTextInProgress_ = false;
    MarksWindow marks_{instance_};
};

}  // namespace spotwise::win32
