// The three windows built from their layouts with Win32 and common controls 6, their events
// turned into the core's events, timers, nested dispatch and modal windows.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layouts/layout.h"
#include "platform/platform.h"
#include "platform/win32/marks_window.h"

namespace spotwise::win32 {

class Windowing final : public spotwise::Windowing {
  public:
    explicit Windowing(HINSTANCE instance);
    ~Windowing() override;
    Windowing(const Windowing&) = delete;
    Windowing& operator=(const Windowing&) = delete;

    void setEventSink(EventSink* sink) override { sink_ = sink; }
    void loadWindow(WindowId window, bool modal) override;
    void destroyWindow(WindowId window) override;
    bool isWindowCreated(WindowId window) const override;
    bool isVisible(const ControlRef& ref) const override;
    void setVisible(const ControlRef& ref, bool shown) override;
    void setTopmost(WindowId window, bool topmost) override;
    void moveControl(const ControlRef& ref, std::optional<int> left, std::optional<int> top,
                     std::optional<int> width, std::optional<int> height) override;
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
    void setTeardown(std::function<void()> teardown) override { teardown_ = std::move(teardown); }
    NativeHandle moduleHandle() const override;

    // Entry points of the window procedures.
    LRESULT windowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT controlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    struct Control {
        const ControlLayout* layout = nullptr;
        HWND hwnd = nullptr;
        HWND upDown = nullptr;
        std::string text;                // GBK, as last set
        std::vector<std::string> panes;  // status bar, GBK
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
        bool destroying = false;
        std::map<std::string, Control> controls;
        std::map<HWND, std::string> names;  // native handle to layout name
        HBRUSH background = nullptr;        // owned
        HFONT font = nullptr;               // owned default font of the window
    };

    Window* find(WindowId id);
    const Window* find(WindowId id) const;
    Window* windowOf(HWND hwnd);
    Control* control(const ControlRef& ref);
    const Control* control(const ControlRef& ref) const;
    Control* controlOf(Window& w, HWND hwnd, std::string* name = nullptr);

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
    void runTeardownOnce();

    void paintCanvas(Window& w, Control& c, HDC dc);
    void resetCanvas(Control& c, HWND hwnd);
    void presentCanvas(HWND hwnd, Control& c);
    void stepUpDown(Window& w, Control& c, const std::string& name, int delta);
    void openLink(const Control& c) const;

    HINSTANCE instance_;
    EventSink* sink_ = nullptr;
    std::map<WindowId, std::unique_ptr<Window>> windows_;
    std::vector<std::unique_ptr<Window>> retired_;  // freed when no handler can still use them
    Theme theme_;
    std::function<void()> teardown_;
    bool teardownDone_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
    int depth_ = 0;
    bool setTextInProgress_ = false;
    MarksWindow marks_{instance_};
};

}  // namespace spotwise::win32
