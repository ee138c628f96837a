/*
 * Keeps the program's windows and controls as records in memory and answers queries and changes by
 * looking them up by window id and control name. An empty control name means the window itself in
 * the calls that accept both. Control lookups go through control(), which notes wrong names and
 * kinds as errors, while a window that is not open is passed over silently. Changes that the
 * program must hear about are raised to the event sink, whose handlers may call back in and even
 * destroy the window concerned. Two running counters, one for stacking and one for timer order,
 * make later actions rank after earlier ones.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <utility>

namespace spotwise {

namespace {

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Button:
            return "button";
        case ControlKind::EditBox:
            return "edit box";
        case ControlKind::PictureBox:
            return "picture box";
        case ControlKind::Canvas:
            return "canvas";
        case ControlKind::Panel:
            return "panel";
        case ControlKind::LinkLabel:
            return "link label";
        case ControlKind::StatusBar:
            return "status bar";
        case ControlKind::Timer:
            return "timer";
        case ControlKind::Menu:
            return "menu";
        case ControlKind::MenuItem:
            return "menu item";
    }
    // Reached only by a value outside the cases above.
    return "control";
}

}  // namespace

// The callbacks use windows_ and nextHandle_, which are declared after tooltips_ and so do not
// exist yet while it is being constructed; they may be called only once construction is over.
FakePlatform::FakePlatform(const TextConversion& text, std::filesystem::path root)
    : text_(text),
      files_(std::move(root)),
      tooltips_([this](NativeHandle h) { return h != 0 && windowHandleExists(h); },
                [this](NativeHandle h) { return clientSizeOf(h); },
                [this] { return newHandle(); }) {}

FakePlatform::~FakePlatform() = default;

bool FakePlatform::windowHandleExists(NativeHandle handle) const {
    for (const auto& [id, w] : windows_) {
        if (w->handle == handle) return true;
        for (const auto& [name, c] : w->controls)
            if (c.handle == handle) return true;
    }
    return false;
}

// Handles are handed out by newHandle() in rising steps of 4, so at most one record matches and
// the scan order does not matter.
std::optional<Size> FakePlatform::clientSizeOf(NativeHandle handle) const {
    for (const auto& [id, w] : windows_) {
        if (w->handle == handle) return Size{w->width, w->height};
        for (const auto& [name, c] : w->controls)
            if (c.handle == handle) return Size{c.width, c.height};
    }
    return std::nullopt;
}

FakePlatform::Window* FakePlatform::window(WindowId id) {
    return windows_.find(id);
}

const FakePlatform::Window* FakePlatform::window(WindowId id) const {
    return windows_.find(id);
}

// A closed window gives nullptr without an error, but a bad name or kind in an open one is
// recorded. An empty name counts as unknown here, so callers that accept the window itself must
// deal with it first.
const FakePlatform::Control* FakePlatform::control(const ControlRef& ref,
                                                   std::optional<ControlKind> kind) const {
    const Window* w = window(ref.window);
    if (!w) return nullptr;
    auto it = w->controls.find(ref.control);
    if (it == w->controls.end()) {
        error(w->layout->name + " has no control \"" + ref.control + "\"");
        return nullptr;
    }
    if (kind && it->second.layout->kind != *kind) {
        error("\"" + ref.control + "\" of " + w->layout->name + " is no " + kindName(*kind));
        return nullptr;
    }
    return &it->second;
}

FakePlatform::Control* FakePlatform::control(const ControlRef& ref,
                                             std::optional<ControlKind> kind) {
    // as_const picks the const overload; without it this would call itself forever. Casting the
    // const away is valid because this object is not const here.
    return const_cast<Control*>(std::as_const(*this).control(ref, kind));
}

bool FakePlatform::raise(const Event& event) {
    // Without a sink the answer is the same as from a handler that agrees.
    if (!sink_) return true;
    return sink_->handleEvent(event);
}

void FakePlatform::centre(Window& w) const {
    // On a screen 1024 wide, a window of 300 gets x = 362; one of 1100 gets x = -38 and overhangs
    // both sides.
    w.x = (screenSize_.width - w.width) / 2;
    w.y = (screenSize_.height - w.height) / 2;
}

// Builds the record, registers it, raises Created, shows it and, if modal, stays here until the
// nested loop ends. For a window that is reused, `modal` has no effect and Created is not raised
// again.
void FakePlatform::loadWindow(WindowId id, bool modal) {
    switch (windows_.loadStep(id)) {
        case LoadStep::Refused:
            return;
        case LoadStep::Reuse:
            window(id)->stacking = ++stacking_;  // restored or activated, never a second one
            return;
        case LoadStep::Build:
            break;
    }
    // The window and its controls keep pointers into this layout, so it must outlive them.
    const WindowLayout& layout = layoutOf(id, language_);
    auto w = std::make_unique<Window>();
    w->layout = &layout;
    w->handle = newHandle();
    w->width = layout.width;
    w->height = layout.height;
    w->caption = text_.utf8ToGbk(layout.caption);
    w->topmost = layout.topmost;
    if (layout.centred) centre(*w);
    for (const ControlLayout& cl : layout.controls) {
        Control c;
        c.layout = &cl;
        c.upDownLow = cl.upDownMin;
        c.upDownHigh = cl.upDownMax;
        c.handle = newHandle();
        c.x = cl.x;
        c.y = cl.y;
        c.width = cl.width;
        c.height = cl.height;
        c.text = text_.utf8ToGbk(cl.text);
        c.visible = cl.visible;
        for (const StatusPaneLayout& pane : cl.panes) c.panes.push_back(text_.utf8ToGbk(pane.text));
        if (cl.kind == ControlKind::Timer && cl.timerPeriod > 0) {
            c.period = cl.timerPeriod;
            // The first firing is one full period away: loaded at 500 with period 200, it is due
            // at 700. dueOrder settles ties between equal due times.
            c.due = now_ + cl.timerPeriod;
            c.dueOrder = ++order_;
        }
        // Must follow the size and layout assignments above, which belong to the state being
        // painted.
        if (cl.kind == ControlKind::Canvas) repaintCanvas(c);
        w->controls.emplace(cl.name, std::move(c));
    }
    w->stacking = ++stacking_;
    // Registered before Created is raised, so that the handler can already reach the window and
    // its controls.
    windows_.add(id, std::move(w));

    raise(Event{id, {}, EventKind::Created});
    // Looked up again because the Created handler may have destroyed the window.
    Window* created = window(id);
    if (!created) return;
    if (layout.visible) {
        // Centred as it is first shown, with the size the created handler left.
        if (layout.centred && !created->placedByProgram) centre(*created);
        created->visible = true;
    }
    if (modal) {
        modalStack_.push_back(id);
        runModalLoop(id);
        // Removes the last entry for this id, the one pushed above. base() points one past the
        // element found, hence the - 1: in {A, B, A} the search for A erases index 2.
        modalStack_.erase(std::find(modalStack_.rbegin(), modalStack_.rend(), id).base() - 1);
    }
}

void FakePlatform::destroyWindow(WindowId id) {
    // Stops here when the table declines to start the destruction, so Destroying is not raised.
    if (!windows_.beginDestroy(id)) return;
    raise(Event{id, {}, EventKind::Destroying});
    // Done after the handler, so a menu it opened on this window is dropped too. The record itself
    // goes last, leaving the controls readable during Destroying.
    if (popup_ && popup_->window == id) popup_.reset();
    windows_.remove(id);
}

bool FakePlatform::isWindowCreated(WindowId id) const {
    return window(id) != nullptr;
}

// Reports the item's own flag only; a visible control in a hidden window or parent still gives
// true. isShownOnScreen() checks the whole chain.
bool FakePlatform::isVisible(const ControlRef& ref) const {
    const Window* w = window(ref.window);
    if (!w) return false;
    if (ref.control.empty()) return w->visible;
    const Control* c = control(ref);
    return c && c->visible;
}

void FakePlatform::setVisible(const ControlRef& ref, bool shown) {
    Window* w = window(ref.window);
    if (!w) return;
    if (ref.control.empty()) {
        w->visible = shown;
        return;
    }
    if (Control* c = control(ref)) c->visible = shown;
}

void FakePlatform::setTopmost(WindowId id, bool topmost) {
    if (Window* w = window(id)) {
        w->topmost = topmost;
        // Moves the window up in stacking order even when topmost is being switched off.
        w->stacking = ++stacking_;
    }
}

void FakePlatform::moveControl(const ControlRef& ref, std::optional<int> left,
                               std::optional<int> top, std::optional<int> width,
                               std::optional<int> height) {
    Window* w = window(ref.window);
    if (!w) return;
    if (ref.control.empty()) {
        w->x = left.value_or(w->x);
        w->y = top.value_or(w->y);
        w->width = std::max(0, width.value_or(w->width));
        w->height = std::max(0, height.value_or(w->height));
        // Only a position counts as placement. A Created handler that changes just the size still
        // gets its window centred by loadWindow().
        if (left || top) w->placedByProgram = true;
        return;
    }
    Control* c = control(ref);
    if (!c) return;
    c->x = left.value_or(c->x);
    c->y = top.value_or(c->y);
    const int newWidth = std::max(0, width.value_or(c->width));
    const int newHeight = std::max(0, height.value_or(c->height));
    // Repainting discards what was drawn on a canvas, so a pure move or an unchanged size must not
    // trigger it.
    const bool resized = newWidth != c->width || newHeight != c->height;
    c->width = newWidth;
    c->height = newHeight;
    if (resized && c->layout->kind == ControlKind::Canvas) repaintCanvas(*c);
}

// A window's rectangle is in screen coordinates, a control's is relative to its parent;
// screenOrigin() adds up the difference.
ScreenRect FakePlatform::controlRect(const ControlRef& ref) const {
    const Window* w = window(ref.window);
    if (!w) return {};
    if (ref.control.empty()) return ScreenRect{w->x, w->y, w->x + w->width, w->y + w->height};
    const Control* c = control(ref);
    if (!c) return {};
    return ScreenRect{c->x, c->y, c->x + c->width, c->y + c->height};
}

int FakePlatform::controlWidth(const ControlRef& ref) const {
    const ScreenRect r = controlRect(ref);
    return r.right - r.left;
}

void FakePlatform::setWindowCaption(WindowId id, const std::string& text) {
    if (Window* w = window(id)) w->caption = text;
}

std::string FakePlatform::caption(WindowId id) const {
    const Window* w = window(id);
    return w ? w->caption : std::string();
}

bool FakePlatform::isTopmost(WindowId id) const {
    const Window* w = window(id);
    return w && w->topmost;
}

NativeHandle FakePlatform::windowHandle(const ControlRef& ref) const {
    const Window* w = window(ref.window);
    if (!w) return 0;
    if (ref.control.empty()) return w->handle;
    const Control* c = control(ref);
    return c ? c->handle : 0;
}

std::string FakePlatform::controlText(const ControlRef& ref) const {
    if (ref.control.empty()) return caption(ref.window);
    const Control* c = control(ref);
    return c ? c->text : std::string();
}

void FakePlatform::setControlText(const ControlRef& ref, const std::string& text) {
    if (ref.control.empty()) {
        setWindowCaption(ref.window, text);
        return;
    }
    Control* c = control(ref);
    if (!c) return;
    // Stored before the event so that the handler reads the new text. The event is raised even if
    // the text is unchanged, so a handler that always sets its own box again would recurse without
    // end. c is not used afterwards, as the handler may destroy the window.
    c->text = text;
    if (c->layout->kind == ControlKind::EditBox)
        raise(Event{ref.window, ref.control, EventKind::TextChanged});
}

std::string FakePlatform::statusText(const ControlRef& statusBar, int pane) const {
    const Control* c = control(statusBar, ControlKind::StatusBar);
    if (!c) return {};
    // Panes count from 0, so three panes accept 0 to 2. Negative values are caught before the
    // cast, which would turn them into huge indexes.
    if (pane < 0 || pane >= static_cast<int>(c->panes.size())) {
        error("status bar \"" + statusBar.control + "\" has no pane " + std::to_string(pane));
        return {};
    }
    return c->panes[static_cast<std::size_t>(pane)];
}

void FakePlatform::setStatusText(const ControlRef& statusBar, int pane, const std::string& text) {
    Control* c = control(statusBar, ControlKind::StatusBar);
    if (!c) return;
    if (pane < 0 || pane >= static_cast<int>(c->panes.size())) {
        error("status bar \"" + statusBar.control + "\" has no pane " + std::to_string(pane));
        return;
    }
    c->panes[static_cast<std::size_t>(pane)] = text;
}

void FakePlatform::setTimerPeriod(const ControlRef& timer, int milliseconds) {
    Control* c = control(timer, ControlKind::Timer);
    if (!c) return;
    // Zero or less stops the timer but leaves the old due time in place, so `due` means something
    // only while the period is positive. Setting a period, even the same one, restarts the count:
    // 250 set at 1000 is due at 1250.
    c->period = std::max(0, milliseconds);
    if (c->period > 0) {
        c->due = now_ + c->period;
        c->dueOrder = ++order_;
    }
}

int FakePlatform::timerPeriod(const ControlRef& timer) const {
    const Control* c = control(timer, ControlKind::Timer);
    return c ? c->period : 0;
}

void FakePlatform::popupMenu(WindowId id, const std::string& menu) {
    if (!window(id)) return;
    if (!control(ControlRef{id, menu}, ControlKind::Menu)) return;
    // Replaces any menu already open, as there is a single slot. With the cursor at (100, 200) the
    // menu sits at (103, 203).
    popup_ = PopupMenu{id, menu, Point{cursor_.x + 3, cursor_.y + 3}};
}

bool FakePlatform::isShownOnScreen(const ControlRef& ref) const {
    const Window* w = window(ref.window);
    if (!w || !w->visible) return false;
    std::string name = ref.control;
    // Climbs from the control through its parents until a parent name is empty, so the layout's
    // parent links must not form a loop. Unknown names give false without recording an error.
    while (!name.empty()) {
        auto it = w->controls.find(name);
        if (it == w->controls.end()) return false;
        if (!it->second.visible) return false;
        name = it->second.layout->parent;
    }
    return true;
}

Point FakePlatform::screenOrigin(const ControlRef& ref) const {
    const Window* w = window(ref.window);
    if (!w) return {};
    Point origin{w->x, w->y};
    std::string name = ref.control;
    while (!name.empty()) {
        auto it = w->controls.find(name);
        if (it == w->controls.end()) break;
        // Each position is relative to the parent: a button at (5, 6) in a panel at (10, 20) of a
        // window at (100, 50) starts at (115, 76).
        origin.x += it->second.x;
        origin.y += it->second.y;
        name = it->second.layout->parent;
    }
    return origin;
}

}  // namespace spotwise
