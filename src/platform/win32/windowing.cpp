/*
 * Carries out what the core asks of an open window: each call looks up the window record by id,
 * and the control by name where one is given, then acts on the native handle. In the visibility,
 * geometry and handle calls an empty control name means the window itself. Control text, captions
 * and pane texts are GBK on the core's side and UTF-16 at the Win32 calls. Closing runs in a fixed
 * order: mark, raise the event, destroy the native window, then move the record to a retired list
 * so that callers still on the stack keep valid pointers.
 */
#include "platform/win32/windowing.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/win32/wide_text.h"
#include "platform/win32/window_classes.h"
#include "text/text_to_int.h"

namespace spotwise::win32 {
namespace {

std::wstring windowTextOf(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    // The count passed to GetWindowTextW includes the terminator, while its result does not. For
    // "abc", n is 3, the buffer holds 4 and the result 3 trims it back; the final resize also
    // covers a length that was only an upper estimate.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), n + 1)));
    return text;
}

RECT rectOf(HWND hwnd, HWND relativeTo) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // A RECT is laid out as two POINTs, so both corners are mapped in one call. With the client
    // origin of relativeTo at (100, 200), a screen corner (110, 230) becomes (10, 30); without
    // relativeTo the result stays in screen coordinates.
    if (relativeTo) MapWindowPoints(nullptr, relativeTo, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

Windowing::~Windowing() {
    for (auto& [id, w] : windows_) {
        if (w->hwnd) {
            // Marked first, so that its WM_DESTROY is not taken for a destruction by the system.
            windows_.beginDestroy(id);
            DestroyWindow(w->hwnd);
        }
        teardownWindow(*w);
    }
    for (auto& w : retired_) teardownWindow(*w);
}

NativeHandle Windowing::moduleHandle() const {
    return reinterpret_cast<NativeHandle>(instance_);
}

Windowing::Window* Windowing::find(WindowId id) {
    return windows_.find(id);
}

const Windowing::Window* Windowing::find(WindowId id) const {
    return windows_.find(id);
}

Windowing::Window* Windowing::windowOf(HWND hwnd) {
    // Events may come from a child at any depth, whereas the records hold top-level handles only.
    HWND root = GetAncestor(hwnd, GA_ROOT);
    for (auto& [id, w] : windows_)
        if (w->hwnd == root) return w.get();
    return nullptr;
}

Windowing::Control* Windowing::control(const ControlRef& ref) {
    Window* w = find(ref.window);
    if (!w) return nullptr;
    auto it = w->controls.find(ref.control);
    return it == w->controls.end() ? nullptr : &it->second;
}

const Windowing::Control* Windowing::control(const ControlRef& ref) const {
    const Window* w = find(ref.window);
    if (!w) return nullptr;
    auto it = w->controls.find(ref.control);
    return it == w->controls.end() ? nullptr : &it->second;
}

Windowing::Control* Windowing::controlOf(Window& w, HWND hwnd, std::string* name) {
    auto it = w.names.find(hwnd);
    if (it == w.names.end()) return nullptr;
    if (name) *name = it->second;
    // The names and controls maps must agree: operator[] would insert an empty Control for a name
    // that controls lacks.
    return &w.controls[it->second];
}

bool Windowing::raise(const Event& event) {
    return sink_ ? sink_->handleEvent(event) : true;
}

bool Windowing::raise(WindowId window, const std::string& controlName, EventKind kind) {
    Event e;
    e.window = window;
    e.control = controlName;
    e.kind = kind;
    return raise(e);
}

// Frees the GDI objects a record owns, not its native windows. Handles are cleared after deletion,
// so a second call on the same record deletes nothing twice.
void Windowing::teardownWindow(Window& w) {
    for (auto& [name, c] : w.controls) {
        if (c.picture) DeleteObject(c.picture);
        if (c.buffer) DeleteObject(c.buffer);
        if (c.font) DeleteObject(c.font);
        if (c.background) DeleteObject(c.background);
        c.picture = c.buffer = nullptr;
        c.font = nullptr;
        c.background = nullptr;
    }
    if (w.background) DeleteObject(w.background);
    if (w.font) DeleteObject(w.font);
    w.background = nullptr;
    w.font = nullptr;
}

void Windowing::destroyWindow(WindowId id) {
    // False for a window that is not open or is already going, which stops the recursion when a
    // Destroying handler asks for the same destruction again.
    if (!windows_.beginDestroy(id)) return;
    raise(id, {}, EventKind::Destroying);
    // Looked up only after the event, because handlers run arbitrary code and the record may have
    // left the table meanwhile.
    Window* w = find(id);
    if (!w) return;
    for (auto& [name, c] : w->controls)
        if (c.timerId) KillTimer(w->hwnd, c.timerId);
    DestroyWindow(w->hwnd);
    // Goes by id and does nothing if the record is already out of the table, so w must not be used
    // from here on.
    finishDestroy(id);
}

void Windowing::finishDestroy(WindowId id) {
    // Ownership passes from the table to retired_: find no longer sees the window, yet the record
    // stays at the same address.
    std::unique_ptr<Window> gone = windows_.remove(id);
    if (!gone) return;
    gone->hwnd = nullptr;
    retired_.push_back(std::move(gone));
    retireIdle();
}

bool Windowing::isWindowCreated(WindowId id) const {
    return find(id) != nullptr;
}

bool Windowing::isVisible(const ControlRef& ref) const {
    if (ref.control.empty()) {
        const Window* w = find(ref.window);
        // Tests the window's own style bit, unlike IsWindowVisible, so a control shown on a hidden
        // parent still counts as visible.
        return w && (GetWindowLongW(w->hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    const Control* c = control(ref);
    return c && c->hwnd && (GetWindowLongW(c->hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Windowing::setVisible(const ControlRef& ref, bool shown) {
    if (ref.control.empty()) {
        Window* w = find(ref.window);
        if (!w) return;
        if (!shown)
            ShowWindow(w->hwnd, SW_HIDE);
        else if (activatesWhenShown(*w->layout))
            ShowWindow(w->hwnd, SW_SHOW);
        else if (!marks_.showUnder(w->hwnd))
            ShowWindow(w->hwnd, SW_SHOWNOACTIVATE);
        if (shown) UpdateWindow(w->hwnd);
        if (shown) marks_.keepOnTop();
        return;
    }
    Control* c = control(ref);
    if (!c || !c->hwnd) return;
    ShowWindow(c->hwnd, shown ? SW_SHOW : SW_HIDE);
    // The up-down is a native window of its own and does not follow the box's visibility by
    // itself.
    if (c->upDown) ShowWindow(c->upDown, shown ? SW_SHOW : SW_HIDE);
    if (shown) UpdateWindow(c->hwnd);
}

void Windowing::setTopmost(WindowId id, bool topmost) {
    Window* w = find(id);
    if (!w) return;
    SetWindowPos(w->hwnd, topmost ? marks_.topmostInsertAfter() : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    marks_.keepOnTop();
}

void Windowing::moveControl(const ControlRef& ref, std::optional<int> left, std::optional<int> top,
                            std::optional<int> width, std::optional<int> height) {
    HWND hwnd = nullptr;
    Control* c = nullptr;
    if (ref.control.empty()) {
        if (Window* w = find(ref.window)) hwnd = w->hwnd;
    } else if ((c = control(ref))) {
        hwnd = c->hwnd;
    }
    if (!hwnd) return;
    // SetWindowPos takes a child's position in its parent's client coordinates and a top-level
    // window's in screen coordinates, so the current rectangle is read in the same system before
    // it fills in the omitted values.
    HWND parent = ref.control.empty() ? nullptr : GetParent(hwnd);
    const RECT r = rectOf(hwnd, parent);
    const int x = left.value_or(r.left);
    const int y = top.value_or(r.top);
    const int cx = width.value_or(r.right - r.left);
    const int cy = height.value_or(r.bottom - r.top);
    SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The up-down sits against the box's right edge and is not part of its width: a box at x 10
    // with width 100 puts it at 110.
    if (c && c->upDown)
        SetWindowPos(c->upDown, nullptr, x + cx, y, kUpDownWidth, cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

ScreenRect Windowing::controlRect(const ControlRef& ref) const {
    HWND hwnd = nullptr;
    if (ref.control.empty()) {
        if (const Window* w = find(ref.window)) hwnd = w->hwnd;
    } else if (const Control* c = control(ref)) {
        hwnd = c->hwnd;
    }
    if (!hwnd) return {};
    const RECT r = rectOf(hwnd, ref.control.empty() ? nullptr : GetParent(hwnd));
    return ScreenRect{r.left, r.top, r.right, r.bottom};
}

int Windowing::controlWidth(const ControlRef& ref) const {
    const ScreenRect r = controlRect(ref);
    return r.right - r.left;
}

void Windowing::setWindowCaption(WindowId id, const std::string& text) {
    if (Window* w = find(id)) SetWindowTextW(w->hwnd, gbkToWide(text).c_str());
}

NativeHandle Windowing::windowHandle(const ControlRef& ref) const {
    if (ref.control.empty()) {
        const Window* w = find(ref.window);
        return w ? reinterpret_cast<NativeHandle>(w->hwnd) : 0;
    }
    const Control* c = control(ref);
    return c ? reinterpret_cast<NativeHandle>(c->hwnd) : 0;
}

std::string Windowing::controlText(const ControlRef& ref) const {
    const Control* c = control(ref);
    if (!c || !c->hwnd) return {};
    // The text as last set, byte for byte, unless the user or an up-down control changed it.
    const std::wstring shown = windowTextOf(c->hwnd);
    // Compared as UTF-16, because stored bytes that do not survive the conversion would be lost by
    // converting the shown text back.
    if (shown == gbkToWide(c->text)) return c->text;
    return wideToGbk(shown);
}

void Windowing::setControlText(const ControlRef& ref, const std::string& text) {
    Control* c = control(ref);
    if (!c || !c->hwnd) return;
    c->text = text;
    // An edit control sends its change notification during SetWindowTextW; the flag marks that
    // span as a change made by the program.
    setTextInProgress_ = true;
    SetWindowTextW(c->hwnd, gbkToWide(text).c_str());
    setTextInProgress_ = false;
    // Raised once per call for an edit box, even when the new text equals the old.
    if (c->layout->kind == ControlKind::EditBox)
        raise(ref.window, ref.control, EventKind::TextChanged);
}

std::string Windowing::statusText(const ControlRef& statusBar, int pane) const {
    const Control* c = control(statusBar);
    if (!c || pane < 0 || static_cast<std::size_t>(pane) >= c->panes.size()) return {};
    return c->panes[static_cast<std::size_t>(pane)];
}

void Windowing::setStatusText(const ControlRef& statusBar, int pane, const std::string& text) {
    Control* c = control(statusBar);
    if (!c || !c->hwnd || pane < 0 || static_cast<std::size_t>(pane) >= c->panes.size()) return;
    // The record's copy is what statusText returns; the native status bar is never read back.
    c->panes[static_cast<std::size_t>(pane)] = text;
    SendMessageW(c->hwnd, SB_SETTEXTW, static_cast<WPARAM>(pane),
                 reinterpret_cast<LPARAM>(gbkToWide(text).c_str()));
}

void Windowing::setTimerPeriod(const ControlRef& timer, int milliseconds) {
    Window* w = find(timer.window);
    Control* c = control(timer);
    if (!w || !c || !c->timerId) return;
    c->period = std::max(milliseconds, 0);
    // Zero or less stops the timer but keeps its id, so a later positive period can start it
    // again. A call with -5 stores period 0 and kills the timer; a following 200 sets it under the
    // same id, and SetTimer on a running id replaces it.
    if (milliseconds <= 0)
        KillTimer(w->hwnd, c->timerId);
    else
        SetTimer(w->hwnd, c->timerId, static_cast<UINT>(milliseconds), nullptr);
}

int Windowing::timerPeriod(const ControlRef& timer) const {
    const Control* c = control(timer);
    return c ? c->period : 0;
}

void Windowing::openLink(const Control& c) const {
    const std::string& target = c.layout->linkTarget;
    if (target.empty()) return;
    std::wstring resolved = utf8ToWide(target);
    if (target.find("://") == std::string::npos) {
        // A bare file name ships beside the program, or in its docs folder.
        wchar_t exe[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring dir(exe);
        dir.resize(dir.find_last_of(L"\\/") + 1);
        resolved = dir + utf8ToWide(target);
        if (GetFileAttributesW(resolved.c_str()) == INVALID_FILE_ATTRIBUTES)
            resolved = dir + L"docs\\" + utf8ToWide(target);
    }
    ShellExecuteW(nullptr, L"open", resolved.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Windowing::setUpDownRange(const ControlRef& box, int low, int high) {
    Control* c = control(box);
    // An inverted range is ignored and the previous one stays. The stored limits must satisfy low
    // <= high, since stepUpDown passes them to std::clamp, which requires it.
    if (!c || !c->upDown || low > high) return;
    c->upDownLow = low;
    c->upDownHigh = high;
    SendMessageW(c->upDown, UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

void Windowing::stepUpDown(Window& w, Control& c, const std::string& name, int delta) {
    // The box's number by the program's own rule, so full-width digits step like ASCII ones.
    const ControlRef box{w.id, name};
    const std::int64_t value = textToInt(controlText(box));
    // Added in 64 bits and clamped before narrowing, so a step near the 32-bit limits cannot
    // overflow. With range 1 to 100, 99 and a delta of 5 give 104, clamped to 100.
    const auto next = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value + delta, c.upDownLow, c.upDownHigh));
    // Going through setControlText keeps the stored text current and raises TextChanged for an
    // edit box.
    setControlText(box, intToText(next));
}

}  // namespace spotwise::win32
