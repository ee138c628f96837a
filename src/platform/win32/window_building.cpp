// Windows and controls built from their layouts, and their look (layout colours and fonts, and
// the skin step's theme).
#include "platform/win32/windowing.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/look.h"
#include "platform/win32/text_fitting.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_classes.h"

namespace spotwise::win32 {

// The window classes must be registered before loadWindow creates a window of them, and the common
// controls initialised before createControl asks for a status bar or an up-down control.
Windowing::Windowing(HINSTANCE instance) : instance_(instance) {
    INITCOMMONCONTROLSEX init{};
    init.dwSize = sizeof(init);
    init.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&init);
    registerWindowClasses(instance_);
}

// Builds the window, its look and its controls while it is still hidden, then raises Created, and
// shows the window only if it survived that event. A modal window enters runModal last, once it is
// complete and shown.
void Windowing::loadWindow(WindowId id, bool modal) {
    switch (windows_.loadStep(id)) {
        case LoadStep::Refused:
            return;
        // A window that is already open is restored if minimised or brought to the front if
        // visible; a hidden one stays hidden. Created is not raised again, and `modal` has no
        // effect on this path.
        case LoadStep::Reuse: {
            const HWND open = find(id)->hwnd;
            if (IsIconic(open))
                ShowWindow(open, SW_RESTORE);
            else if (IsWindowVisible(open))
                SetForegroundWindow(open);
            return;
        }
        case LoadStep::Build:
            break;
    }
    const WindowLayout& layout = layoutOf(id, language_);
    auto owned = std::make_unique<Window>();
    owned->id = id;
    owned->layout = &layout;
    Window& w = windows_.add(id, std::move(owned));
    w.hwnd = createTopLevel(w);
    // The window is already listed at this point, so a failed creation has to take the entry out
    // again, or an entry without a handle would remain.
    if (!w.hwnd) {
        windows_.remove(id);
        return;
    }
    // The look is applied twice. This first pass makes the window's font and background brush,
    // which createControl needs for its controls; the second one, after buildControls, brings the
    // theme's edit background to the controls that now exist.
    applyLook(w);
    buildControls(w);
    applyLook(w);
    // The created handler may destroy the window, after which `w` may be gone too.
    const HWND self = w.hwnd;
    raise(id, {}, EventKind::Created);

    // Comparing the handle as well as the id also catches a handler that closed this window and
    // loaded another under the same id.
    Window* still = find(id);
    if (!still || still->hwnd != self) return;
    if (layout.visible) {
        ShowWindow(self, activatesWhenShown(layout) ? SW_SHOW : SW_SHOWNOACTIVATE);
        UpdateWindow(self);
    }
    if (modal) runModal(id);
}

// `this` travels as the creation parameter, from which windowProc learns the Windowing at
// WM_NCCREATE. The layout's width and height are passed on as they stand, so for a FixedSingle
// window they include the caption and borders.
HWND Windowing::createTopLevel(Window& w) {
    const WindowLayout& layout = *w.layout;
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
    // A window kept off the taskbar also gets WS_EX_NOACTIVATE, in line with activatesWhenShown
    // and with the MA_NOACTIVATE answer in onMouse.
    if (layout.showInTaskbar)
        exStyle |= WS_EX_APPWINDOW;
    else
        exStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    int x = 0;
    int y = 0;
    // On a screen 1920 pixels wide an 800 pixel window starts at x = 560. A window that is not
    // centred starts at 0, 0.
    if (layout.centred) {
        x = (GetSystemMetrics(SM_CXSCREEN) - layout.width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - layout.height) / 2;
    }
    return CreateWindowExW(exStyle, kWindowClass, utf8ToWide(layout.caption).c_str(), style, x, y,
                           layout.width, layout.height, nullptr, nullptr, instance_, this);
}

// Controls are made in layout order, so a parent has to be listed before its children; a child
// whose parent is not there yet is placed directly on the window.
void Windowing::buildControls(Window& w) {
    for (const ControlLayout& c : w.layout->controls) createControl(w, c);
    // Timers start in a second pass, when the controls around them exist. A period of 0 or less
    // leaves the timer stopped.
    for (auto& [name, c] : w.controls)
        if (c.layout->kind == ControlKind::Timer && c.period > 0)
            SetTimer(w.hwnd, c.timerId, static_cast<UINT>(c.period), nullptr);
}

// Every layout control gets an entry in w.controls, but timers and menus return early without a
// native window. That is why other methods check `hwnd` before using an entry.
void Windowing::createControl(Window& w, const ControlLayout& c) {
    Control& n = w.controls[c.name];
    n.layout = &c;
    n.upDownLow = c.upDownMin;
    n.upDownHigh = c.upDownMax;
    HWND parent = w.hwnd;
    if (!c.parent.empty()) {
        auto it = w.controls.find(c.parent);
        if (it != w.controls.end() && it->second.hwnd) parent = it->second.hwnd;
    }
    const std::wstring text = utf8ToWide(c.text);
    // The stored text goes through GBK and back to a GBK string, so it holds '?' where GBK lacks a
    // character, while the native control is created with the full text.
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
            // The entry for this timer is already in the map, so the count is at least 1: a timer
            // that is the fifth control gets id 5. Ids stay distinct as long as each control adds
            // a new name.
            n.timerId = static_cast<UINT_PTR>(w.controls.size());
            n.period = c.timerPeriod;
            return;
        case ControlKind::Menu:
        case ControlKind::MenuItem:
            return;
    }
    // The backend's own classes receive the Windowing through the creation parameter and
    // windowProc; the common controls receive it through the subclass installed below.
    const bool ownClass = cls == kPictureClass || cls == kCanvasClass || cls == kPanelClass;
    // A status bar spans its window's client width, as the system's status bar sizes itself;
    // the layout's width is what it had on the system it was laid out on.
    int width = c.width;
    if (c.kind == ControlKind::StatusBar) {
        RECT client{};
        if (GetClientRect(parent, &client)) width = std::max<int>(width, client.right);
    }
    n.hwnd = CreateWindowExW(
        exStyle, cls, ownClass || c.kind == ControlKind::StatusBar ? L"" : text.c_str(), style, c.x,
        c.y, width, c.height, parent, nullptr, instance_, ownClass ? this : nullptr);
    if (!n.hwnd) return;
    w.names[n.hwnd] = c.name;
    if (!ownClass)
        SetWindowSubclass(n.hwnd, controlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));

    if (!c.fontFamily.empty() || c.fontPixelSize > 0 || c.underline)
        n.font = createFont(w.font, c.fontFamily, c.fontPixelSize, c.underline);
    SendMessageW(n.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(n.font ? n.font : w.font), FALSE);
    if (c.backgroundColour) n.background = CreateSolidBrush(colorRef(*c.backgroundColour));
    // This has to follow WM_SETFONT, because measureText asks the label for its current font.
    fitLabel(n.hwnd, c);

    if (c.kind == ControlKind::StatusBar) {
        std::vector<int> edges;
        int right = 0;
        for (const StatusPaneLayout& pane : c.panes) {
            // Pane widths add up to right edges: 100, 80 and -1 give 100, 180 and -1, where -1
            // stretches the pane to the bar's right border. A negative width belongs to the last
            // pane, since a later sum would go on from -1.
            right = pane.width < 0 ? -1 : right + pane.width;
            edges.push_back(right);
            n.panes.push_back(wideToGbk(utf8ToWide(pane.text)));
        }
        SendMessageW(n.hwnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        for (std::size_t i = 0; i < c.panes.size(); ++i)
            SendMessageW(n.hwnd, SB_SETTEXTW, i,
                         reinterpret_cast<LPARAM>(utf8ToWide(c.panes[i].text).c_str()));
    }
    // The buffer is filled with the control's background, so the brush has to exist by now.
    if (c.kind == ControlKind::Canvas) resetCanvas(n, n.hwnd);
    if (c.upDown) {
        // Beside the box rather than inside it, so the box keeps its laid-out width; the steps
        // are made by this backend (UDN_DELTAPOS), which keeps the box's text the only value.
        n.upDown = CreateWindowExW(0, UPDOWN_CLASSW, L"", child, c.x + c.width, c.y, kUpDownWidth,
                                   c.height, parent, nullptr, instance_, nullptr);
        if (n.upDown) {
            SendMessageW(n.upDown, UDM_SETRANGE32, static_cast<WPARAM>(c.upDownMin),
                         static_cast<LPARAM>(c.upDownMax));
            // The up-down control is listed under its box's name, which lets onNotify get from the
            // notifying handle to the box's Control.
            w.names[n.upDown] = c.name;
        }
    }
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

// The order decides which colour wins: the theme's edit colour, the hover colour of a link label,
// the layout's colour, the theme's text colour, then the system's. Under a theme with a text
// colour, a label laid out in black (0) takes the theme's colour, while one laid out in red stays
// red.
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

// The control's own brush goes before the window's. The brush still belongs to the control or the
// window, so callers must not delete it, nor keep it past the next applyLook, which replaces
// brushes.
HBRUSH Windowing::backgroundOf(const Window& w, const Control& c) const {
    if (c.layout->kind == ControlKind::EditBox && themeOf(w.id).editBackground && c.background)
        return c.background;
    return c.background ? c.background : w.background;
}

// Rebuilds the brushes and fonts from the current theme and hands them to the controls. It can run
// repeatedly on the same window, as each object it replaces is deleted.
void Windowing::applyLook(Window& w) {
    const WindowTheme& t = themeOf(w.id);
    if (w.background) DeleteObject(w.background);
    w.background =
        CreateSolidBrush(t.background ? colorRef(*t.background) : GetSysColor(COLOR_BTNFACE));
    HFONT old = w.font;
    HFONT base = createDefaultFont();
    // `base` is deleted only where another font was made from it; otherwise it becomes the
    // window's font itself.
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
        // These fonts were derived from the previous window font, so they are made again from the
        // new one.
        if (!c.layout->fontFamily.empty() || c.layout->fontPixelSize > 0 || c.layout->underline) {
            if (c.font) DeleteObject(c.font);
            c.font = createFont(w.font, c.layout->fontFamily, c.layout->fontPixelSize,
                                c.layout->underline);
        }
        SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c.font ? c.font : w.font), FALSE);
        fitLabel(c.hwnd, *c.layout);
    }
    // The old window font goes last, because controls without a font of their own use it until the
    // loop has sent them the new one.
    if (old) DeleteObject(old);
    RedrawWindow(w.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The theme has to be stored first, since applyLook reads it back through themeOf.
void Windowing::applyTheme(const Theme& theme) {
    theme_ = theme;
    for (auto& [id, w] : windows_) applyLook(*w);
}

}  // namespace spotwise::win32
