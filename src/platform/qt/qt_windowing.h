// Windowing on Qt Widgets: the three windows built from their layouts at exact pixel places,
// timers, nested dispatch, modal windows and the program's end.
#pragma once

#include <QPointer>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "layouts/layout.h"
#include "platform/platform.h"
#include "platform/qt/x11_connection.h"
#include "platform/window_table.h"

class QEventLoop;
class QMenu;
class QTimer;
class QAction;
class QLineEdit;
class QWidget;
class QKeyEvent;
struct _XCBKeySymbols;

namespace spotwise {

class QtMarksWindow;
class QtScreen;
class TopWindow;
class UpDownArrows;

class QtWindowing : public Windowing {
  public:
    QtWindowing(const X11Connection& x11, const QtScreen& screen);
    ~QtWindowing() override;

    // Where link labels look for a bundled document named by their target (the first folder
    // holding it wins); a target with a scheme ("https://...") is opened as it is.
    void setDocumentFolders(std::vector<std::filesystem::path> folders) {
        documentFolders_ = std::move(folders);
    }

    // A registered hotkey was pressed: HotkeyPressed on the window with that handle.
    void deliverHotkey(NativeHandle owner, int id);
    // The live window or control with that handle, or nullptr.
    QWidget* widgetOfHandle(NativeHandle handle) const;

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
    void showMarks(const std::vector<Mark>& marks) override;
    void hideMarks() override;
    void applyTheme(const Theme& theme) override;
    int runEventLoop() override;
    void endProgram(int exitCode) override;
    void setTeardown(std::function<void()> teardown) override {
        windows_.setTeardown(std::move(teardown));
    }
    NativeHandle moduleHandle() const override;

  private:
    struct Control {
        const ControlLayout* layout = nullptr;
        QWidget* widget = nullptr;  // nullptr for timers, menus and menu items
        UpDownArrows* arrows = nullptr;
        int upDownLow = 0, upDownHigh = 0;  // the layout's range until set
        QTimer* timer = nullptr;
        QMenu* menu = nullptr;
        QAction* action = nullptr;
    };
    struct OpenWindow {
        WindowId id;
        const WindowLayout* layout = nullptr;
        TopWindow* widget = nullptr;
        std::map<std::string, Control> controls;
        QEventLoop* modalLoop = nullptr;
        bool placed = false;  // centred once or moved by the program: not centred again
    };

    OpenWindow* find(WindowId window) const;
    const Control* findControl(const ControlRef& ref) const;
    QWidget* widgetOf(const ControlRef& ref) const;
    bool send(const Event& event);
    void buildControl(OpenWindow& window, const ControlLayout& layout);
    void buildEditBox(OpenWindow& window, Control& control, QWidget* parent);
    void stepUpDown(WindowId window, const std::string& name, int step);
    void requestClose(WindowId window);
    void applyWindowTheme(OpenWindow& window);
    void openLink(const ControlLayout& layout);
    // KeyPressed for an edit box, or for the window itself when name is empty.
    bool handleKey(WindowId window, const std::string& name, QKeyEvent* event);
    void runNested(QEventLoop& loop);
    QPoint screenToGlobal(int x, int y) const;
    // The marks stay above a window the program has just shown or raised.
    void keepMarksOnTop();

    X11Connection x11_;
    const QtScreen& screen_;
    _XCBKeySymbols* keySymbols_;
    EventSink* sink_ = nullptr;
    Language language_ = Language::Chinese;
    WindowTable<OpenWindow> windows_;
    std::vector<QEventLoop*> loops_;
    std::unique_ptr<QEventLoop> mainLoop_;
    Theme theme_;
    bool themed_ = false;
    std::vector<std::filesystem::path> documentFolders_;
    std::vector<std::unique_ptr<QObject>> filters_;
    std::unique_ptr<QtMarksWindow> marks_;
};

}  // namespace spotwise
