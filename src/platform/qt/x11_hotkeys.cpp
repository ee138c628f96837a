/*
 * Registers key chords as passive grabs on the root window and reports their presses to one
 * handler. registerHotkey turns a virtual-key code and system flags into an X keycode and modifier
 * mask, grabs the chord in four lock variants and records it once in grabs_, without the lock
 * bits. nativeEventFilter strips the same lock bits from each key press, looks the chord up in
 * grabs_ and queues the handler call. Grabbing, releasing and matching all depend on the same
 * numLockMask_, which is read once at construction.
 */
#include "platform/qt/x11_hotkeys.h"

#include <X11/keysym.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/virtual_keys.h"

namespace spotwise {
namespace {

// Finds which modifier bit Num Lock sits on, as the keyboard mapping decides that. The reply lists
// perModifier keycodes for each of eight modifiers; a match in group 4 gives 1 << 4 = 16, which is
// Mod2. Mod2 is also the answer when the reply or the key is missing.
std::uint16_t findNumLockMask(xcb_connection_t* c, xcb_key_symbols_t* symbols) {
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    std::uint16_t mask = XCB_MOD_MASK_2;
    if (!reply) return mask;
    xcb_keycode_t* numLock = xcb_key_symbols_get_keycode(symbols, XK_Num_Lock);
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; numLock && modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // A code of 0 marks an unused slot in the mapping, and a 0 also ends the numLock list.
            for (const xcb_keycode_t* n = numLock; code && *n; ++n)
                if (*n == code) mask = static_cast<std::uint16_t>(1u << modifier);
        }
    }
    std::free(numLock);
    std::free(reply);
    return mask;
}

}  // namespace

X11Hotkeys::X11Hotkeys(const X11Connection& x11, PressedHandler onPressed)
    : x11_(x11),
      onPressed_(std::move(onPressed)),
      symbols_(xcb_key_symbols_alloc(x11.connection)),
      numLockMask_(findNumLockMask(x11.connection, symbols_)) {
    // Member order matters above: findNumLockMask uses symbols_, so symbols_ must be declared
    // before numLockMask_.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Hotkeys::~X11Hotkeys() {
    // The application may be gone by now, in which case there is no filter left to remove.
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    for (const Grab& g : grabs_) ungrab(g.keycode, g.modifiers, lockVariants());
    xcb_flush(x11_.connection);
    xcb_key_symbols_free(symbols_);
}

// Ctrl and Shift, flags 2 | 4, give the X mask 4 | 1 = 5. Other flag bits are ignored.
std::uint16_t X11Hotkeys::modifierMask(unsigned systemFlags) {
    std::uint16_t mask = 0;
    if (systemFlags & 1) mask |= XCB_MOD_MASK_1;
    if (systemFlags & 2) mask |= XCB_MOD_MASK_CONTROL;
    if (systemFlags & 4) mask |= XCB_MOD_MASK_SHIFT;
    if (systemFlags & 8) mask |= XCB_MOD_MASK_4;
    return mask;
}

// The server matches a grab's modifiers exactly, so a chord grabbed without the lock bits would
// not fire while Caps Lock or Num Lock is on.
std::vector<std::uint16_t> X11Hotkeys::lockVariants() const {
    return {0, XCB_MOD_MASK_LOCK, numLockMask_,
            static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask_)};
}

void X11Hotkeys::ungrab(xcb_keycode_t keycode, std::uint16_t modifiers,
                        const std::vector<std::uint16_t>& variants) {
    for (std::uint16_t variant : variants)
        xcb_ungrab_key(x11_.connection, keycode, x11_.root,
                       static_cast<std::uint16_t>(modifiers | variant));
}

bool X11Hotkeys::registerHotkey(NativeHandle owner, int id, unsigned systemFlags, int keyCode) {
    const std::uint32_t keysym = keysymFromVirtualKey(keyCode);
    if (keysym == 0) return false;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    // Only the first keycode that yields the keysym is grabbed; 0 means that the current keyboard
    // has no such key.
    const xcb_keycode_t keycode = codes ? codes[0] : 0;
    std::free(codes);
    if (keycode == 0) return false;
    const std::uint16_t modifiers = modifierMask(systemFlags);
    // Like the system registration: a chord this program holds already is refused.
    const bool held = std::any_of(grabs_.begin(), grabs_.end(), [&](const Grab& g) {
        return g.keycode == keycode && g.modifiers == modifiers;
    });
    // The server would not refuse this by itself, since BadAccess is raised only for a grab held
    // by another client.
    if (held) return false;

    std::vector<xcb_void_cookie_t> cookies;
    const auto variants = lockVariants();
    // All four requests go out before the first check, so the replies are not awaited one by one.
    // Checked requests also keep a refusal from turning up later as an ordinary error event.
    for (std::uint16_t variant : variants)
        cookies.push_back(xcb_grab_key_checked(x11_.connection, 1, x11_.root,
                                               static_cast<std::uint16_t>(modifiers | variant),
                                               keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::vector<std::uint16_t> granted;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        if (xcb_generic_error_t* error = xcb_request_check(x11_.connection, cookies[i]))
            std::free(error);
        else
            granted.push_back(variants[i]);
    }
    // All or nothing: a chord that worked only in some lock states is not kept, and grabs_ stays
    // as it was.
    if (granted.size() != variants.size()) {
        ungrab(keycode, modifiers, granted);
        xcb_flush(x11_.connection);
        return false;
    }
    grabs_.push_back({owner, id, keycode, modifiers});
    return true;
}

void X11Hotkeys::unregisterHotkey(NativeHandle owner, int id) {
    auto it = std::find_if(grabs_.begin(), grabs_.end(),
                           [&](const Grab& g) { return g.owner == owner && g.id == id; });
    if (it == grabs_.end()) return;
    ungrab(it->keycode, it->modifiers, lockVariants());
    grabs_.erase(it);
    // Waits for the server, so that on return the chord is free for other clients too.
    syncWithServer(x11_.connection);
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit of response_type marks events sent by another client; masking it off lets both
    // kinds be recognised.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (press->event != x11_.root) return false;
    // Reduces the state to the form kept in grabs_. Ctrl with Num Lock on Mod2 arrives as 4 | 16 =
    // 20 and becomes 4. Pointer button bits fall away as well.
    const auto state = static_cast<std::uint16_t>(
        press->state & ~(XCB_MOD_MASK_LOCK | numLockMask_) &
        (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4));
    for (const Grab& g : grabs_) {
        if (g.keycode != press->detail || g.modifiers != state) continue;
        // Handled after the native event is done, so the core may open and close windows freely.
        const NativeHandle owner = g.owner;
        const int id = g.id;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this, owner, id] { onPressed_(owner, id); },
            Qt::QueuedConnection);
        // The press is consumed here, so Qt does not deliver it to a window as well.
        return true;
    }
    return false;
}

}  // namespace spotwise
