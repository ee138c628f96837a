#include "platform/qt/qt_windowing.h"

#include <xcb/xcb_keysyms.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QKeyEvent>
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
#include "platform/qt/qt_screen.h"
#include "platform/qt/virtual_keys.h"
#include "text/text_to_int.h"

namespace spotwise {
namespace {

constexpr int kUpDownWidth = 16;

QColor rgb(std::uint32_t colour) {
    return QColor((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
}

QString layoutText(const std::string& utf8) {
    return QString::fromUtf8(utf8);
}

Event makeEvent(WindowId window, std::string control, EventKind kind) {
    Event e;
    e.window = window;
    e.control = std::move(control);
    e.kind = kind;
    return e;
}

Event pointEvent(WindowId window, std::string control, EventKind kind, int x, int y) {
    Event e = makeEvent(window, std::move(control), kind);
    e.x = x;
    e.y = y;
    return e;
}

void setRole(QWidget* widget, QPalette::ColorRole role, std::optional<std::uint32_t> colour) {
    if (!colour) return;
    QPalette p = widget->palette();
    p.setColor(role, rgb(*colour));
    widget->setPalette(p);
}

void applyLook(QWidget* widget, const ControlLayout& c) {
    setRole(widget, QPalette::WindowText, c.textColour);
    setRole(widget, QPalette::ButtonText, c.textColour);
    setRole(widget, QPalette::Text, c.textColour);
    if (c.backgroundColour) {
        setRole(widget, QPalette::Window, c.backgroundColour);
        setRole(widget, QPalette::Base, c.backgroundColour);
        widget->setAutoFillBackground(true);
    }
    if (!c.fontFamily.empty() || c.fontPixelSize > 0 || c.underline) {
        QFont font = widget->font();
        if (!c.fontFamily.empty()) font.setFamily(layoutText(c.fontFamily));
        if (c.fontPixelSize > 0) font.setPixelSize(c.fontPixelSize);
        font.setUnderline(c.underline);
        widget->setFont(font);
    }
    if (c.handCursor) widget->setCursor(Qt::PointingHandCursor);
    if (c.crossCursor) widget->setCursor(Qt::CrossCursor);
}

// The layouts were measured with another font: a one-line label whose text comes out a few
// pixels larger than its place is enlarged rather than wrapped onto a line that is cut off.
void fitLabel(QWidget* widget, const ControlLayout& c) {
    auto* label = dynamic_cast<QLabel*>(widget);
    if (!label || (c.kind != ControlKind::Label && c.kind != ControlKind::LinkLabel)) return;
    const QFontMetrics metrics = label->fontMetrics();
    const int needed = metrics.horizontalAdvance(label->text()) + 1;
    if (needed > c.width + c.width / 8 + 4) return;
    // One line: tall enough for the font, so that an underline is not cut off.
    label->setWordWrap(false);
    label->resize(std::max(needed, c.width), std::max(c.height, metrics.height()));
}

// Key presses of an edit box go to the core first; it may consume them.
class KeyFilter : public QObject {
  public:
    KeyFilter(QObject* parent, std::function<bool(QKeyEvent*)> onKey)
        : QObject(parent), onKey_(std::move(onKey)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return onKey_(static_cast<QKeyEvent*>(event));
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool(QKeyEvent*)> onKey_;
};

Qt::WindowFlags windowFlags(const WindowLayout& layout) {
    if (layout.border == BorderStyle::None && !layout.showInTaskbar) {
        // The overlay: it must never take the focus from the game, with or without a window
        // manager, so it is left out of the window manager's hands altogether.
        return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
               Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;
    }
    Qt::WindowFlags flags = Qt::Window;
    if (layout.border == BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
        if (layout.minimiseButton) flags |= Qt::WindowMinimizeButtonHint;
        if (layout.maximiseButton) flags |= Qt::WindowMaximizeButtonHint;
    }
    if (layout.topmost) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

}  // namespace

QtWindowing::QtWindowing(const X11Connection& x11, const QtScreen& screen)
    : x11_(x11), screen_(screen), keySymbols_(xcb_key_symbols_alloc(x11.connection)) {}

QtWindowing::~QtWindowing() {
    for (auto& [id, window] : windows_) delete window->widget;
    windows_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    xcb_key_symbols_free(keySymbols_);
}

QtWindowing::OpenWindow* QtWindowing::find(WindowId window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

const QtWindowing::Control* QtWindowing::findControl(const ControlRef& ref) const {
    OpenWindow* w = find(ref.window);
    if (!w) return nullptr;
    auto it = w->controls.find(ref.control);
    return it == w->controls.end() ? nullptr : &it->second;
}

QWidget* QtWindowing::widgetOf(const ControlRef& ref) const {
    if (ref.control.empty()) {
        OpenWindow* w = find(ref.window);
        return w ? w->widget : nullptr;
    }
    const Control* c = findControl(ref);
    return c ? c->widget : nullptr;
}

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

bool QtWindowing::send(Event event) {
    return sink_ ? sink_->handleEvent(event) : true;
}

QPoint QtWindowing::screenToGlobal(int x, int y) const {
    const Point at = screen_.origin();
    return {x + at.x, y + at.y};
}

void QtWindowing::deliverHotkey(NativeHandle owner, int id) {
    if (ending_) return;
    for (const auto& [windowId, window] : windows_) {
        if (reinterpret_cast<NativeHandle>(window->widget) != owner) continue;
        Event e = makeEvent(windowId, {}, EventKind::HotkeyPressed);
        e.param1 = id;
        send(e);
        return;
    }
}

void QtWindowing::loadWindow(WindowId id, bool modal) {
    if (ending_) return;
    if (OpenWindow* open = find(id)) {
        if (open->widget->isMinimized()) open->widget->showNormal();
        open->widget->raise();
        open->widget->activateWindow();
        return;
    }
    const WindowLayout& layout = layoutOf(id);
    auto owned = std::make_unique<OpenWindow>();
    OpenWindow& window = *owned;
    window.id = id;
    window.layout = &layout;
    window.widget = new TopWindow(windowFlags(layout));
    window.widget->setWindowTitle(layoutText(layout.caption));
    window.widget->setFixedSize(layout.width, layout.height);
    if (layout.border == BorderStyle::None && !layout.showInTaskbar) {
        window.widget->setAttribute(Qt::WA_ShowWithoutActivating);
        window.widget->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    }
    window.widget->onCloseRequested = [this, id] {
        requestClose(id);
        return false;
    };
    window.widget->onEscape = [this, id, escCloses = layout.escCloses] {
        if (escCloses) requestClose(id);
    };
    windows_[id] = std::move(owned);
    for (const ControlLayout& control : layout.controls) buildControl(window, control);
    applyWindowTheme(window);
    for (auto& [name, control] : window.controls)
        if (control.timer && control.layout->timerPeriod > 0)
            control.timer->start(control.layout->timerPeriod);

    send(makeEvent(id, {}, EventKind::Created));
    OpenWindow* created = find(id);
    if (!created || ending_) return;
    if (layout.visible) setVisible(windowRef(id), true);
    if (!modal) return;

    std::vector<WindowId> disabled;
    for (auto& [otherId, other] : windows_) {
        if (otherId == id || !other->widget->isEnabled()) continue;
        other->widget->setEnabled(false);
        disabled.push_back(otherId);
    }
    QEventLoop loop;
    created->modalLoop = &loop;
    runNested(loop);
    for (WindowId otherId : disabled)
        if (OpenWindow* other = find(otherId)) other->widget->setEnabled(true);
}

void QtWindowing::buildControl(OpenWindow& window, const ControlLayout& c) {
    Control control;
    control.layout = &c;
    const WindowId id = window.id;
    const std::string name = c.name;
    QWidget* parent = window.widget;
    QMenu* parentMenu = nullptr;
    if (!c.parent.empty()) {
        auto it = window.controls.find(c.parent);
        if (it != window.controls.end()) {
            if (it->second.widget) parent = it->second.widget;
            parentMenu = it->second.menu;
        }
    }
    switch (c.kind) {
        case ControlKind::Label: {
            auto* label = new ClickLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setText(layoutText(c.text));
            label->setWordWrap(c.wordWrap);
            label->setAlignment(c.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            label->onLeftReleased = [this, id, name](int x, int y) {
                send(pointEvent(id, name, EventKind::LeftReleased, x, y));
            };
            control.widget = label;
            break;
        }
        case ControlKind::LinkLabel: {
            auto* link = new LinkLabel(parent, rgb(c.textColour.value_or(0x0000ff)),
                                       rgb(c.hoverTextColour.value_or(0xff0000)));
            link->setTextFormat(Qt::PlainText);
            link->setText(layoutText(c.text));
            link->onLeftReleased = [this, layout = &c](int, int) { openLink(*layout); };
            control.widget = link;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(layoutText(c.text), parent);
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, id, name] { send(makeEvent(id, name, EventKind::Clicked)); });
            control.widget = button;
            break;
        }
        case ControlKind::EditBox:
            buildEditBox(window, control, parent);
            break;
        case ControlKind::PictureBox: {
            auto* box = new PictureBox(parent);
            box->onLeftReleased = [this, id, name](int x, int y) {
                send(pointEvent(id, name, EventKind::LeftReleased, x, y));
            };
            control.widget = box;
            break;
        }
        case ControlKind::Canvas: {
            auto* canvas = new Canvas(parent);
            canvas->setCursor(Qt::CrossCursor);
            auto mouse = [this, id, name](EventKind kind) {
                return [this, id, name, kind](int x, int y) {
                    send(pointEvent(id, name, kind, x, y));
                };
            };
            canvas->onLeftPressed = mouse(EventKind::LeftPressed);
            canvas->onMouseMoved = mouse(EventKind::MouseMoved);
            canvas->onLeftReleased = mouse(EventKind::LeftReleased);
            canvas->onRightReleased = mouse(EventKind::RightReleased);
            control.widget = canvas;
            break;
        }
        case ControlKind::Panel:
            control.widget = new OutlinePanel(parent, rgb(c.borderColour.value_or(0x000000)));
            break;
        case ControlKind::StatusBar: {
            std::vector<int> widths;
            for (const StatusPaneLayout& pane : c.panes) widths.push_back(pane.width);
            auto* bar = new StatusBarWidget(parent, widths);
            for (std::size_t i = 0; i < c.panes.size(); ++i)
                bar->setPaneText(static_cast<int>(i), layoutText(c.panes[i].text));
            control.widget = bar;
            break;
        }
        case ControlKind::Timer: {
            control.timer = new QTimer(window.widget);
            control.timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(control.timer, &QTimer::timeout, control.timer, [this, id, name] {
                if (!ending_) send(makeEvent(id, name, EventKind::Periodic));
            });
            break;
        }
        case ControlKind::Menu:
            control.menu = new QMenu(window.widget);
            break;
        case ControlKind::MenuItem:
            if (!parentMenu) break;
            if (c.text == "-") {
                parentMenu->addSeparator();
                break;
            }
            control.action = parentMenu->addAction(layoutText(c.text));
            QObject::connect(control.action, &QAction::triggered, control.action, [this, id, name] {
                send(makeEvent(id, name, EventKind::MenuChosen));
            });
            break;
    }
    if (control.widget) {
        // A status bar spans its window's width, as the system's status bar sizes itself.
        const int width =
            c.kind == ControlKind::StatusBar ? std::max(c.width, parent->width()) : c.width;
        control.widget->setGeometry(c.x, c.y, width, c.height);
        applyLook(control.widget, c);
        fitLabel(control.widget, c);
        if (!c.visible) control.widget->hide();
    }
    window.controls[c.name] = control;
}

void QtWindowing::buildEditBox(OpenWindow& window, Control& control, QWidget* parent) {
    const ControlLayout& c = *control.layout;
    const WindowId id = window.id;
    const std::string name = c.name;
    auto* edit = new QLineEdit(parent);
    edit->setText(layoutText(c.text));
    edit->setReadOnly(c.readOnly);
    edit->setFrame(true);
    edit->setTextMargins(0, 0, 0, 0);
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [this, id, name] { send(makeEvent(id, name, EventKind::TextChanged)); });
    edit->installEventFilter(new KeyFilter(
        edit, [this, id, name](QKeyEvent* event) { return handleEditKey(id, name, event); }));
    control.widget = edit;
    if (c.upDown) {
        control.arrows = new UpDownArrows(parent);
        control.arrows->setGeometry(c.x + c.width, c.y, kUpDownWidth, c.height);
        control.arrows->onStep = [this, id, name](int step) { stepUpDown(id, name, step); };
        if (!c.visible) control.arrows->hide();
    }
}

bool QtWindowing::handleEditKey(WindowId window, const std::string& name, QKeyEvent* event) {
    int vk = virtualKeyFromKeysym(event->nativeVirtualKey());
    if (vk == 0 && event->nativeScanCode() != 0) {
        // A shifted symbol ("!" on the 1 key): the key's unshifted meaning names it.
        vk = virtualKeyFromKeysym(xcb_key_symbols_get_keysym(
            keySymbols_, static_cast<xcb_keycode_t>(event->nativeScanCode()), 0));
    }
    if (vk == 0) return false;
    vk = normaliseKeypad(vk & 0xff);
    int modifiers = 0;
    if (event->modifiers() & Qt::ControlModifier) modifiers |= 1;
    if (event->modifiers() & Qt::ShiftModifier) modifiers |= 2;
    if (event->modifiers() & Qt::AltModifier) modifiers |= 4;
    if (vk == 17) modifiers &= ~1;
    if (vk == 16) modifiers &= ~2;
    if (vk == 18) modifiers &= ~4;
    Event key = makeEvent(window, name, EventKind::KeyPressed);
    key.keyCode = vk;
    key.modifiers = modifiers;
    const bool passOn = send(key);
    return !passOn;
}

void QtWindowing::stepUpDown(WindowId window, const std::string& name, int step) {
    const Control* c = findControl({window, name});
    if (!c) return;
    // The box's number read by the program's own rule; a box without one counts as 0.
    const std::int64_t current = textToInt(controlText({window, name}));
    const auto value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(current + step, c->layout->upDownMin, c->layout->upDownMax));
    setControlText({window, name}, intToText(value));
}

void QtWindowing::requestClose(WindowId window) {
    if (!find(window) || ending_) return;
    if (!send(makeEvent(window, {}, EventKind::CanClose))) return;
    destroyWindow(window);
}

void QtWindowing::destroyWindow(WindowId id) {
    OpenWindow* window = find(id);
    if (!window || window->layout == nullptr) return;
    const WindowLayout* layout = window->layout;
    // Marks the teardown as begun, so that a nested destroy from the handler does nothing.
    window->layout = nullptr;
    send(makeEvent(id, {}, EventKind::Destroying));
    window = find(id);
    if (!window) return;
    for (auto& [name, control] : window->controls)
        if (control.timer) control.timer->stop();
    QEventLoop* modal = window->modalLoop;
    TopWindow* widget = window->widget;
    widget->onCloseRequested = nullptr;
    widget->onEscape = nullptr;
    widget->hide();
    windows_.erase(id);
    // Deleted later: the destroy may come from one of the window's own controls.
    widget->deleteLater();
    xcb_flush(x11_.connection);
    (void)layout;
    if (modal) modal->quit();
}

bool QtWindowing::isWindowCreated(WindowId window) const {
    return find(window) != nullptr;
}

bool QtWindowing::isVisible(const ControlRef& ref) const {
    QWidget* widget = widgetOf(ref);
    if (!widget) return false;
    return ref.control.empty() ? widget->isVisible() : !widget->isHidden();
}

void QtWindowing::setVisible(const ControlRef& ref, bool shown) {
    if (!ref.control.empty()) {
        const Control* c = findControl(ref);
        if (!c || !c->widget) return;
        c->widget->setVisible(shown);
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
    if (widget->isVisible()) return;
    if (window->layout && window->layout->centred && !window->placed) {
        const Size screen = screen_.screenSize();
        widget->move(screenToGlobal((screen.width - widget->width()) / 2,
                                    (screen.height - widget->height()) / 2));
    }
    widget->show();
    if (!widget->testAttribute(Qt::WA_ShowWithoutActivating)) {
        widget->raise();
        widget->activateWindow();
    }
    xcb_flush(x11_.connection);
}

void QtWindowing::setTopmost(WindowId id, bool topmost) {
    OpenWindow* window = find(id);
    if (!window) return;
    TopWindow* widget = window->widget;
    if (QWindow* handle = widget->windowHandle();
        handle && !(widget->windowFlags() & Qt::X11BypassWindowManagerHint)) {
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    }
    if (topmost) widget->raise();
    xcb_flush(x11_.connection);
}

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
    if (c->arrows) c->arrows->setGeometry(next.right() + 1, next.y(), kUpDownWidth, next.height());
}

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

void QtWindowing::setTimerPeriod(const ControlRef& timer, int milliseconds) {
    const Control* c = findControl(timer);
    if (!c || !c->timer) return;
    if (milliseconds <= 0)
        c->timer->stop();
    else
        c->timer->start(milliseconds);
}

int QtWindowing::timerPeriod(const ControlRef& timer) const {
    const Control* c = findControl(timer);
    return c && c->timer && c->timer->isActive() ? c->timer->interval() : 0;
}

void QtWindowing::setPicture(const ControlRef& pictureBox, const Bytes& pictureBytes) {
    if (auto* box = dynamic_cast<PictureBox*>(widgetOf(pictureBox)))
        box->setImage(imageFromPictureBytes(pictureBytes));
}

void QtWindowing::setCanvasBackground(const ControlRef& canvas, const Bytes& pictureBytes) {
    if (auto* c = dynamic_cast<Canvas*>(widgetOf(canvas)))
        c->setBackgroundImage(imageFromPictureBytes(pictureBytes));
}

void QtWindowing::canvasClear(const ControlRef& canvas) {
    if (auto* c = dynamic_cast<Canvas*>(widgetOf(canvas))) c->clear();
}

void QtWindowing::canvasDrawRectangle(const ControlRef& canvas, int x1, int y1, int x2, int y2) {
    if (auto* c = dynamic_cast<Canvas*>(widgetOf(canvas))) c->drawRectangle(x1, y1, x2, y2);
}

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
    c->menu->popup(QCursor::pos() + QPoint(3, 3));
}

void QtWindowing::runNested(QEventLoop& loop) {
    loops_.push_back(&loop);
    loop.exec();
    loops_.pop_back();
}

void QtWindowing::delayProcessingEvents(int milliseconds) {
    if (milliseconds <= 0 || ending_) return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, [&loop] { loop.quit(); });
    runNested(loop);
}

void QtWindowing::processEvents() {
    if (ending_) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtWindowing::applyWindowTheme(OpenWindow& window) {
    if (!themed_) return;
    const WindowTheme& t = window.id == WindowId::Main      ? theme_.main
                           : window.id == WindowId::Overlay ? theme_.overlay
                                                            : theme_.picker;
    QWidget* widget = window.widget;
    QPalette p = widget->palette();
    auto set = [&p](QPalette::ColorRole role, std::optional<std::uint32_t> colour) {
        if (colour) p.setColor(role, rgb(*colour));
    };
    set(QPalette::Window, t.background);
    set(QPalette::WindowText, t.text);
    set(QPalette::Button, t.buttonFace);
    set(QPalette::ButtonText, t.buttonText);
    set(QPalette::Base, t.editBackground);
    set(QPalette::Text, t.editText);
    widget->setPalette(p);
    if (!t.fontFamily.empty() || t.fontPixelSize > 0) {
        QFont font = widget->font();
        if (!t.fontFamily.empty()) font.setFamily(QString::fromUtf8(t.fontFamily));
        if (t.fontPixelSize > 0) font.setPixelSize(t.fontPixelSize);
        widget->setFont(font);
    }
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
        if (std::filesystem::is_regular_file(file, error)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
            return;
        }
    }
}

int QtWindowing::runEventLoop() {
    if (ending_) return exitCode_;
    mainLoop_ = std::make_unique<QEventLoop>();
    runNested(*mainLoop_);
    return exitCode_;
}

void QtWindowing::endProgram(int exitCode) {
    if (ending_) return;
    exitCode_ = exitCode;
    // Modal windows first, so that the window that opened them goes last.
    for (WindowId id : {WindowId::Picker, WindowId::Overlay, WindowId::Main}) destroyWindow(id);
    ending_ = true;
    if (auto teardown = std::move(teardown_)) teardown();
    for (QEventLoop* loop : loops_) loop->exit(exitCode);
}

NativeHandle QtWindowing::moduleHandle() const {
    return reinterpret_cast<NativeHandle>(QCoreApplication::instance());
}

}  // namespace spotwise
