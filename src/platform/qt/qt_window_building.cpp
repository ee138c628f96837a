// Building the windows from their layouts: window kinds, controls, their looks and the events
// they raise.
#include "platform/qt/qt_windowing.h"

#include <xcb/xcb_keysyms.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "platform/qt/gbk_qt.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/virtual_keys.h"
#include "platform/qt/windowing_support.h"
#include "text/text_to_int.h"

namespace spotwise {
namespace {

void setRole(QWidget* widget, QPalette::ColorRole role, std::optional<std::uint32_t> colour) {
    if (!colour) return;
    QPalette p = widget->palette();
    p.setColor(role, rgb(*colour));
    widget->setPalette(p);
}

// One text colour goes to three palette roles because Qt widgets differ in which they draw with:
// labels use WindowText, buttons ButtonText and edit boxes Text. The background needs
// autoFillBackground as well, since a plain child widget otherwise lets its parent show through.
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
    // The tolerance is an eighth of the width plus 4 pixels. A label 80 wide has a limit of 80 +
    // 10 + 4 = 94: text needing 90 goes on one line and the label is widened to 90, while text
    // needing 95 keeps the layout's size and wrapping.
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

// Key presses anywhere in one top-level window but its edit boxes (which have their own filter)
// go to the core as the window's keys first; it may consume them. Watching the application
// sees them before a focused button or the window's Tab handling does.
class WindowKeyFilter : public QObject {
  public:
    // Though installed on the application, the filter is a child of the window: it is deleted with
    // the window, and Qt then drops it from the application's filters.
    WindowKeyFilter(QWidget* window, std::function<bool(QKeyEvent*)> onKey)
        : QObject(window), window_(window), onKey_(std::move(onKey)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* widget = static_cast<QWidget*>(watched);
        // Once per key: at the widget it is delivered to, not again as it goes up the parents.
        QWidget* focus = QApplication::focusWidget();
        // With a focused widget, only the key event delivered to that widget counts; with no
        // focus, only the one delivered to the window itself. If a focused button ignores a key,
        // Qt offers it to the button's parent next, and that second pass fails this test.
        if (widget->window() != window_ || (focus ? widget != focus : widget != window_) ||
            qobject_cast<QLineEdit*>(widget))
            return QObject::eventFilter(watched, event);
        return onKey_(static_cast<QKeyEvent*>(event));
    }

  private:
    QWidget* window_;
    std::function<bool(QKeyEvent*)> onKey_;
};

// A borderless window kept off the taskbar returns early with its own flags. For framed windows,
// CustomizeWindowHint turns off Qt's default decorations, so the minimise and maximise buttons
// appear only when the layout asks for them.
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

// Opens a window or brings an open one to the front, as loadStep decides. A new window is
// registered, filled with controls, themed, given its running timers, told it is Created and only
// then shown. With modal set, the call returns after the nested loop ends; for a refused or reused
// window modal has no effect.
void QtWindowing::loadWindow(WindowId id, bool modal) {
    switch (windows_.loadStep(id)) {
        case LoadStep::Refused:
            return;
        case LoadStep::Reuse: {
            TopWindow* open = find(id)->widget;
            if (open->isMinimized()) open->showNormal();
            open->raise();
            open->activateWindow();
            return;
        }
        case LoadStep::Build:
            break;
    }
    // The window, its controls and the link handler keep pointers into this layout, so it has to
    // outlive the window.
    const WindowLayout& layout = layoutOf(id, language_);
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
    QCoreApplication::instance()->installEventFilter(
        new WindowKeyFilter(window.widget, [this, id](QKeyEvent* event) {
            // Esc stays with the window itself.
            if (event->key() == Qt::Key_Escape) return false;
            return handleKey(id, {}, event);
        }));
    // Ownership moves to windows_, but the OpenWindow stays at its heap address, so `window`
    // remains valid for the steps below. It is registered before Created is sent, so that code
    // handling the event can find it by id.
    windows_.add(id, std::move(owned));
    for (const ControlLayout& control : layout.controls) buildControl(window, control);
    applyWindowTheme(window);
    for (auto& [name, control] : window.controls)
        if (control.timer && control.layout->timerPeriod > 0)
            control.timer->start(control.layout->timerPeriod);

    // Handling Created may close this window or end the program, so the window is looked up again
    // and `window` is not used after this point.
    send(makeEvent(id, {}, EventKind::Created));
    OpenWindow* created = find(id);
    if (!created || windows_.ended()) return;
    if (layout.visible) setVisible(windowRef(id), true);
    if (!modal) return;

    // Only windows still enabled are disabled and noted, which lets modal windows nest. If Main
    // opens modal A and A opens modal B, B notes A alone; when B ends, A works again while Main
    // stays disabled until A ends.
    std::vector<WindowId> disabled;
    for (auto& [otherId, other] : windows_) {
        if (otherId == id || !other->widget->isEnabled()) continue;
        other->widget->setEnabled(false);
        disabled.push_back(otherId);
    }
    QEventLoop loop;
    // The loop lives on this stack frame, so modalLoop may be used only while runNested is
    // running. Windows may close meanwhile, so those to enable are found again by id.
    created->modalLoop = &loop;
    runNested(loop);
    for (WindowId otherId : disabled)
        if (OpenWindow* other = find(otherId)) other->widget->setEnabled(true);
}

// The callbacks capture the window id and the control's name by value, not the local `control`,
// which is copied into the map at the end and is gone after this call.
void QtWindowing::buildControl(OpenWindow& window, const ControlLayout& c) {
    Control control;
    control.layout = &c;
    control.upDownLow = c.upDownMin;
    control.upDownHigh = c.upDownMax;
    const WindowId id = window.id;
    const std::string name = c.name;
    QWidget* parent = window.widget;
    QMenu* parentMenu = nullptr;
    // A parent has to come before its children in the layout. If it is not found, the control
    // lands on the window itself, and a menu item gets no action.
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
            // A link opens its target directly and raises no LeftReleased event, unlike a plain
            // label.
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
            // Created but not started here: loadWindow starts it once the controls and theme are
            // in place, and only if its period is above 0.
            control.timer = new QTimer(window.widget);
            control.timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(control.timer, &QTimer::timeout, control.timer, [this, id, name] {
                if (!windows_.ended()) send(makeEvent(id, name, EventKind::Periodic));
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
        // The order matters: fitLabel measures with the font applyLook has set, and a later
        // setGeometry would undo its resize. The position is relative to the parent, so a control
        // in a panel counts from the panel's corner. A status bar laid out 300 wide in a window
        // 640 wide becomes 640.
        control.widget->setGeometry(c.x, c.y, width, c.height);
        applyLook(control.widget, c);
        fitLabel(control.widget, c);
        if (!c.visible) control.widget->hide();
    }
    // The map holds plain pointers; the widgets, menus and timers belong to their Qt parents.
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
        edit, [this, id, name](QKeyEvent* event) { return handleKey(id, name, event); }));
    control.widget = edit;
    if (c.upDown) {
        // The arrows sit just outside the box's right edge and share its parent. buildControl
        // places and hides only control.widget, so both are done for the arrows here.
        control.arrows = new UpDownArrows(parent);
        control.arrows->setGeometry(c.x + c.width, c.y, kUpDownWidth, c.height);
        control.arrows->onStep = [this, id, name](int step) { stepUpDown(id, name, step); };
        if (!c.visible) control.arrows->hide();
    }
}

// Sends a key to the core as KeyPressed and returns true when it is consumed, as the two event
// filters expect; send answers the opposite, whether to pass it on. A key with no virtual key code
// is not sent and goes on to the widget.
bool QtWindowing::handleKey(WindowId window, const std::string& name, QKeyEvent* event) {
    int vk = virtualKeyFromKeysym(event->nativeVirtualKey());
    if (vk == 0 && event->nativeScanCode() != 0) {
        // A shifted symbol ("!" on the 1 key): the key's unshifted meaning names it.
        vk = virtualKeyFromKeysym(xcb_key_symbols_get_keysym(
            keySymbols_, static_cast<xcb_keycode_t>(event->nativeScanCode()), 0));
    }
    if (vk == 0) return false;
    vk = normaliseKeypad(vk & 0xff);
    // Bit 1 is Ctrl, 2 Shift and 4 Alt, so Ctrl+Shift+A gives 3. A modifier key does not count
    // itself: pressing Shift (16) while Ctrl is held gives 1.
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

// Ignored when low is above high or the box has no arrows. The number in the box is left as it is
// and is brought into the new range at the next step.
void QtWindowing::setUpDownRange(const ControlRef& box, int low, int high) {
    OpenWindow* window = find(box.window);
    if (!window || low > high) return;
    auto it = window->controls.find(box.control);
    if (it == window->controls.end() || !it->second.arrows) return;
    it->second.upDownLow = low;
    it->second.upDownHigh = high;
}

void QtWindowing::stepUpDown(WindowId window, const std::string& name, int step) {
    const Control* c = findControl({window, name});
    if (!c) return;
    // The box's number read by the program's own rule; a box without one counts as 0.
    const std::int64_t current = textToInt(controlText({window, name}));
    // The sum is made in 64 bits, so it cannot overflow before the clamp. In a range of 0 to 100,
    // 98 stepped by 5 gives 100, and a typed 500 stepped by -1 also gives 100.
    const auto value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(current + step, c->upDownLow, c->upDownHigh));
    setControlText({window, name}, intToText(value));
}

// Sets the theme on the top-level widget and lets Qt hand it down; colours and fonts a control got
// from applyLook take precedence. A window that is neither Main nor Overlay uses the picker theme,
// and a value the theme leaves unset changes nothing.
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

}  // namespace spotwise
