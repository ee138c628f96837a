// The window procedures: messages of the top-level windows and of this backend's own controls,
// and of the subclassed common controls, turned into the core's events, one handler per family
// of messages.
#include "platform/win32/windowing.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/win32/dib_bitmap.h"
#include "platform/win32/look.h"

namespace spotwise::win32 {
namespace {

// The key code as the hotkey boxes expect it: low 8 bits, keypad digits and operators folded
// onto the main block's keys.
int normaliseKey(WPARAM vk) {
    int key = static_cast<int>(vk & 0xFF);
    // VK_NUMPAD7 lies 7 above VK_NUMPAD0 and so becomes '7', the code of the digit key in the main
    // block.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return '0' + (key - VK_NUMPAD0);
    if (key == VK_SUBTRACT) return VK_OEM_MINUS;
    if (key == VK_DECIMAL) return VK_OEM_PERIOD;
    if (key == VK_DIVIDE) return VK_OEM_2;
    return key;
}

// Control counts 1, Shift 2 and Alt 4, so Ctrl+Alt with a letter gives 5. A modifier is not
// counted for its own key press: Ctrl pressed alone gives 0. Mouse events pass 0 as the key so
// that all three count.
int modifierMask(int key) {
    int mask = 0;
    if (key != VK_CONTROL && (GetKeyState(VK_CONTROL) & 0x8000)) mask |= 1;
    if (key != VK_SHIFT && (GetKeyState(VK_SHIFT) & 0x8000)) mask |= 2;
    if (key != VK_MENU && (GetKeyState(VK_MENU) & 0x8000)) mask |= 4;
    return mask;
}

}  // namespace

// Finds the window and, for a child, its control, then hands the message to one handler family. A
// handler that returns no value leaves the message to DefWindowProcW, as does a handle that
// belongs to no known window.
LRESULT Windowing::windowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
    Target t{*w, hwnd, hwnd == w->hwnd, nullptr, {}};
    if (!t.topLevel) t.self = controlOf(*w, hwnd, &t.selfName);

    std::optional<LRESULT> handled;
    switch (message) {
        case WM_COMMAND:
            handled = onCommand(*w, wParam, lParam);
            break;
        case WM_NOTIFY:
            handled = onNotify(*w, lParam);
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            handled = onControlColour(*w, wParam, lParam);
            break;
        case WM_ERASEBKGND:
        case WM_PAINT:
        case WM_SIZE:
            handled = onPainting(t, message, wParam);
            break;
        case WM_SETCURSOR:
        case WM_MOUSEACTIVATE:
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            handled = onMouse(t, message, lParam);
            break;
        case WM_TIMER:
        case WM_HOTKEY:
        case WM_CLOSE:
        case WM_DESTROY:
            handled = onWindowLife(t, message, wParam);
            break;
        default:
            break;
    }
    // Only the result and the raw parameters are used from here on, because an event raised by a
    // handler may have destroyed the window behind `w` and `t`.
    return handled ? *handled : DefWindowProcW(hwnd, message, wParam, lParam);
}

// Buttons clicked and edit boxes changed, as their parent hears of them.
std::optional<LRESULT> Windowing::onCommand(Window& w, WPARAM wParam, LPARAM lParam) {
    std::string name;
    // lParam carries the control's handle; when it leads to no control, the command gets default
    // handling.
    Control* c = controlOf(w, reinterpret_cast<HWND>(lParam), &name);
    if (!c) return std::nullopt;
    const UINT code = HIWORD(wParam);
    if (c->layout->kind == ControlKind::Button && code == BN_CLICKED) {
        raise(w.id, name, EventKind::Clicked);
        return 0;
    }
    if (c->layout->kind == ControlKind::EditBox && code == EN_CHANGE) {
        // Changes made through setControlText raise their event there.
        if (!setTextInProgress_) raise(w.id, name, EventKind::TextChanged);
        return 0;
    }
    return std::nullopt;
}

std::optional<LRESULT> Windowing::onNotify(Window& w, LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    std::string name;
    Control* c = controlOf(w, header->hwndFrom, &name);
    // The sender must be the up-down part itself, since the box and its up-down control share one
    // name and one Control.
    if (c && c->upDown == header->hwndFrom && header->code == UDN_DELTAPOS) {
        stepUpDown(w, *c, name, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        return 1;  // the box's text is the value; the control keeps no position
    }
    return std::nullopt;
}

// The system fills the control with the returned brush and draws its text in the colours set here.
// The brush's own colour is read back for SetBkColor, so that the cells behind the characters
// match the area around them.
std::optional<LRESULT> Windowing::onControlColour(Window& w, WPARAM wParam, LPARAM lParam) {
    Control* c = controlOf(w, reinterpret_cast<HWND>(lParam));
    if (!c) return std::nullopt;
    HDC dc = reinterpret_cast<HDC>(wParam);
    HBRUSH brush = backgroundOf(w, *c);
    LOGBRUSH lb{};
    GetObjectW(brush, sizeof(lb), &lb);
    SetTextColor(dc, textColourOf(w, *c));
    SetBkColor(dc, lb.lbColor);
    return reinterpret_cast<LRESULT>(brush);
}

std::optional<LRESULT> Windowing::onPainting(Target& t, UINT message, WPARAM wParam) {
    Control* self = t.self;
    switch (message) {
        case WM_ERASEBKGND: {
            // The canvas skips erasing because paintCanvas covers it from the buffer; filling it
            // first would make it flicker.
            if (self && self->layout->kind == ControlKind::Canvas) return 1;
            RECT r{};
            GetClientRect(t.hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r,
                     self ? backgroundOf(t.window, *self) : t.window.background);
            return 1;
        }
        case WM_PAINT: {
            // A top-level window has nothing of its own to paint beyond the background filled at
            // WM_ERASEBKGND.
            if (!self) return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(t.hwnd, &ps);
            RECT r{};
            GetClientRect(t.hwnd, &r);
            switch (self->layout->kind) {
                case ControlKind::Canvas:
                    paintCanvas(t.window, *self, dc);
                    break;
                case ControlKind::PictureBox:
                    FillRect(dc, &r, backgroundOf(t.window, *self));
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
            EndPaint(t.hwnd, &ps);
            return 0;
        }
        case WM_SIZE:
            // The buffer follows the canvas size, and a resize therefore drops what the program
            // had drawn.
            if (self && self->layout->kind == ControlKind::Canvas) resetCanvas(*self, t.hwnd);
            // The outline follows the panel's edge, so the whole panel is repainted; otherwise the
            // old edge would stay visible inside an enlarged panel.
            if (self && self->layout->kind == ControlKind::Panel)
                InvalidateRect(t.hwnd, nullptr, TRUE);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The cursor, activation, and the mouse on the canvas and on picture boxes.
std::optional<LRESULT> Windowing::onMouse(Target& t, UINT message, LPARAM lParam) {
    Control* self = t.self;
    if (message == WM_SETCURSOR) {
        if (self && self->layout->crossCursor && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_CROSS));
            return TRUE;
        }
        return std::nullopt;
    }
    if (message == WM_MOUSEACTIVATE) {
        // The click still arrives, but it does not activate the window.
        if (!t.window.layout->showInTaskbar) return MA_NOACTIVATE;
        return std::nullopt;
    }
    if (!self) return std::nullopt;
    const ControlKind kind = self->layout->kind;
    Event e;
    e.window = t.window.id;
    e.control = t.selfName;
    // The macros keep the sign, which matters while the mouse is captured: a low word of 0xFFFB is
    // 5 pixels left of the canvas, -5 and not 65531.
    e.x = GET_X_LPARAM(lParam);
    e.y = GET_Y_LPARAM(lParam);
    e.modifiers = modifierMask(0);
    if (kind == ControlKind::Canvas) {
        if (message == WM_LBUTTONDOWN) {
            // With the capture, the moves and the release of a drag reach the canvas even when the
            // pointer has left it.
            SetCapture(t.hwnd);
            e.kind = EventKind::LeftPressed;
        } else if (message == WM_MOUSEMOVE) {
            e.kind = EventKind::MouseMoved;
        } else if (message == WM_LBUTTONUP) {
            // The capture is given up before the event is raised, so the handler does not run with
            // the mouse still captured. The check leaves another window's capture alone.
            if (GetCapture() == t.hwnd) ReleaseCapture();
            e.kind = EventKind::LeftReleased;
        } else {
            // Only WM_RBUTTONUP is left here, as windowMessage sends no other mouse message this
            // far.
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
    return std::nullopt;
}

// Timers, hotkeys, the close box and destruction: messages of the top-level window only.
std::optional<LRESULT> Windowing::onWindowLife(Target& t, UINT message, WPARAM wParam) {
    // Child windows get WM_DESTROY too, and it must not end the window that holds them.
    if (!t.topLevel) return std::nullopt;
    const WindowId id = t.window.id;
    switch (message) {
        case WM_TIMER:
            for (auto& [name, c] : t.window.controls)
                if (c.timerId == wParam && c.layout->kind == ControlKind::Timer) {
                    // The name is copied because the handler may destroy the window together with
                    // the map that holds it. For the same reason the loop is left right after the
                    // event.
                    const std::string timer = name;
                    raise(id, timer, EventKind::Periodic);
                    return 0;
                }
            return std::nullopt;
        case WM_HOTKEY: {
            Event e;
            e.window = id;
            e.kind = EventKind::HotkeyPressed;
            // wParam is the id under which the hotkey was registered.
            e.param1 = static_cast<std::intptr_t>(wParam);
            raise(e);
            return 0;
        }
        case WM_CLOSE:
            // The core can refuse by making raise return false. Its handler may also have
            // destroyed or replaced the window, so the handle is compared before destroying.
            // Returning 0 in every case keeps DefWindowProcW from destroying the window by itself.
            if (raise(id, {}, EventKind::CanClose) && find(id) && find(id)->hwnd == t.hwnd)
                destroyWindow(id);
            return 0;
        case WM_DESTROY:
            if (windows_.beginDestroy(id)) {
                // Destroyed by the system rather than by destroyWindow: the core still hears it.
                raise(id, {}, EventKind::Destroying);
                finishDestroy(id);
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The counterpart of windowMessage for subclassed controls. Whatever is not handled goes on to the
// control's original procedure through DefSubclassProc. `name` is a local copy, so handlers can
// still use it after an event has removed the control.
LRESULT Windowing::controlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    std::string name;
    Control* c = w ? controlOf(*w, hwnd, &name) : nullptr;
    if (!c) return DefSubclassProc(hwnd, message, wParam, lParam);

    std::optional<LRESULT> handled;
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_CHAR:
        case WM_SYSCHAR:
            handled = onEditKey(*w, *c, name, message, wParam);
            break;
        case WM_LBUTTONUP:
        case WM_SETCURSOR:
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
            handled = onControlMouse(*w, *c, name, hwnd, message, wParam, lParam);
            break;
        default:
            break;
    }
    return handled ? *handled : DefSubclassProc(hwnd, message, wParam, lParam);
}

bool Windowing::windowKeyGoesOn(const MSG& msg) {
    // The window's own keys: pressed on the window or any control but an edit box, which has
    // its own. Taken here, before a focused button or dialog navigation sees them.
    Window* w = windowOf(msg.hwnd);
    if (!w) return true;
    // An edit box raises KeyPressed from onEditKey, so raising it here as well would report the
    // key twice. For other controls the event carries no control name.
    if (msg.hwnd != w->hwnd) {
        Control* c = controlOf(*w, msg.hwnd, nullptr);
        if (c && c->layout->kind == ControlKind::EditBox) return true;
    }
    Event e;
    e.window = w->id;
    e.kind = EventKind::KeyPressed;
    e.keyCode = normaliseKey(msg.wParam);
    e.modifiers = modifierMask(e.keyCode);
    // True lets the message continue on its normal way; false means the core has consumed the key.
    return raise(e);
}

// Keys in edit boxes: the core sees each key first and may consume it, and then its character.
std::optional<LRESULT> Windowing::onEditKey(Window& w, Control& c, const std::string& name,
                                            UINT message, WPARAM wParam) {
    if (message == WM_CHAR || message == WM_SYSCHAR) {
        // A consumed key may already have its character message queued, so that one character is
        // dropped and the flag cleared.
        if (!c.swallowChar) return std::nullopt;
        c.swallowChar = false;
        return 0;
    }
    if (c.layout->kind != ControlKind::EditBox) return std::nullopt;
    // Keys such as F5 produce no character, so a flag left over from one would swallow the
    // character of the next key.
    c.swallowChar = false;
    const WindowId id = w.id;
    Event e;
    e.window = id;
    e.control = name;
    e.kind = EventKind::KeyPressed;
    e.keyCode = normaliseKey(wParam);
    // Ctrl with keypad 1 gives key code '1' and modifiers 1.
    e.modifiers = modifierMask(static_cast<int>(wParam & 0xFF));
    if (raise(e)) return std::nullopt;
    // The handler may have closed the window, so the control is looked up again by id and name;
    // `c` may no longer exist.
    if (Control* still = control(ControlRef{id, name})) still->swallowChar = true;
    return 0;
}

// Labels clicked, link labels followed, and the hand cursor and hover colour of link labels.
std::optional<LRESULT> Windowing::onControlMouse(Window& w, Control& c, const std::string& name,
                                                 HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    const ControlKind kind = c.layout->kind;
    switch (message) {
        case WM_LBUTTONUP: {
            if (kind != ControlKind::Label && kind != ControlKind::LinkLabel) return std::nullopt;
            // The label's own handling runs before the event, because the event's handler may
            // destroy the label, and `hwnd` could then no longer be passed on.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            if (kind == ControlKind::LinkLabel) {
                // A followed link raises no event to the core.
                openLink(c);
                return result;
            }
            Event e;
            e.window = w.id;
            e.control = name;
            e.kind = EventKind::LeftReleased;
            e.x = GET_X_LPARAM(lParam);
            e.y = GET_Y_LPARAM(lParam);
            e.modifiers = modifierMask(0);
            raise(e);
            return result;
        }
        case WM_SETCURSOR:
            if (!c.layout->handCursor) return std::nullopt;
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        case WM_MOUSEMOVE:
            // The flag limits this to the first move after the pointer enters. TME_LEAVE reports a
            // single leave and then ends, so each new entry has to ask again. The repaint makes
            // the label ask for its colours, and textColourOf then sees `hover`.
            if (c.layout->hoverTextColour && !c.hover) {
                c.hover = true;
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof(track);
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = hwnd;
                TrackMouseEvent(&track);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return std::nullopt;
        case WM_MOUSELEAVE:
            // Clearing the flag restores the normal colour at the next paint and lets the next
            // entry start tracking again.
            if (c.hover) {
                c.hover = false;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace spotwise::win32
