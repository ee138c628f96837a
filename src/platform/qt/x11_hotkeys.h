// Global hotkeys on X11: a passive key grab on the root window, made once for every combination
// of Caps Lock and Num Lock so that the chord works whatever their state. A chord that another
// client holds fails with BadAccess; the grab requests are checked so that this is reported as
// a refusal and the variants that did succeed are released again.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/x11_connection.h"

namespace spotwise {

class X11Hotkeys : public Hotkeys, public QAbstractNativeEventFilter {
  public:
    using PressedHandler = std::function<void(NativeHandle owner, int id)>;

    X11Hotkeys(const X11Connection& x11, PressedHandler onPressed);
    ~X11Hotkeys() override;

    bool registerHotkey(NativeHandle owner, int id, unsigned systemFlags, int keyCode) override;
    void unregisterHotkey(NativeHandle owner, int id) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The X modifier mask of the system flags Alt 1, Ctrl 2, Shift 4, Win 8.
    static std::uint16_t modifierMask(unsigned systemFlags);

  private:
    struct Grab {
        NativeHandle owner;
        int id;
        xcb_keycode_t keycode;
        std::uint16_t modifiers;
    };
    std::vector<std::uint16_t> lockVariants() const;
    void ungrab(xcb_keycode_t keycode, std::uint16_t modifiers,
                const std::vector<std::uint16_t>& variants);

    X11Connection x11_;
    PressedHandler onPressed_;
    xcb_key_symbols_t* symbols_;
    std::uint16_t numLockMask_;
    std::vector<Grab> grabs_;
};

}  // namespace spotwise
