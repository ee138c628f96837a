#include "platform/win32/windowing.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/win32/dib_bitmap.h"
#include "platform/win32/look.h"
#include "platform/win32/wide_text.h"
#include "text/text_to_int.h"

namespace spotwise::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"SpotwiseWindow";
constexpr wchar_t kPanelClass[] = L"SpotwisePanel";
constexpr wchar_t kCanvasClass[] = L"SpotwiseCanvas";
constexpr wchar_t kPictureClass[] = L"SpotwisePictureBox";
constexpr UINT_PTR kSubclassId = 1;
constexpr int kUpDownWidth = 16;

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Windowing*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->windowMessage(hwnd, message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR refData) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, controlProc, kSubclassId);
    return reinterpret_cast<Windowing*>(refData)->controlMessage(hwnd, message, wParam, lParam);
}

void registerClass(HINSTANCE instance, const wchar_t* name, UINT style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// The key code as the hotkey boxes expect it: low 8 bits, keypad digits and operators folded
// onto the main block's keys.
int normaliseKey(WPARAM vk) {
    int key = static_cast<int>(vk & 0xFF);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return '0' + (key - VK_NUMPAD0);
    if (key == VK_SUBTRACT) return VK_OEM_MINUS;
    if (key == VK_DECIMAL) return VK_OEM_PERIOD;
    if (key == VK_DIVIDE) return VK_OEM_2;
    return key;
}

int modifierMask(int key) {
    int mask = 0;
    if (key != VK_CONTROL && (GetKeyState(VK_CONTROL) & 0x8000)) mask |= 1;
    if (key != VK_SHIFT && (GetKeyState(VK_SHIFT) & 0x8000)) mask |= 2;
    if (key != VK_MENU && (GetKeyState(VK_MENU) & 0x8000)) mask |= 4;
    return mask;
}

std::wstring windowTextOf(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), n + 1)));
    return text;
}

RECT rectOf(HWND hwnd, HWND relativeTo) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    if (relativeTo) MapWindowPoints(nullptr, relativeTo, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool activatesWhenShown(const WindowLayout& layout) {
    return layout.showInTaskbar;
}

}  // namespace

Windowing::Windowing(HINSTANCE instance) : instance_(instance) {
    INITCOMMONCONTROLSEX init{};
    init.dwSize = sizeof(init);
    init.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&init);
    registerClass(instance_, kWindowClass, 0);
    registerClass(instance_, kPanelClass, 0);
    registerClass(instance_, kCanvasClass, 0);
    registerClass(instance_, kPictureClass, 0);
}

Windowing::~Windowing() {
    for (auto& [id, w] : windows_) {
        if (w->hwnd) {
            w->destroying = true;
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
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

const Windowing::Window* Windowing::find(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

Windowing::Window* Windowing::windowOf(HWND hwnd) {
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

const WindowTheme& Windowing::themeOf(WindowId id) const {
    switch (id) {
        case WindowId::Main:
            return theme_.main;
        case WindowId::Overlay:
            return theme_.overlay;
        case WindowId::Picker:
            break;
    }
    return theme_.picker;
}

void Windowing::loadWindow(WindowId id, bool modal) {
    if (Window* open = find(id)) {
        if (IsIconic(open->hwnd))
            ShowWindow(open->hwnd, SW_RESTORE);
        else if (IsWindowVisible(open->hwnd))
            SetForegroundWindow(open->hwnd);
        return;
    }
    const WindowLayout& layout = layoutOf(id);
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.id = id;
    w.layout = &layout;
    windows_[id] = std::move(owned);

    DWORD style = WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    if (layout.border == BorderStyle::FixedSingle) {
        style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        if (layout.minimiseButton) style |= WS_MINIMIZEBOX;
        if (layout.maximiseButton) style |= WS_MAXIMIZEBOX;
    } else {
        style |= WS_POPUP;
    }
    if (layout.topmost) exStyle |= WS_EX_TOPMOST;
    if (layout.showInTaskbar)
        exStyle |= WS_EX_APPWINDOW;
    else
        exStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    int x = 0;
    int y = 0;
    if (layout.centred) {
        x = (GetSystemMetrics(SM_CXSCREEN) - layout.width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - layout.height) / 2;
    }
    w.hwnd = CreateWindowExW(exStyle, kWindowClass, utf8ToWide(layout.caption).c_str(), style, x, y,
                             layout.width, layout.height, nullptr, nullptr, instance_, this);
    if (!w.hwnd) {
        windows_.erase(id);
        return;
    }
    applyLook(w);
    buildControls(w);
    applyLook(w);
    raise(id, {}, EventKind::Created);

    Window* still = find(id);
    if (!still || still->hwnd != w.hwnd) return;  // destroyed by its own created handler
    if (layout.visible) {
        ShowWindow(w.hwnd, activatesWhenShown(layout) ? SW_SHOW : SW_SHOWNOACTIVATE);
        UpdateWindow(w.hwnd);
    }
    if (!modal) return;

    // Modal: the other windows take no input until this one is gone.
    std::vector<HWND> disabled;
    for (auto& [otherId, other] : windows_)
        if (otherId != id && IsWindowEnabled(other->hwnd)) {
            EnableWindow(other->hwnd, FALSE);
            disabled.push_back(other->hwnd);
        }
    const HWND self = w.hwnd;
    ++depth_;
    while (!quit_) {
        Window* current = find(id);
        if (!current || current->hwnd != self) break;
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            quit_ = true;
            exitCode_ = got == 0 ? static_cast<int>(msg.wParam) : exitCode_;
            break;
        }
        dispatch(msg);
    }
    --depth_;
    for (HWND h : disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
}

void Windowing::buildControls(Window& w) {
    for (const ControlLayout& c : w.layout->controls) createControl(w, c);
    for (auto& [name, c] : w.controls)
        if (c.layout->kind == ControlKind::Timer && c.period > 0)
            SetTimer(w.hwnd, c.timerId, static_cast<UINT>(c.period), nullptr);
}

void Windowing::createControl(Window& w, const ControlLayout& c) {
    Control& n = w.controls[c.name];
    n.layout = &c;
    HWND parent = w.hwnd;
    if (!c.parent.empty()) {
        auto it = w.controls.find(c.parent);
        if (it != w.controls.end() && it->second.hwnd) parent = it->second.hwnd;
    }
    const std::wstring text = utf8ToWide(c.text);
    n.text = wideToGbk(text);
    const DWORD visible = c.visible ? WS_VISIBLE : 0;
    const DWORD child = WS_CHILD | WS_CLIPSIBLINGS | visible;
    const wchar_t* cls = nullptr;
    DWORD style = child;
    DWORD exStyle = 0;
    switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::LinkLabel:
            cls = WC_STATICW;
            style |=
                SS_NOTIFY | (c.centred ? SS_CENTER : (c.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP));
            if (c.sunken) exStyle |= WS_EX_STATICEDGE;
            break;
        case ControlKind::Button:
            cls = WC_BUTTONW;
            style |= BS_PUSHBUTTON | WS_TABSTOP;
            break;
        case ControlKind::EditBox:
            cls = WC_EDITW;
            style |= ES_AUTOHSCROLL | WS_TABSTOP | (c.readOnly ? ES_READONLY : 0);
            if (!c.noBorder) exStyle |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::PictureBox:
            cls = kPictureClass;
            break;
        case ControlKind::Canvas:
            cls = kCanvasClass;
            style |= WS_CLIPCHILDREN;
            break;
        case ControlKind::Panel:
            cls = kPanelClass;
            style |= WS_CLIPCHILDREN;
            exStyle |= WS_EX_CONTROLPARENT;
            break;
        case ControlKind::StatusBar:
            cls = STATUSCLASSNAMEW;
            style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
            break;
        case ControlKind::Timer:
            n.timerId = static_cast<UINT_PTR>(w.controls.size());
            n.period = c.timerPeriod;
            return;
        case ControlKind::Menu:
        case ControlKind::MenuItem:
            return;
    }
    const bool ownClass = cls == kPictureClass || cls == kCanvasClass || cls == kPanelClass;
    n.hwnd = CreateWindowExW(
        exStyle, cls, ownClass || c.kind == ControlKind::StatusBar ? L"" : text.c_str(), style, c.x,
        c.y, c.width, c.height, parent, nullptr, instance_, ownClass ? this : nullptr);
    if (!n.hwnd) return;
    w.names[n.hwnd] = c.name;
    if (!ownClass)
        SetWindowSubclass(n.hwnd, controlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));

    if (!c.fontFamily.empty() || c.fontPixelSize > 0 || c.underline)
        n.font = createFont(w.font, c.fontFamily, c.fontPixelSize, c.underline);
    SendMessageW(n.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(n.font ? n.font : w.font), FALSE);
    if (c.backgroundColour) n.background = CreateSolidBrush(colorRef(*c.backgroundColour));

    if (c.kind == ControlKind::StatusBar) {
        std::vector<int> edges;
        int right = 0;
        for (const StatusPaneLayout& pane : c.panes) {
            right = pane.width < 0 ? -1 : right + pane.width;
            edges.push_back(right);
            n.panes.push_back(wideToGbk(utf8ToWide(pane.text)));
        }
        SendMessageW(n.hwnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        for (std::size_t i = 0; i < c.panes.size(); ++i)
            SendMessageW(n.hwnd, SB_SETTEXTW, i,
                         reinterpret_cast<LPARAM>(utf8ToWide(c.panes[i].text).c_str()));
    }
    if (c.kind == ControlKind::Canvas) resetCanvas(n, n.hwnd);
    if (c.upDown) {
        // Beside the box rather than inside it, so the box keeps its laid-out width; the steps
        // are made by this backend (UDN_DELTAPOS), which keeps the box's text the only value.
        n.upDown = CreateWindowExW(0, UPDOWN_CLASSW, L"", child, c.x + c.width, c.y, kUpDownWidth,
                                   c.height, parent, nullptr, instance_, nullptr);
        if (n.upDown) {
            SendMessageW(n.upDown, UDM_SETRANGE32, static_cast<WPARAM>(c.upDownMin),
                         static_cast<LPARAM>(c.upDownMax));
            w.names[n.upDown] = c.name;
        }
    }
}

COLORREF Windowing::textColourOf(const Window& w, const Control& c) const {
    const WindowTheme& t = themeOf(w.id);
    const ControlLayout& l = *c.layout;
    if (l.kind == ControlKind::EditBox && t.editText) return colorRef(*t.editText);
    if (l.kind == ControlKind::LinkLabel && c.hover && l.hoverTextColour)
        return colorRef(*l.hoverTextColour);
    // Plain black is the layouts' default look, which a theme may replace.
    if (l.textColour && (*l.textColour != 0 || !t.text)) return colorRef(*l.textColour);
    if (t.text) return colorRef(*t.text);
    return GetSysColor(l.kind == ControlKind::EditBox ? COLOR_WINDOWTEXT : COLOR_BTNTEXT);
}

HBRUSH Windowing::backgroundOf(const Window& w, const Control& c) const {
    if (c.layout->kind == ControlKind::EditBox && themeOf(w.id).editBackground && c.background)
        return c.background;
    return c.background ? c.background : w.background;
}

void Windowing::applyLook(Window& w) {
    const WindowTheme& t = themeOf(w.id);
    if (w.background) DeleteObject(w.background);
    w.background =
        CreateSolidBrush(t.background ? colorRef(*t.background) : GetSysColor(COLOR_BTNFACE));
    HFONT old = w.font;
    HFONT base = createDefaultFont();
    if (!t.fontFamily.empty() || t.fontPixelSize > 0) {
        w.font = createFont(base, t.fontFamily, t.fontPixelSize, false);
        DeleteObject(base);
    } else {
        w.font = base;
    }
    for (auto& [name, c] : w.controls) {
        if (!c.hwnd) continue;
        if (c.layout->kind == ControlKind::EditBox && t.editBackground) {
            if (c.background) DeleteObject(c.background);
            c.background = CreateSolidBrush(colorRef(*t.editBackground));
        }
        if (!c.layout->fontFamily.empty() || c.layout->fontPixelSize > 0 || c.layout->underline) {
            if (c.font) DeleteObject(c.font);
            c.font = createFont(w.font, c.layout->fontFamily, c.layout->fontPixelSize,
                                c.layout->underline);
        }
        SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c.font ? c.font : w.font), FALSE);
    }
    if (old) DeleteObject(old);
    RedrawWindow(w.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Windowing::applyTheme(const Theme& theme) {
    theme_ = theme;
    for (auto& [id, w] : windows_) applyLook(*w);
}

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
    Window* w = find(id);
    if (!w || w->destroying) return;
    w->destroying = true;
    raise(id, {}, EventKind::Destroying);
    w = find(id);
    if (!w) return;
    for (auto& [name, c] : w->controls)
        if (c.timerId) KillTimer(w->hwnd, c.timerId);
    DestroyWindow(w->hwnd);
    finishDestroy(id);
}

void Windowing::finishDestroy(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    it->second->hwnd = nullptr;
    retired_.push_back(std::move(it->second));
    windows_.erase(it);
    if (depth_ == 0) {
        for (auto& w : retired_) teardownWindow(*w);
        retired_.clear();
    }
}

bool Windowing::isWindowCreated(WindowId id) const {
    return find(id) != nullptr;
}

bool Windowing::isVisible(const ControlRef& ref) const {
    if (ref.control.empty()) {
        const Window* w = find(ref.window);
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
        else
            ShowWindow(w->hwnd, activatesWhenShown(*w->layout) ? SW_SHOW : SW_SHOWNOACTIVATE);
        if (shown) UpdateWindow(w->hwnd);
        if (shown) marks_.keepOnTop();
        return;
    }
    Control* c = control(ref);
    if (!c || !c->hwnd) return;
    ShowWindow(c->hwnd, shown ? SW_SHOW : SW_HIDE);
    if (c->upDown) ShowWindow(c->upDown, shown ? SW_SHOW : SW_HIDE);
    if (shown) UpdateWindow(c->hwnd);
}

void Windowing::setTopmost(WindowId id, bool topmost) {
    Window* w = find(id);
    if (!w) return;
    SetWindowPos(w->hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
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
    HWND parent = ref.control.empty() ? nullptr : GetParent(hwnd);
    const RECT r = rectOf(hwnd, parent);
    const int x = left.value_or(r.left);
    const int y = top.value_or(r.top);
    const int cx = width.value_or(r.right - r.left);
    const int cy = height.value_or(r.bottom - r.top);
    SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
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
    if (shown == gbkToWide(c->text)) return c->text;
    return wideToGbk(shown);
}

void Windowing::setControlText(const ControlRef& ref, const std::string& text) {
    Control* c = control(ref);
    if (!c || !c->hwnd) return;
    c->text = text;
    setTextInProgress_ = true;
    SetWindowTextW(c->hwnd, gbkToWide(text).c_str());
    setTextInProgress_ = false;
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
    c->panes[static_cast<std::size_t>(pane)] = text;
    SendMessageW(c->hwnd, SB_SETTEXTW, static_cast<WPARAM>(pane),
                 reinterpret_cast<LPARAM>(gbkToWide(text).c_str()));
}

void Windowing::setTimerPeriod(const ControlRef& timer, int milliseconds) {
    Window* w = find(timer.window);
    Control* c = control(timer);
    if (!w || !c || !c->timerId) return;
    c->period = std::max(milliseconds, 0);
    if (milliseconds <= 0)
        KillTimer(w->hwnd, c->timerId);
    else
        SetTimer(w->hwnd, c->timerId, static_cast<UINT>(milliseconds), nullptr);
}

int Windowing::timerPeriod(const ControlRef& timer) const {
    const Control* c = control(timer);
    return c ? c->period : 0;
}

void Windowing::setPicture(const ControlRef& pictureBox, const Bytes& pictureBytes) {
    Control* c = control(pictureBox);
    if (!c || !c->hwnd) return;
    if (c->picture) DeleteObject(c->picture);
    c->picture = bitmapFromPictureBytes(pictureBytes);
    InvalidateRect(c->hwnd, nullptr, TRUE);
    UpdateWindow(c->hwnd);
}

void Windowing::resetCanvas(Control& c, HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    const int width = std::max<LONG>(r.right, 1);
    const int height = std::max<LONG>(r.bottom, 1);
    const Size current = bitmapSize(c.buffer);
    if (!c.buffer || current.width != width || current.height != height) {
        if (c.buffer) DeleteObject(c.buffer);
        HDC screen = GetDC(hwnd);
        c.buffer = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(hwnd, screen);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, c.buffer);
    Window* w = windowOf(hwnd);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, w ? backgroundOf(*w, c) : GetSysColorBrush(COLOR_BTNFACE));
    drawBitmap(dc, c.picture, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
}

void Windowing::presentCanvas(HWND hwnd, Control& c) {
    HDC dc = GetDC(hwnd);
    drawBitmap(dc, c.buffer, 0, 0);
    ReleaseDC(hwnd, dc);
    GdiFlush();
}

void Windowing::setCanvasBackground(const ControlRef& canvas, const Bytes& pictureBytes) {
    Control* c = control(canvas);
    if (!c || !c->hwnd) return;
    if (c->picture) DeleteObject(c->picture);
    c->picture = bitmapFromPictureBytes(pictureBytes);
    resetCanvas(*c, c->hwnd);
    presentCanvas(c->hwnd, *c);
}

void Windowing::canvasClear(const ControlRef& canvas) {
    Control* c = control(canvas);
    if (!c || !c->hwnd) return;
    resetCanvas(*c, c->hwnd);
    presentCanvas(c->hwnd, *c);
}

void Windowing::canvasDrawRectangle(const ControlRef& canvas, int x1, int y1, int x2, int y2) {
    Control* c = control(canvas);
    if (!c || !c->hwnd || !c->buffer) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, c->buffer);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetROP2(dc, R2_COPYPEN);
    // With a one-pixel pen GDI's rectangle covers columns left .. right - 1 and rows
    // top .. bottom - 1, which is the outline the picker expects.
    Rectangle(dc, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    presentCanvas(c->hwnd, *c);
}

std::unique_ptr<DrawablePicture> Windowing::loadPicture(const Bytes& pictureBytes) {
    HBITMAP bitmap = bitmapFromPictureBytes(pictureBytes);
    if (!bitmap) return nullptr;
    return std::make_unique<BitmapPicture>(bitmap);
}

void Windowing::canvasDrawPicture(const ControlRef& canvas, const DrawablePicture* picture, int x,
                                  int y) {
    Control* c = control(canvas);
    const auto* bitmap = dynamic_cast<const BitmapPicture*>(picture);
    if (!c || !c->hwnd || !c->buffer || !bitmap) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, c->buffer);
    drawBitmap(dc, bitmap->bitmap(), x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    presentCanvas(c->hwnd, *c);
}

void Windowing::popupMenu(WindowId id, const std::string& menu) {
    Window* w = find(id);
    if (!w) return;
    HMENU popup = CreatePopupMenu();
    std::vector<std::string> items;
    for (const ControlLayout& c : w->layout->controls) {
        if (c.kind != ControlKind::MenuItem || c.parent != menu) continue;
        if (c.text == "-") {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        items.push_back(c.name);
        AppendMenuW(popup, MF_STRING, items.size(), utf8ToWide(c.text).c_str());
    }
    POINT p{};
    GetCursorPos(&p);
    const HWND owner = w->hwnd;
    // The owner must be the foreground window or the menu does not close when clicked outside.
    SetForegroundWindow(owner);
    ++depth_;
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                         p.x + 3, p.y + 3, owner, nullptr));
    --depth_;
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(popup);
    if (chosen >= 1 && chosen <= items.size() && find(id))
        raise(id, items[chosen - 1], EventKind::MenuChosen);
}

bool Windowing::dispatch(MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        Window* w = windowOf(msg.hwnd);
        if (w && w->layout->escCloses) {
            destroyWindow(w->id);
            return true;
        }
    }
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && !windowKeyGoesOn(msg))
        return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

bool Windowing::windowKeyGoesOn(const MSG& msg) {
    // The window's own keys: pressed on the window or any control but an edit box, which has
    // its own. Taken here, before a focused button or dialog navigation sees them.
    Window* w = windowOf(msg.hwnd);
    if (!w) return true;
    if (msg.hwnd != w->hwnd) {
        Control* c = controlOf(*w, msg.hwnd, nullptr);
        if (c && c->layout->kind == ControlKind::EditBox) return true;
    }
    Event e;
    e.window = w->id;
    e.kind = EventKind::KeyPressed;
    e.keyCode = normaliseKey(msg.wParam);
    e.modifiers = modifierMask(e.keyCode);
    return raise(e);
}

void Windowing::pumpPending() {
    ++depth_;
    MSG msg;
    while (!quit_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit_ = true;
            exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        dispatch(msg);
    }
    --depth_;
}

void Windowing::delayProcessingEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
        pumpPending();
        const ULONGLONG now = GetTickCount64();
        if (quit_ || now >= deadline) return;
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

void Windowing::processEvents() {
    pumpPending();
}

int Windowing::runEventLoop() {
    while (!quit_) {
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        ++depth_;
        dispatch(msg);
        --depth_;
        if (depth_ == 0) {
            for (auto& w : retired_) teardownWindow(*w);
            retired_.clear();
        }
    }
    quit_ = true;
    runTeardownOnce();
    return exitCode_;
}

void Windowing::runTeardownOnce() {
    if (teardownDone_) return;
    teardownDone_ = true;
    if (teardown_) teardown_();
}

void Windowing::endProgram(int exitCode) {
    if (quit_) return;
    exitCode_ = exitCode;
    for (WindowId id : {WindowId::Picker, WindowId::Overlay, WindowId::Main}) destroyWindow(id);
    marks_.hide();
    runTeardownOnce();
    quit_ = true;
    PostQuitMessage(exitCode);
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

void Windowing::stepUpDown(Window& w, Control& c, const std::string& name, int delta) {
    // The box's number by the program's own rule, so full-width digits step like ASCII ones.
    const ControlRef box{w.id, name};
    const std::int64_t value = textToInt(controlText(box));
    const auto next = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value + delta, c.layout->upDownMin, c.layout->upDownMax));
    setControlText(box, intToText(next));
}

void Windowing::paintCanvas(Window&, Control& c, HDC dc) {
    drawBitmap(dc, c.buffer, 0, 0);
}

LRESULT Windowing::windowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
    const WindowId id = w->id;
    const bool topLevel = hwnd == w->hwnd;
    std::string selfName;
    Control* self = topLevel ? nullptr : controlOf(*w, hwnd, &selfName);

    switch (message) {
        case WM_COMMAND: {
            std::string name;
            Control* c = controlOf(*w, reinterpret_cast<HWND>(lParam), &name);
            if (!c) break;
            const UINT code = HIWORD(wParam);
            if (c->layout->kind == ControlKind::Button && code == BN_CLICKED) {
                raise(id, name, EventKind::Clicked);
                return 0;
            }
            if (c->layout->kind == ControlKind::EditBox && code == EN_CHANGE) {
                // Changes made through setControlText raise their event there.
                if (!setTextInProgress_) raise(id, name, EventKind::TextChanged);
                return 0;
            }
            break;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            std::string name;
            Control* c = controlOf(*w, header->hwndFrom, &name);
            if (c && c->upDown == header->hwndFrom && header->code == UDN_DELTAPOS) {
                stepUpDown(*w, *c, name, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
                return 1;  // the box's text is the value; the control keeps no position
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN: {
            Control* c = controlOf(*w, reinterpret_cast<HWND>(lParam));
            if (!c) break;
            HDC dc = reinterpret_cast<HDC>(wParam);
            HBRUSH brush = backgroundOf(*w, *c);
            LOGBRUSH lb{};
            GetObjectW(brush, sizeof(lb), &lb);
            SetTextColor(dc, textColourOf(*w, *c));
            SetBkColor(dc, lb.lbColor);
            return reinterpret_cast<LRESULT>(brush);
        }
        case WM_ERASEBKGND: {
            if (self && self->layout->kind == ControlKind::Canvas) return 1;
            RECT r{};
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r,
                     self ? backgroundOf(*w, *self) : w->background);
            return 1;
        }
        case WM_PAINT: {
            if (!self) break;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r{};
            GetClientRect(hwnd, &r);
            switch (self->layout->kind) {
                case ControlKind::Canvas:
                    paintCanvas(*w, *self, dc);
                    break;
                case ControlKind::PictureBox:
                    FillRect(dc, &r, backgroundOf(*w, *self));
                    drawBitmap(dc, self->picture, 0, 0);
                    break;
                case ControlKind::Panel:
                    if (self->layout->borderColour) {
                        HBRUSH outline = CreateSolidBrush(colorRef(*self->layout->borderColour));
                        FrameRect(dc, &r, outline);
                        DeleteObject(outline);
                    }
                    break;
                default:
                    break;
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SIZE:
            if (self && self->layout->kind == ControlKind::Canvas) resetCanvas(*self, hwnd);
            if (self && self->layout->kind == ControlKind::Panel)
                InvalidateRect(hwnd, nullptr, TRUE);
            break;
        case WM_SETCURSOR:
            if (self && self->layout->crossCursor && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_CROSS));
                return TRUE;
            }
            break;
        case WM_MOUSEACTIVATE:
            if (!w->layout->showInTaskbar) return MA_NOACTIVATE;
            break;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            if (!self) break;
            const ControlKind kind = self->layout->kind;
            Event e;
            e.window = id;
            e.control = selfName;
            e.x = GET_X_LPARAM(lParam);
            e.y = GET_Y_LPARAM(lParam);
            e.modifiers = modifierMask(0);
            if (kind == ControlKind::Canvas) {
                if (message == WM_LBUTTONDOWN) {
                    SetCapture(hwnd);
                    e.kind = EventKind::LeftPressed;
                } else if (message == WM_MOUSEMOVE) {
                    e.kind = EventKind::MouseMoved;
                } else if (message == WM_LBUTTONUP) {
                    if (GetCapture() == hwnd) ReleaseCapture();
                    e.kind = EventKind::LeftReleased;
                } else {
                    e.kind = EventKind::RightReleased;
                }
                raise(e);
                return 0;
            }
            if (kind == ControlKind::PictureBox && message == WM_LBUTTONUP) {
                e.kind = EventKind::LeftReleased;
                raise(e);
                return 0;
            }
            break;
        }
        case WM_TIMER:
            if (topLevel) {
                for (auto& [name, c] : w->controls)
                    if (c.timerId == wParam && c.layout->kind == ControlKind::Timer) {
                        const std::string timer = name;
                        raise(id, timer, EventKind::Periodic);
                        return 0;
                    }
            }
            break;
        case WM_HOTKEY:
            if (topLevel) {
                Event e;
                e.window = id;
                e.kind = EventKind::HotkeyPressed;
                e.param1 = static_cast<std::intptr_t>(wParam);
                raise(e);
                return 0;
            }
            break;
        case WM_CLOSE:
            if (topLevel) {
                if (raise(id, {}, EventKind::CanClose) && find(id) && find(id)->hwnd == hwnd)
                    destroyWindow(id);
                return 0;
            }
            break;
        case WM_DESTROY:
            if (topLevel && !w->destroying) {
                // Destroyed by the system rather than by destroyWindow: the core still hears it.
                w->destroying = true;
                raise(id, {}, EventKind::Destroying);
                finishDestroy(id);
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Windowing::controlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    std::string name;
    Control* c = w ? controlOf(*w, hwnd, &name) : nullptr;
    if (!c) return DefSubclassProc(hwnd, message, wParam, lParam);
    const WindowId id = w->id;
    const ControlKind kind = c->layout->kind;

    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (kind == ControlKind::EditBox) {
                c->swallowChar = false;
                Event e;
                e.window = id;
                e.control = name;
                e.kind = EventKind::KeyPressed;
                e.keyCode = normaliseKey(wParam);
                e.modifiers = modifierMask(static_cast<int>(wParam & 0xFF));
                if (!raise(e)) {
                    if (Control* still = control(ControlRef{id, name})) still->swallowChar = true;
                    return 0;
                }
            }
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            if (c->swallowChar) {
                c->swallowChar = false;
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (kind == ControlKind::Label || kind == ControlKind::LinkLabel) {
                const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
                if (kind == ControlKind::LinkLabel) {
                    openLink(*c);
                    return result;
                }
                Event e;
                e.window = id;
                e.control = name;
                e.kind = EventKind::LeftReleased;
                e.x = GET_X_LPARAM(lParam);
                e.y = GET_Y_LPARAM(lParam);
                e.modifiers = modifierMask(0);
                raise(e);
                return result;
            }
            break;
        case WM_SETCURSOR:
            if (c->layout->handCursor) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            if (c->layout->hoverTextColour && !c->hover) {
                c->hover = true;
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof(track);
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = hwnd;
                TrackMouseEvent(&track);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            break;
        case WM_MOUSELEAVE:
            if (c->hover) {
                c->hover = false;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace spotwise::win32
