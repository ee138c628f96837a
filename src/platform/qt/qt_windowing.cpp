/*
 * Carries out the program's window requests on Qt widgets under X11. Callers name a window, or a
 * control inside it, by a ControlRef, where an empty control name means the window itself. A
 * reference that matches nothing is ignored or answered with an empty value. Events go back to the
 * program through send, and text crosses between GBK outside and QString inside. Waiting is done
 * in event loops listed in loops_, which endProgram uses to leave them.
 */
#include "platform/qt/qt_windowing.h"

#include <xcb/xcb_keysyms.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "platform/qt/gbk_qt.h"
#include "platform/qt/picture_image.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_marks_window.h"
#include "platform/qt/qt_screen.h"
#include "platform/qt/windowing_support.h"

namespace spotwise {

// The screen is held by reference and must outlive this object, while the connection is held as a
// copy. The key symbol table belongs to this object and is freed in the destructor.
QtWindowing::QtWindowing(const X11Connection& x11, const QtScreen& screen)
    : x11_(x11), screen_(screen), keySymbols_(xcb_key_symbols_alloc(x11.connection)) {}

QtWindowing::~QtWindowing() {
    for (auto& [id, window] : windows_) delete window->widget;
    windows_.clear();
    // destroyWindow leaves its widgets to a deferred delete, so the ones still queued are dealt
    // with here, while this object's members still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    xcb_key_symbols_free(keySymbols_);
}

QtWindowing::OpenWindow* QtWindowing::find(WindowId window) const {
    return windows_.find(window);
}

const QtWindowing::Control* QtWindowing::findControl(const ControlRef& ref) const {
    OpenWindow* w = find(ref.window);
    if (!w) return nullptr;
    auto it = w->controls.find(ref.control);
    return it == w->controls.end() ? nullptr : &it->second;
}

// Null can also mean that the control exists but has no widget, as with timers and menus, so
// callers test the result either way.
QWidget* QtWindowing::widgetOf(const ControlRef& ref) const {
    if (ref.control.empty()) {
        OpenWindow* w = find(ref.window);
        return w ? w->widget : nullptr;
    }
    const Control* c = findControl(ref);
    return c ? c->widget : nullptr;
}

// The handle is compared with the addresses of live widgets and not cast back to a pointer. A
// handle kept after its window was destroyed therefore does not lead to freed memory.
QWidget* QtWindowing::widgetOfHandle(NativeHandle handle) const {
    if (handle == 0) return nullptr;
    for (const auto& [id, window] : windows_) {
        if (reinterpret_cast<NativeHandle>(window->widget) == handle) return window->widget;
        for (const auto& [name, control] : window->controls)
            if (control.widget && reinterpret_cast<NativeHandle>(control.widget) == handle)
                return control.widget;
    }
    return nullptr;
}

// With no sink set the answer is true, so requestClose then goes ahead.
bool QtWindowing::send(const Event& event) {
    return sink_ ? sink_->handleEvent(event) : true;
}

// Program coordinates count from the screen's origin, Qt's from the whole desktop. With an origin
// of (1920, 0), the point (10, 20) becomes (1930, 20).
QPoint QtWindowing::screenToGlobal(int x, int y) const {
    const Point at = screen_.origin();
    return {x + at.x, y + at.y};
}

void QtWindowing::deliverHotkey(NativeHandle owner, int id) {
    if (windows_.ended()) return;
    for (const auto& [windowId, window] : windows_) {
        if (reinterpret_cast<NativeHandle>(window->widget) != owner) continue;
        Event e = makeEvent(windowId, {}, EventKind::HotkeyPressed);
        e.param1 = id;
        send(e);
        // Leave at once after sending: the handler may destroy windows, which would upset the loop
        // over the table.
        return;
    }
}

// The polite way to close: the sink may answer false to CanClose and keep the window.
// destroyWindow does not ask.
void QtWindowing::requestClose(WindowId window) {
    if (!find(window) || windows_.ended()) return;
    if (!send(makeEvent(window, {}, EventKind::CanClose))) return;
    destroyWindow(window);
}

void QtWindowing::destroyWindow(WindowId id) {
    if (!windows_.beginDestroy(id)) return;
    // Sent while the window and its controls are still in the table, so the handler can still read
    // them.
    send(makeEvent(id, {}, EventKind::Destroying));
    // Looked up only after the event, because its handler may have changed the table.
    OpenWindow* window = find(id);
    if (!window) return;
    // The widget outlives this call until its deferred delete, so the timers are stopped now and
    // do not tick for a window that is gone.
    for (auto& [name, control] : window->controls)
        if (control.timer) control.timer->stop();
    // Both pointers are copied out because the entry holding them is removed below.
    QEventLoop* modal = window->modalLoop;
    TopWindow* widget = window->widget;
    // The callbacks are cleared before hiding, so that a late close or Escape cannot reach a
    // window already taken out of the table.
    widget->onCloseRequested = nullptr;
    widget->onEscape = nullptr;
    widget->hide();
    windows_.remove(id);
    // Deleted later: the destroy may come from one of the window's own controls.
    widget->deleteLater();
    xcb_flush(x11_.connection);
    // Ended last, so that by the time the code waiting on the modal loop resumes, the window is
    // out of the table.
    if (modal) modal->quit();
}

bool QtWindowing::isWindowCreated(WindowId window) const {
    return find(window) != nullptr;
}

bool QtWindowing::isVisible(const ControlRef& ref) const {
    QWidget* widget = widgetOf(ref);
    if (!widget) return false;
    // Qt calls a child invisible while its window is hidden. For a control only its own hidden
    // state counts here, so a shown edit box in a hidden window still gives true.
    return ref.control.empty() ? widget->isVisible() : !widget->isHidden();
}

void QtWindowing::setVisible(const ControlRef& ref, bool shown) {
    if (!ref.control.empty()) {
        const Control* c = findControl(ref);
        if (!c || !c->widget) return;
        c->widget->setVisible(shown);
        // The arrows are a separate widget beside the box, so they have to follow it explicitly.
        if (c->arrows) c->arrows->setVisible(shown);
        return;
    }
    OpenWindow* window = find(ref.window);
    if (!window) return;
    TopWindow* widget = window->widget;
    if (!shown) {
        widget->hide();
        // Off the screen at once: a capture or a click may follow straight away.
        syncWithServer(x11_.connection);
        return;
    }
    // A window already on screen is neither raised nor activated again.
    if (widget->isVisible()) return;
    // Centred at its first showing only: shown again (after the picker, say) it stays where the
    // user moved it, on whichever monitor that is.
    if (window->layout && window->layout->centred && !window->placed) {
        // On a 1920 by 1080 screen, a 400 by 300 window goes to (760, 390).
        const Size screen = screen_.screenSize();
        widget->move(screenToGlobal((screen.width - widget->width()) / 2,
                                    (screen.height - widget->height()) / 2));
        window->placed = true;
    }
    widget->show();
    // Windows marked to show without activating are left out, so they do not take the keyboard
    // focus.
    if (!widget->testAttribute(Qt::WA_ShowWithoutActivating)) {
        widget->raise();
        widget->activateWindow();
    }
    keepMarksOnTop();
    xcb_flush(x11_.connection);
}

void QtWindowing::setTopmost(WindowId id, bool topmost) {
    OpenWindow* window = find(id);
    if (!window) return;
    TopWindow* widget = window->widget;
    // The flag is set on the QWindow because QWidget::setWindowFlags would hide the window.
    // Windows that bypass the window manager are skipped, since it does not stack them; for those
    // only raise() counts.
    if (QWindow* handle = widget->windowHandle();
        handle && !(widget->windowFlags() & Qt::X11BypassWindowManagerHint)) {
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    }
    if (topmost) widget->raise();
    keepMarksOnTop();
    xcb_flush(x11_.connection);
}

// Values left out keep their present setting, and negative sizes become 0. Windows are placed
// relative to the screen's origin, controls relative to their parent widget.
void QtWindowing::moveControl(const ControlRef& ref, std::optional<int> left,
                              std::optional<int> top, std::optional<int> width,
                              std::optional<int> height) {
    if (ref.control.empty()) {
        OpenWindow* window = find(ref.window);
        if (!window) return;
        TopWindow* widget = window->widget;
        const ScreenRect now = controlRect(ref);
        const int w = std::max(0, width.value_or(now.right - now.left));
        const int h = std::max(0, height.value_or(now.bottom - now.top));
        if (w != widget->width() || h != widget->height()) widget->setFixedSize(w, h);
        // Only a change of position marks the window as placed. One that was merely resized before
        // its first showing can still be centred.
        if (left || top) {
            window->placed = true;
            widget->move(screenToGlobal(left.value_or(now.left), top.value_or(now.top)));
        }
        return;
    }
    const Control* c = findControl(ref);
    if (!c || !c->widget) return;
    const QRect g = c->widget->geometry();
    const QRect next(left.value_or(g.x()), top.value_or(g.y()),
                     std::max(0, width.value_or(g.width())),
                     std::max(0, height.value_or(g.height())));
    c->widget->setGeometry(next);
    // QRect::right() is x + width - 1, hence the + 1: a box at x 10 with width 50 has right() 59,
    // and its arrows start at 60.
    if (c->arrows) c->arrows->setGeometry(next.right() + 1, next.y(), kUpDownWidth, next.height());
}

// Right and bottom lie one past the last pixel, so right - left is the width. The coordinates are
// the ones moveControl takes.
ScreenRect QtWindowing::controlRect(const ControlRef& ref) const {
    if (ref.control.empty()) {
        OpenWindow* window = find(ref.window);
        if (!window) return {};
        const Point at = screen_.origin();
        const QPoint p = window->widget->pos();
        const int x = p.x() - at.x, y = p.y() - at.y;
        return {x, y, x + window->widget->width(), y + window->widget->height()};
    }
    QWidget* widget = widgetOf(ref);
    if (!widget) return {};
    const QRect g = widget->geometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

int QtWindowing::controlWidth(const ControlRef& ref) const {
    const ScreenRect r = controlRect(ref);
    return r.right - r.left;
}

void QtWindowing::setWindowCaption(WindowId window, const std::string& text) {
    if (OpenWindow* w = find(window)) w->widget->setWindowTitle(fromGbk(text));
}

// The handle is the widget's address, not an X11 window id. widgetOfHandle turns it back.
NativeHandle QtWindowing::windowHandle(const ControlRef& ref) const {
    return reinterpret_cast<NativeHandle>(widgetOf(ref));
}

std::string QtWindowing::controlText(const ControlRef& ref) const {
    QWidget* widget = widgetOf(ref);
    if (!widget) return {};
    if (ref.control.empty()) return toGbk(widget->windowTitle());
    if (auto* edit = dynamic_cast<QLineEdit*>(widget)) return toGbk(edit->text());
    if (auto* button = dynamic_cast<QPushButton*>(widget)) return toGbk(button->text());
    if (auto* label = dynamic_cast<QLabel*>(widget)) return toGbk(label->text());
    return {};
}

void QtWindowing::setControlText(const ControlRef& ref, const std::string& text) {
    QWidget* widget = widgetOf(ref);
    if (!widget) return;
    const QString value = fromGbk(text);
    if (ref.control.empty()) {
        widget->setWindowTitle(value);
    } else if (auto* edit = dynamic_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        // Sent on each call for an edit box, even if the text is the same as before, and handled
        // before this method returns.
        send(makeEvent(ref.window, ref.control, EventKind::TextChanged));
    } else if (auto* button = dynamic_cast<QPushButton*>(widget)) {
        button->setText(value);
    } else if (auto* label = dynamic_cast<QLabel*>(widget)) {
        label->setText(value);
    }
}

std::string QtWindowing::statusText(const ControlRef& statusBar, int pane) const {
    auto* bar = dynamic_cast<StatusBarWidget*>(widgetOf(statusBar));
    return bar ? toGbk(bar->paneText(pane)) : std::string();
}

void QtWindowing::setStatusText(const ControlRef& statusBar, int pane, const std::string& text) {
    if (auto* bar = dynamic_cast<StatusBarWidget*>(widgetOf(statusBar)))
        bar->setPaneText(pane, fromGbk(text));
}

// Zero or less stops the timer. A new period on a running timer starts its count afresh.
void QtWindowing::setTimerPeriod(const ControlRef& timer, int milliseconds) {
    const Control* c = findControl(timer);
    if (!c || !c->timer) return;
    if (milliseconds <= 0)
        c->timer->stop();
    else
        c->timer->start(milliseconds);
}

// A stopped timer reports 0, matching what setTimerPeriod takes to stop it.
int QtWindowing::timerPeriod(const ControlRef& timer) const {
    const Control* c = findControl(timer);
    return c && c->timer && c->timer->isActive() ? c->timer->interval() : 0;
}

// A control of another type casts to null and is ignored, as in the canvas methods below.
void QtWindowing::setPicture(const ControlRef& pictureBox, const Bytes& pictureBytes) {
    if (auto* box = dynamic_cast<PictureBox*>(widgetOf(pictureBox))) box->setPicture(pictureBytes);
}

void QtWindowing::setCanvasBackground(const ControlRef& canvas, const Bytes& pictureBytes) {
    if (auto* c = dynamic_cast<Canvas*>(widgetOf(canvas)))
        c->setBackgroundImage(surfaceImageFromPictureBytes(pictureBytes));
}

void QtWindowing::canvasClear(const ControlRef& canvas) {
    if (auto* c = dynamic_cast<Canvas*>(widgetOf(canvas))) c->clear();
}

void QtWindowing::canvasDrawRectangle(const ControlRef& canvas, int x1, int y1, int x2, int y2) {
    if (auto* c = dynamic_cast<Canvas*>(widgetOf(canvas))) c->drawRectangle(x1, y1, x2, y2);
}

// Returns nullptr if the bytes give no image. canvasDrawPicture accepts that null and draws
// nothing.
std::unique_ptr<DrawablePicture> QtWindowing::loadPicture(const Bytes& pictureBytes) {
    QImage image = imageFromPictureBytes(pictureBytes);
    if (image.isNull()) return nullptr;
    return std::make_unique<QtPicture>(std::move(image));
}

void QtWindowing::canvasDrawPicture(const ControlRef& canvas, const DrawablePicture* picture, int x,
                                    int y) {
    auto* qtPicture = dynamic_cast<const QtPicture*>(picture);
    if (!qtPicture) return;
    if (auto* c = dynamic_cast<Canvas*>(widgetOf(canvas))) c->drawImage(qtPicture->image(), x, y);
}

void QtWindowing::popupMenu(WindowId window, const std::string& menu) {
    const Control* c = findControl({window, menu});
    if (!c || !c->menu) return;
    // popup() returns at once, so this call does not wait for a choice.
    c->menu->popup(QCursor::pos() + QPoint(3, 3));
}

// Loops end in the reverse order of their start, so the last entry is the one just run. The list
// does not own them.
void QtWindowing::runNested(QEventLoop& loop) {
    loops_.push_back(&loop);
    loop.exec();
    loops_.pop_back();
}

void QtWindowing::delayProcessingEvents(int milliseconds) {
    if (milliseconds <= 0 || windows_.ended()) return;
    QEventLoop loop;
    // The loop is also the timer's context: if endProgram ends the wait early, the pending shot
    // dies with the loop and its lambda does not touch a dead local.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, [&loop] { loop.quit(); });
    runNested(loop);
}

void QtWindowing::processEvents() {
    if (windows_.ended()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtWindowing::applyTheme(const Theme& theme) {
    theme_ = theme;
    themed_ = true;
    for (auto& [id, window] : windows_) applyWindowTheme(*window);
}

void QtWindowing::openLink(const ControlLayout& layout) {
    const QString target = QString::fromUtf8(layout.linkTarget);
    if (target.isEmpty()) return;
    if (target.contains(QLatin1String("://"))) {
        QDesktopServices::openUrl(QUrl(target));
        return;
    }
    for (const std::filesystem::path& folder : documentFolders_) {
        const std::filesystem::path file = folder / layout.linkTarget;
        std::error_code error;
        // The error_code form makes a folder that cannot be read count as not holding the file,
        // instead of throwing.
        if (std::filesystem::is_regular_file(file, error)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
            return;
        }
    }
}

int QtWindowing::runEventLoop() {
    if (windows_.ended()) return windows_.exitCode();
    mainLoop_ = std::make_unique<QEventLoop>();
    // Run through runNested so that the main loop is in loops_ too and endProgram can stop it.
    runNested(*mainLoop_);
    return windows_.exitCode();
}

void QtWindowing::endProgram(int exitCode) {
    if (!windows_.endProgram(exitCode, [this](WindowId id) {
            destroyWindow(id);
            // The marks go with the windows, before the teardown.
            if (id == WindowId::Main) marks_.reset();
        }))
        return;
    // exit() only marks a loop to finish. The loops return one by one, innermost first, once
    // control gets back to them, so the list does not change during this pass.
    for (QEventLoop* loop : loops_) loop->exit(exitCode);
}

NativeHandle QtWindowing::moduleHandle() const {
    return reinterpret_cast<NativeHandle>(QCoreApplication::instance());
}

}  // namespace spotwise
