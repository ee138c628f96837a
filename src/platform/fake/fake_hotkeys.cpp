/*
 * Holds registered hotkeys in a list and plays the presses that trigger them. Registration fails
 * for a chord that was refused beforehand or is already taken, whoever owns it. A press finds the
 * chord's registration and raises HotkeyPressed on the window whose handle made it, with the
 * registered id as parameter.
 */
#include <algorithm>

#include "platform/fake/fake_platform.h"

namespace spotwise {

void FakePlatform::refuseChord(unsigned systemFlags, int keyCode) {
    refused_.emplace_back(systemFlags & 0xF, keyCode);
}

bool FakePlatform::registerHotkey(NativeHandle owner, int id, unsigned systemFlags, int keyCode) {
    // Only the low four bits tell chords apart: flags 0x4002 and 0x2 with the same key collide,
    // though the entry stores the flags in full.
    const unsigned flags = systemFlags & 0xF;
    if (std::find(refused_.begin(), refused_.end(), std::make_pair(flags, keyCode)) !=
        refused_.end())
        return false;
    for (const HotkeyRegistration& r : hotkeys_)
        if ((r.flags & 0xF) == flags && r.keyCode == keyCode) return false;
    hotkeys_.push_back(HotkeyRegistration{owner, id, systemFlags, keyCode});
    return true;
}

void FakePlatform::unregisterHotkey(NativeHandle owner, int id) {
    std::erase_if(hotkeys_,
                  [&](const HotkeyRegistration& r) { return r.owner == owner && r.id == id; });
}

bool FakePlatform::pressHotkey(unsigned systemFlags, int keyCode) {
    for (const HotkeyRegistration& r : hotkeys_) {
        if ((r.flags & 0xF) != (systemFlags & 0xF) || r.keyCode != keyCode) continue;
        for (const auto& [id, w] : windows_) {
            if (w->handle != r.owner) continue;
            Event e{id, {}, EventKind::HotkeyPressed};
            e.param1 = r.id;
            raise(e);
            // Leaving at once matters: the handler may have changed hotkeys_ or windows_, which
            // would invalidate both loops.
            return true;
        }
        // The chord is registered, but no window has the owner's handle, so nobody receives it.
        return false;
    }
    return false;
}

}  // namespace spotwise
