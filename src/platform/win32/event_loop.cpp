// Message dispatch: the program's event loop, nested loops (delays, modal windows, popup menus)
// and the program's end.
#include "platform/win32/windowing.h"

#include "platform/win32/wide_text.h"

namespace spotwise::win32 {

void Windowing::runModal(WindowId id) {
    Window* w = find(id);
    if (!w) return;
    const HWND self = w->hwnd;
    // Modal: the other windows take no input until this one is gone.
    std::vector<HWND> disabled;
    // Only windows that were enabled are noted, so a nested modal loop does not re-enable what an
    // outer one disabled.
    for (auto& [otherId, other] : windows_)
        if (otherId != id && IsWindowEnabled(other->hwnd)) {
            EnableWindow(other->hwnd, FALSE);
            disabled.push_back(other->hwnd);
        }
    ++depth_;
    while (!quit_) {
        Window* current = find(id);
        // The id may be gone or already belong to a newly created window, so the handle is
        // compared as well.
        if (!current || current->hwnd != self) break;
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW gives 0 for WM_QUIT and -1 for an error; only the first carries an exit
        // code. WM_QUIT is consumed here, so quit_ passes the end on to the outer loops.
        if (got <= 0) {
            quit_ = true;
            if (got == 0) windows_.setExitCode(static_cast<int>(msg.wParam));
            break;
        }
        dispatch(msg);
    }
    --depth_;
    for (HWND h : disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
}

// Records of destroyed windows live on until no handler further up the stack can still be using
// them.
void Windowing::retireIdle() {
    if (depth_ != 0) return;
    for (auto& w : retired_) teardownWindow(*w);
    retired_.clear();
}

// Escape is tried first and, when it closes the window, goes no further. A key that
// windowKeyGoesOn holds back skips TranslateMessage too, so it produces no character message.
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

void Windowing::pumpPending() {
    ++depth_;
    MSG msg;
    // quit_ is tested before PeekMessageW, so that once the program is ending no further message
    // is taken off the queue.
    while (!quit_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit_ = true;
            windows_.setExitCode(static_cast<int>(msg.wParam));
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
        // Sleeps until input arrives or the rest of the time is over: with 60 ms left it waits at
        // most 60 ms, then pumps again. The check above keeps the unsigned difference from
        // wrapping.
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
            if (got == 0) windows_.setExitCode(static_cast<int>(msg.wParam));
            break;
        }
        ++depth_;
        dispatch(msg);
        --depth_;
        // Back at depth 0 no handler is running, so destroyed windows' records can go now.
        retireIdle();
    }
    quit_ = true;
    windows_.runTeardownOnce();
    return windows_.exitCode();
}

void Windowing::endProgram(int exitCode) {
    if (quit_) return;
    // When windows_ declines, quit_ stays false and the program runs on.
    if (!windows_.endProgram(exitCode, [this](WindowId id) {
            destroyWindow(id);
            // The marks go with the windows, before the teardown.
            if (id == WindowId::Main) marks_.hide();
        }))
        return;
    // The loops here stop on quit_; the posted WM_QUIT also ends loops that Windows runs itself,
    // such as a message box's.
    quit_ = true;
    PostQuitMessage(exitCode);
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
        // Item ids are 1-based positions in items, because 0 means nothing was chosen. Separators
        // take no id: for "Open", "-", "Exit" the ids are 1 and 2, and choosing "Exit" reads
        // items[1].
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
    // An empty message after the menu makes the owner's task switch complete, without which the
    // next menu may close at once.
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(popup);
    // Messages ran while the menu was open, so the window is looked up again; items holds copies
    // of the names and does not depend on it.
    if (chosen >= 1 && chosen <= items.size() && find(id))
        raise(id, items[chosen - 1], EventKind::MenuChosen);
}

}  // namespace spotwise::win32
