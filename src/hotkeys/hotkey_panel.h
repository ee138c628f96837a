// The two global hotkeys of the main window: read from the settings, registered with 标签4 as
// their target, shown on the buttons, and edited on the hotkey panel (设置热键 / 完成设置).
#pragma once

#include "platform/platform.h"

namespace spotwise {

struct App;

// Binds the chord boxes' key presses, 标签4's Feedback, 标签10 / 标签3 and the main window's
// HotkeyPressed.
void bindHotkeyHandlers(App& app);

// Re-reads rjk, rjk_, rjg, rjg_, rjz, rjz_ (defaults F1 / F2 / F3 without modifiers), registers
// the three hotkeys under new ids, and shows the chords in the boxes and the first two on the
// buttons, registered or not.
void setUpHotkeys(App& app);

// Removes both registrations; the stored ids stay as they are.
void unregisterHotkeys(App& app);

// 标签4's Feedback: the start id starts comparison, the stop id stops it, the find id runs the
// find command; others do nothing.
void onHotkeyFeedback(App& app, std::intptr_t id);

// Key press in 编辑框1 (start) or 编辑框2 (stop): the pressed chord replaces the box's chord and
// its name the box's text. Returns false: the key is consumed, nothing is typed.
bool onChordKeyPressed(App& app, bool startBox, const Event& event);

// Key press in the find chord's box, likewise.
bool onFindChordKeyPressed(App& app, const Event& event);

// 设置热键: the marquee stops, the hotkey panel replaces the button panel, hotkeys suspended.
void onEditHotkeys(App& app);

// 完成设置: the chords saved, read back and registered again; the button panel returns.
void onFinishHotkeys(App& app);

}  // namespace spotwise
